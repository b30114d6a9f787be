#pragma once
#include "game/SceneRef.h"
#include "platform/Geom.h"
#include "platform/Sprite.h"

#include <cstdint>
#include <functional>

class RankBoard;

// The experience grains flying from a merge to the rank board's gauge.
// FIXME: a stand-in: no grains fly yet; each launched swarm arrives on the layer's next step,
// which redraws the rank board as an arrival does.
class KomeEffectLayer : public rt::Sprite {
public:
    static constexpr int32_t EXP_EFF_NUM = 10;
    static constexpr int32_t KOME_EFF_NUM = 100;
    static constexpr int32_t AUTO_OFF_CNT_MAX = 24;

    KomeEffectLayer();

    // Any scene with the rank board as its field `rank_board` and the operation `updateRankBoard`.
    template <class Scene>
    void _init(Scene& gameScene)
    {
        Scene* s = &gameScene;
        _init(&SceneRef::of(gameScene.rank_board), [s] { s->updateRankBoard(); });
    }
    void _init(RankBoard* rankBoard, std::function<void()> updateRankBoard);
    void _start(rt::Point startPoint, rt::Point targetPoint);
    void play_loop();

    int32_t inFlight() const { return inFlight_; }

private:
    void call_end_expGet();

    RankBoard* rankBoard_ = nullptr;
    std::function<void()> updateRankBoard_;
    int32_t inFlight_ = 0;
};
