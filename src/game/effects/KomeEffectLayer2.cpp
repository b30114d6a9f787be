/*
 * Launches swarms in random directions using the shared trail logic of the base layer. _init()
 * must run before the first launch and builds the pools once, however often it is called.
 */
#include "game/effects/KomeEffectLayer2.h"

#include "shell/MyUtil.h"

#include <cmath>
#include <numbers>

KomeEffectLayer2::KomeEffectLayer2() : KomeEffectLayerBase(AUTO_OFF_CNT_MAX, TRAIL_EXTRA_MIN, TRAIL_EXTRA_MAX)
{
    name = "komeEffectLayer2";
}

void KomeEffectLayer2::_init()
{
    if (pools_)
        return;
    pools_ = true;
    buildPools<KiwamiKomeEffect>(KIWAMI_KOME_EFF_NUM);
}

void KomeEffectLayer2::_start_random_radian(rt::Point startPoint)
{
    double a = MyUtil::xGetRandom(1, 360) * std::numbers::pi / 180;
    // At 90 degrees a start of (400, 300) gives the target (400, 1400), which a carrier approaches
    // in 31 steps of 35 units.
    rt::Point target{std::trunc(startPoint.x + std::cos(a) * KIWAMI_KOME_EFF_LIFE_RADIUS),
                     std::trunc(startPoint.y + std::sin(a) * KIWAMI_KOME_EFF_LIFE_RADIUS)};
    launch(startPoint, target);
}

int32_t KomeEffectLayer2::inFlight()
{
    return static_cast<int32_t>(effects().getActiveEffects<KiwamiKomeEffect>().size());
}
