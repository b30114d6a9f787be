#include "game/effects/KomeEffectLayer.h"

#include "game/hud/RankBoard.h"

#include <algorithm>

KomeEffectLayer::KomeEffectLayer()
{
    name = "komeEffectLayer";
    mouseEnabled = false;
    mouseChildren = false;
}

void KomeEffectLayer::_init(RankBoard* rankBoard, std::function<void()> updateRankBoard)
{
    rankBoard_ = rankBoard;
    updateRankBoard_ = std::move(updateRankBoard);
}

void KomeEffectLayer::_start(rt::Point, rt::Point)
{
    // As with the carriers' pool, at most ten swarms are in flight.
    inFlight_ = std::min(inFlight_ + 1, EXP_EFF_NUM);
}

void KomeEffectLayer::play_loop()
{
    while (inFlight_ > 0) {
        --inFlight_;
        call_end_expGet();
    }
}

void KomeEffectLayer::call_end_expGet()
{
    if (rankBoard_)
        rankBoard_->endAllTween();
    if (updateRankBoard_)
        updateRankBoard_();
    if (rankBoard_) {
        rankBoard_->expand();
        rankBoard_->bounce();
    }
}
