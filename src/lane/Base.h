#pragma once
#include "lane/ShariSetMachine.h"
#include "platform/MovieClip.h"
#include "state/States.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class TextField;
}
class IGameScene;
class StatesManager;
class Shari;
class MC_SUSHI_Container;
class MergeMC;
class ShariFallEffect;
class ShariMachinePanel;
class ShariGauge;
class ShariHoudaiEffect;
class NewYokokuMC;
class MergeYokokuMC;
class DragContainer;

// The board of the main game screen: up to 18 cells of rice and sushi. Tapped rice becomes a
// drawn topping, equal sushi merge when one is dropped on the other, and the rice dispenser and
// Raining Rice fill empty cells. Every change of a cell's value is saved at once.
class Base : public rt::MovieClip, private ShariSetMachine::Host {
public:
    static constexpr int32_t GRID_NUM = 18;
    static constexpr int32_t MERGE_RADIUS = 70;
    static constexpr int32_t MERGE_MC_NUM = 5;
    static constexpr int32_t MODE_NORMAL = 0;
    static constexpr int32_t MODE_FEVER = 1;
    static constexpr int32_t GRID_STAT_SHARI_FALL = -2;
    static constexpr int32_t GRID_STAT_NONE = -1;
    static constexpr int32_t GRID_STAT_SHARI = 0;
    static constexpr int32_t GRID_STAT_SUSHI = 1;
    static constexpr int32_t GRID_STAT_MERGE = 3;
    static inline const std::string EVENT_SHARI_TAP = "EVENT_SHARI_TAP";

    static constexpr int32_t SHARIHOUDAI_EFFECT_NUM = 30;
    static constexpr int32_t SHARIHOUDAI_EFFECT_AREA_LEFT = -280;
    static constexpr int32_t SHARIHOUDAI_EFFECT_AREA_RIGHT = 280;
    static constexpr int32_t SHARIHOUDAI_EFFECT_AREA_TOP = -90;
    static constexpr int32_t SHARIHOUDAI_EFFECT_AREA_BOTTOM = 140;
    static constexpr uint32_t HOUDAI_DEFAULT_TEXT_COLOR = 0xD1F0FF;
    static constexpr uint32_t HOUDAI_COLORED_TEXT_COLOR = 0xF42867;

    // Built from the board's symbol (`symbol` names another one in tests); a missing named child
    // is a load error that names it.
    explicit Base(StatesManager& stm, const std::string& symbol = "Base");
    ~Base() override;

    void _init(IGameScene& gameScene);
    void updatePosition();
    void play_loop();
    void update();
    void updateTarget(int32_t index);
    void setGridSushiNo(int32_t index, int32_t value);
    void resetCtrl();
    void delSelectTarget();
    bool lvupSushi(int32_t index);
    void selectMerge(int32_t index);
    MC_SUSHI_Container* getMergeTarget(int32_t sushiNo, const rt::DisplayObject& dragHolder) const;
    void displayMergeTarget(int32_t index);
    bool isInDragArea(const rt::DisplayObject& dragHolder) const;
    bool canGomiBack(int32_t index) const;
    int32_t getCanGomiBackGridIndex() const;
    const std::vector<int32_t>& gridStats() const override { return gridStats_; }
    Shari* getShari(int32_t index) const;
    MC_SUSHI_Container* getSushi(int32_t index) const;
    bool setShari(int32_t index) override;
    void callback_merge_complete(int32_t index);
    void updateShariMachieneDisplay();
    void _remove();
    void _delete() {}

    // The pointer handlers (roll-over on a holder, press on rice or a merge clip): each only
    // records its tap for the next frame step.
    void onSushiOver(int32_t index);
    void onShariDown(int32_t index);
    void onMergeMCDown(int32_t poolIndex);

    int32_t mode = MODE_NORMAL;
    int32_t selectGridIndex = -1;
    int32_t mergeLvMax() const { return mergeLvMax_; }
    int32_t gridSushiNo(int32_t index) const;
    int32_t usedCells() const;
    ShariSetMachine* shariSetMachine() const { return shariSetMachine_.get(); }
    const std::vector<MergeMC*>& mergeMCs() const { return mergeMCs_; }

    rt::DisplayObject* haikei = nullptr;
    rt::Sprite* _container = nullptr;
    NewYokokuMC* newYokoku_mc = nullptr;
    MergeYokokuMC* mergeYokoku_mc = nullptr;
    rt::DisplayObject* kiwami = nullptr;
    ShariMachinePanel* shariMachine_panel = nullptr;
    ShariGauge* shari_gauge = nullptr;
    rt::Sprite* sharihoudai_mc = nullptr;
    rt::TextField* time_text = nullptr;

private:
    void updateShariGauge(int32_t stock, int32_t capacity) override;
    void onFallEnd(int32_t index);
    void mergeClipComplete(int32_t poolIndex, int32_t index);
    void shariTap(int32_t index);
    void stepHoudai();
    bool anyTapPending() const { return tapSushi_ || tapShari_ || tapMergeMC_ >= 0; }

    IGameScene* scene_ = nullptr;
    StatesManager& stm_;
    IntVector gridSushiNos_;
    std::vector<int32_t> gridStats_;
    std::vector<Shari*> shari_;
    std::vector<MC_SUSHI_Container*> sushi_;
    std::vector<MergeMC*> mergeMCs_;
    std::vector<ShariHoudaiEffect*> houdaiEffects_;
    rt::Sprite* houdaiLayer_ = nullptr;
    ShariFallEffect* fallEffect_ = nullptr;
    std::unique_ptr<ShariSetMachine> shariSetMachine_;
    rt::Rectangle dragArea_;
    int32_t mergeLvMax_ = 96;
    int32_t usedCells_ = 0;
    bool tapSushi_ = false;
    bool tapShari_ = false;
    int32_t tapGridIndex_ = -1;
    int32_t tapMergeMC_ = -1;
    int32_t shariHoudaiNokoriSeconds_ = 0;
    int32_t mergePreviewX_ = 0;
    int32_t mergePreviewY_ = 0;
};
