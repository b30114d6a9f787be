#pragma once
#include "platform/Geom.h"
#include "shell/SceneClass.h"
#include "title/OuterScene.h"

#include <cstdint>
#include <vector>

class DragContainer;
class EndRoll;
class EndSushi;
class KiwamiLane;
class KiwamiSushiEffectLayer;
class KomeEffectLayer2;

// The final-merge scene: the main lane's plates on a slow ring around the silver rice. In the
// final mode, dropping the level-252 sushi on the silver rice is the final clear: it is recorded
// at once, the merge plays, the screen whites out and the end roll runs, whose end leads to the
// title. After the first clear nothing more can be cleared: a drop on the silver rice is refused
// with a burst of the sushi's pictures, and a tap on a past clear's dark-matter sushi replays
// the end roll.
class KiwamiScene : public OuterScene {
public:
    static constexpr int32_t MODE_BEFORE = 0;
    static constexpr int32_t MODE_AFTER = 1;
    static constexpr int32_t GINSHARI_STAT_DEFAULT = 0;
    static constexpr int32_t GINSHARI_STAT_YOKOKU = 1;
    static constexpr int32_t GINSHARI_STAT_MERGE = 2;
    static constexpr int32_t GINSHARI_STAT_BURST = 3;
    static constexpr int32_t GINSHARI_STAT_NONE = 4;
    static constexpr int32_t MERGE_RADIUS = 100;
    static constexpr int32_t KOME_EFF_CNT_MAX = 72;
    static constexpr double MERGE_MC_SPEED = 0.05;
    // The preview holds this frame while the clear merges and bursts.
    static constexpr int32_t YOKOKU_MERGE_FRAME = 10;

    KiwamiScene();
    ~KiwamiScene() override;
    static const SceneClass& sceneClass();

    void _start() override;
    void play_loop() override;
    void _remove() override;

    // Called by the lane when the player picks a plate up; always true.
    bool dragLane_start(int32_t sushiNo, int32_t plateNo, int32_t index, int32_t posX, int32_t posY);
    void dragLane_end();
    bool inMergeArea(const rt::DisplayObject& target, int32_t x, int32_t y) const;
    void setGinshariStat(int32_t stat);
    void startEndRoll();
    void startEndRoll_replay();
    void kirokuKiwamiClear();

    int32_t mode = MODE_BEFORE;
    int32_t ginshariStat = -1;
    int32_t DISP_SUSHI_NO_MAX = -1;
    int32_t dragSushiNo = -1;
    int32_t dragPlateNo = -1;
    int32_t dragIndex = -1;
    bool mergeFlg = false;
    bool replayFlg = false;
    bool kiwamiBtnFlg = false;
    bool mouseUpFlg = false;
    bool mouseDownFlg = false;
    int32_t mergeIndex = -1;
    int32_t prevMouseX = 0;
    int32_t prevMouseY = 0;
    uint32_t prev_timer = 0;
    int32_t komeEffCntMaxRandom = KOME_EFF_CNT_MAX;
    int32_t komeEffCnt = KOME_EFF_CNT_MAX - 1;
    rt::Point laneCenterPoint;

    KiwamiLane* lane = nullptr;
    rt::MovieClip* ginshari = nullptr;
    rt::MovieClip* ginshariGokou = nullptr;
    rt::MovieClip* newYokoku_mc = nullptr;
    rt::DisplayObject* merge_mc = nullptr;
    rt::MovieClip* burst_eff1 = nullptr;
    rt::MovieClip* whiteOut_mc = nullptr;
    rt::MovieClip* whiteOut_mc2 = nullptr;
    EndRoll* endRoll = nullptr;
    std::vector<EndSushi*> endSushi;
    rt::MovieClip* hikarinowa = nullptr;
    rt::MovieClip* hikarinowaIn = nullptr;
    rt::DisplayObject* kiwami_btn = nullptr;
    DragContainer* dragContainer = nullptr;
    KiwamiSushiEffectLayer* kiwamiSushiEffectLayer = nullptr;
    KomeEffectLayer2* komeEffectLayer = nullptr;

private:
    rt::Point pointer() const;
    void startClear();
    void onReplay(int32_t k);
    void onEndRollClose();
    void toTitle();

    rt::ListenerId pressListener_ = 0;
    std::vector<rt::ListenerId> endRollListeners_;
    // A real pointer-down since the last frame step.
    bool pressed_ = false;
};
