/*
 * Runs carriers and grains from one effect manager and lays the trail between them. A launch
 * starts a carrier and resets a countdown shared by the whole layer, so a new launch also prolongs
 * the trail of swarms already in flight.
 */
#include "game/effects/KomeEffectLayerBase.h"

#include "game/effects/KomeEffect.h"
#include "shell/MyUtil.h"

#include <cmath>

KomeEffectLayerBase::KomeEffectLayerBase(int32_t autoOffCntMax, int32_t extraMin, int32_t extraMax)
    : effects_(this), autoOffCntMax_(autoOffCntMax), extraMin_(extraMin), extraMax_(extraMax)
{
    mouseEnabled = false;
    mouseChildren = false;
}

void KomeEffectLayerBase::registGrains() { effects_.registEffect<KomeEffect>(KOME_EFF_NUM); }

bool KomeEffectLayerBase::launch(rt::Point start, rt::Point target)
{
    // Until buildPools() has set the carrier class every launch fails. A failed launch leaves the
    // running countdown as it was.
    if (!carrierClass_ || !effects_.start(*carrierClass_, std::trunc(start.x), std::trunc(start.y), target))
        return false;
    _stat = STAT_ACTIVE;
    autoOffCnt_ = 0;
    return true;
}

void KomeEffectLayerBase::startKome(int32_t x, int32_t y, int32_t deg) { effects_._start<KomeEffect>(x, y, deg); }

void KomeEffectLayerBase::play_loop()
{
    // Carriers move first, so the grains below start at this frame's positions and make their own
    // first move on the next frame.
    effects_.play_loop();
    if (_stat == STAT_DEACTIVE || !carrierClass_)
        return;
    if (autoOffCnt_ < autoOffCntMax_) {
        ++autoOffCnt_;
    } else {
        // The trail is still laid on this frame.
        autoOffCnt_ = 0;
        _stat = STAT_DEACTIVE;
    }
    for (Effect* carrier : effects_.activeOf(*carrierClass_)) {
        int32_t cx = static_cast<int32_t>(std::trunc(carrier->x));
        int32_t cy = static_cast<int32_t>(std::trunc(carrier->y));
        startKome(cx, cy, MyUtil::xGetRandom(1, 360));
        // With extras of 0 to 2, a carrier drops one to three grains a frame.
        int32_t n = MyUtil::xGetRandom(extraMin_, extraMax_);
        for (int32_t i = 0; i < n; ++i) {
            int32_t x = cx + MyUtil::xGetRandom(-TRAIL_SCATTER, TRAIL_SCATTER);
            int32_t y = cy + MyUtil::xGetRandom(-TRAIL_SCATTER, TRAIL_SCATTER);
            startKome(x, y, MyUtil::xGetRandom(1, 360));
        }
    }
}
