#pragma once
#include "game/SceneRef.h"
#include "game/effects/KomeEffectLayerBase.h"

#include <cstdint>
#include <functional>

class RankBoard;
class ExpGetEffect;

// The experience of a merge flying as a swarm of rice grains to the right end of the rank
// board's gauge; when the swarm arrives it bursts and the board shows the new experience.
class KomeEffectLayer : public KomeEffectLayerBase {
public:
    static constexpr int32_t EXP_EFF_NUM = 10;
    static constexpr int32_t AUTO_OFF_CNT_MAX = 24;
    static constexpr int32_t TRAIL_EXTRA_MAX = 2;
    static constexpr int32_t BURST_NUM = 3;
    static constexpr int32_t BURST_SCATTER = 30;
    static constexpr int32_t BURST_KOME_MIN = 7;
    static constexpr int32_t BURST_KOME_MAX = 12;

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

    // The carriers' arrival: three bursts, then the rank board.
    void call_end_expGet(ExpGetEffect& target);

private:
    void burst(int32_t x, int32_t y);

    RankBoard* rankBoard_ = nullptr;
    std::function<void()> updateRankBoard_;
};
