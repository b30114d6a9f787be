#include "game/effects/KomeEffectLayer.h"

#include "game/effects/KomeCarrier.h"
#include "game/hud/RankBoard.h"
#include "shell/MyUtil.h"

#include <cmath>

KomeEffectLayer::KomeEffectLayer() : KomeEffectLayerBase(AUTO_OFF_CNT_MAX, 0, 2) { name = "komeEffectLayer"; }

void KomeEffectLayer::_init(RankBoard* rankBoard, std::function<void()> updateRankBoard)
{
    rankBoard_ = rankBoard;
    updateRankBoard_ = std::move(updateRankBoard);
    if (pools_)
        return;
    pools_ = true;
    // The carriers reach this layer only while it lives: the pools are its children.
    ExpGetEffect::ArrivalHandler arrival = [this](ExpGetEffect& e) { call_end_expGet(e); };
    buildPools<ExpGetEffect>(EXP_EFF_NUM, arrival);
}

void KomeEffectLayer::_start(rt::Point startPoint, rt::Point targetPoint) { launch(startPoint, targetPoint); }

void KomeEffectLayer::call_end_expGet(ExpGetEffect& target)
{
    double tx = std::trunc(target.x), ty = std::trunc(target.y);
    for (int32_t burst = 0; burst < BURST_NUM; ++burst) {
        double cx = tx + MyUtil::xGetRandom(-SCATTER, SCATTER);
        double cy = ty + MyUtil::xGetRandom(-SCATTER, SCATTER);
        int32_t n = MyUtil::xGetRandom(BURST_KOME_MIN, BURST_KOME_MAX);
        int32_t b = MyUtil::xGetRandom(1, 360);
        for (int32_t i = 0; i < n; ++i)
            startKome(cx, cy, static_cast<int32_t>(std::trunc(b + i * 360.0 / n)));
    }
    if (rankBoard_)
        rankBoard_->endAllTween();
    if (updateRankBoard_)
        updateRankBoard_();
    if (rankBoard_) {
        rankBoard_->expand();
        rankBoard_->bounce();
    }
}
