#pragma once
#include "game/effects/ExpGetEffect.h"
#include "game/effects/KomeEffectLayerBase.h"
#include "platform/Geom.h"

#include <cstdint>

// The final mode's carrier: a swarm flying out past the edge of the screen, ending quietly.
class KiwamiKomeEffect : public KomeCarrier {
public:
    static constexpr double SPEED_TO_TARGET = 35;
    KiwamiKomeEffect() : KomeCarrier(SPEED_TO_TARGET) {}
};

// The final mode's grain swarms once the game has been cleared: each flies from a point out in a
// random whole-degree direction for 1,100 units, past the edge of the screen, laying a trail.
class KomeEffectLayer2 : public KomeEffectLayerBase {
public:
    static constexpr int32_t KIWAMI_KOME_EFF_NUM = 10;
    static constexpr int32_t AUTO_OFF_CNT_MAX = 72;
    static constexpr int32_t TRAIL_EXTRA_MIN = 1;
    static constexpr int32_t TRAIL_EXTRA_MAX = 3;
    static constexpr int32_t KIWAMI_KOME_EFF_LIFE_RADIUS = 1100;

    KomeEffectLayer2();

    void _init();
    void _start_random_radian(rt::Point startPoint);
    // Swarms in flight.
    int32_t inFlight();

private:
    bool pools_ = false;
};
