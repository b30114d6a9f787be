/*
 * Sends experience swarms to the rank board and reacts when they land. _init() has to come before
 * _start(), since it builds the pools and hands each carrier a handler that leads back to
 * call_end_expGet(), where the bursts are set off and the board is refreshed.
 */
#include "game/effects/KomeEffectLayer.h"

#include "game/effects/ExpGetEffect.h"
#include "game/hud/RankBoard.h"
#include "shell/MyUtil.h"

#include <cmath>

KomeEffectLayer::KomeEffectLayer() : KomeEffectLayerBase(AUTO_OFF_CNT_MAX, 0, TRAIL_EXTRA_MAX)
{
    name = "komeEffectLayer";
}

void KomeEffectLayer::_init(RankBoard* rankBoard, std::function<void()> updateRankBoard)
{
    rankBoard_ = rankBoard;
    updateRankBoard_ = std::move(updateRankBoard);
    ExpGetEffect::Handler arrive = [this](ExpGetEffect& e) { call_end_expGet(e); };
    buildPools<ExpGetEffect>(EXP_EFF_NUM, arrive);
}

void KomeEffectLayer::_start(rt::Point startPoint, rt::Point targetPoint) { launch(startPoint, targetPoint); }

void KomeEffectLayer::burst(int32_t x, int32_t y)
{
    int32_t n = MyUtil::xGetRandom(BURST_KOME_MIN, BURST_KOME_MAX);
    // Starting at 1 or more keeps the first angle off 0, which a grain refuses. With b = 10 and n
    // = 8 the grains leave at 10, 55, 100 and so on up to 325; angles above 360 simply wrap.
    int32_t b = MyUtil::xGetRandom(1, 360);
    // The grains of one burst leave at equal angles.
    for (int32_t i = 0; i < n; ++i)
        startKome(x, y, static_cast<int32_t>(std::trunc(b + i * 360.0 / n)));
}

void KomeEffectLayer::call_end_expGet(ExpGetEffect& target)
{
    int32_t cx = static_cast<int32_t>(std::trunc(target.x));
    int32_t cy = static_cast<int32_t>(std::trunc(target.y));
    for (int32_t k = 0; k < BURST_NUM; ++k) {
        int32_t x = cx + MyUtil::xGetRandom(-BURST_SCATTER, BURST_SCATTER);
        int32_t y = cy + MyUtil::xGetRandom(-BURST_SCATTER, BURST_SCATTER);
        burst(x, y);
    }
    // Running tweens are ended before the update, so none is still at work on the board when the
    // new state comes in.
    if (rankBoard_)
        rankBoard_->endAllTween();
    if (updateRankBoard_)
        updateRankBoard_();
    if (rankBoard_) {
        rankBoard_->expand();
        rankBoard_->bounce();
    }
}
