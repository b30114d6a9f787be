#pragma once
#include "game/SceneRef.h"
#include "game/effects/KomeEffectLayerBase.h"
#include "platform/Geom.h"

#include <cstdint>
#include <functional>

class ExpGetEffect;
class RankBoard;

// The experience grains flying from a merge to the rank board's gauge: a swarm per merge, whose
// arrival bursts into three rings of grains and redraws the rank board, so the experience of a
// merge shows on the board when its grains arrive.
class KomeEffectLayer : public KomeEffectLayerBase {
public:
    static constexpr int32_t EXP_EFF_NUM = 10;
    static constexpr int32_t AUTO_OFF_CNT_MAX = 24;
    static constexpr int32_t BURST_NUM = 3;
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

private:
    void call_end_expGet(ExpGetEffect& target);

    RankBoard* rankBoard_ = nullptr;
    std::function<void()> updateRankBoard_;
    bool pools_ = false;
};
