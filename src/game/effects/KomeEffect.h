#pragma once
#include "shell/Effect.h"

#include <cstdint>

namespace rt {
class Bitmap;
}

// One rice grain of a trail or a burst: it leaves in its direction at a speed of 4 to 7 units a
// step, slows and fades by 5 % a step and ends when it has all but stopped (34 to 45 steps).
class KomeEffect : public Effect {
public:
    static constexpr int32_t SPEED_MIN = 4;
    static constexpr int32_t SPEED_MAX = 7;
    static constexpr double GENSOKU = 0.95;

    KomeEffect();
    // The direction in whole degrees; 0 or anything else leaves the grain at rest.
    void _set(const std::any& data = {}) override;
    void play_loop() override;

    int32_t kakudo() const { return kakudo_; }
    double speedX() const { return vx_; }
    double speedY() const { return vy_; }

private:
    rt::Bitmap* picture_ = nullptr;
    int32_t kakudo_ = 0;
    double vx_ = 0;
    double vy_ = 0;
};
