#include "game/effects/KomeEffectLayerBase.h"

#include "game/effects/KomeCarrier.h"
#include "shell/MyUtil.h"

#include <cmath>

KomeEffectLayerBase::KomeEffectLayerBase(int32_t autoOffCntMax, int32_t extraMin, int32_t extraMax)
    : effects_(this), autoOffCntMax_(autoOffCntMax), extraMin_(extraMin), extraMax_(extraMax)
{
    mouseEnabled = false;
    mouseChildren = false;
}

bool KomeEffectLayerBase::launch(rt::Point startPoint, rt::Point targetPoint)
{
    if (!carrier_)
        return false;
    double sx = std::trunc(startPoint.x), sy = std::trunc(startPoint.y);
    Effect* e = effects_.start(*carrier_, sx, sy, targetPoint);
    if (!e)
        return false;
    _stat = STAT_ACTIVE;
    autoOffCnt_ = 0;
    return true;
}

void KomeEffectLayerBase::startKome(double px, double py, int32_t kakudo)
{
    effects_._start<KomeEffect>(px, py, kakudo);
}

int32_t KomeEffectLayerBase::inFlight()
{
    return carrier_ ? static_cast<int32_t>(effects_.activeOf(*carrier_).size()) : 0;
}

void KomeEffectLayerBase::play_loop()
{
    effects_.play_loop();
    if (_stat == STAT_DEACTIVE || !carrier_)
        return;
    if (autoOffCnt_ < autoOffCntMax_) {
        ++autoOffCnt_;
    } else {
        autoOffCnt_ = 0;
        _stat = STAT_DEACTIVE;
    }
    for (Effect* c : effects_.activeOf(*carrier_)) {
        double cx = std::trunc(c->x), cy = std::trunc(c->y);
        startKome(cx, cy, MyUtil::xGetRandom(1, 360));
        int32_t n = MyUtil::xGetRandom(extraMin_, extraMax_);
        for (int32_t i = 0; i < n; ++i) {
            double gx = cx + MyUtil::xGetRandom(-SCATTER, SCATTER);
            double gy = cy + MyUtil::xGetRandom(-SCATTER, SCATTER);
            startKome(gx, gy, MyUtil::xGetRandom(1, 360));
        }
    }
}
