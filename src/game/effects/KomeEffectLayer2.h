#pragma once
#include "game/effects/KomeEffectLayerBase.h"
#include "platform/Geom.h"

#include <cstdint>

// The final mode's grain swarms once the game has been cleared: each flies from a point out in a
// random whole-degree direction for 1,100 units, past the edge of the screen, laying a trail.
class KomeEffectLayer2 : public KomeEffectLayerBase {
public:
    static constexpr int32_t KIWAMI_KOME_EFF_NUM = 10;
    static constexpr int32_t AUTO_OFF_CNT_MAX = 72;
    static constexpr int32_t KIWAMI_KOME_EFF_LIFE_RADIUS = 1100;

    KomeEffectLayer2();

    void _init();
    void _start_random_radian(rt::Point startPoint);

private:
    bool pools_ = false;
};
