#pragma once
#include "shell/Effect.h"

#include <cstdint>

namespace rt {
class Bitmap;
}

// One rice grain of a swarm's trail or burst: it leaves in its direction at a start speed of 4 to
// 7, slows and fades by 5% a step, and ends once its squared speed is below 0.5 (34 to 45 steps).
class KomeEffect : public Effect {
public:
    static constexpr int32_t SPEED_MIN = 4;
    static constexpr int32_t SPEED_MAX = 7;
    static constexpr double DECAY = 0.95;
    static constexpr double END_SPEED_SQ = 0.5;

    KomeEffect();

    // The direction in whole degrees; 0 or anything else leaves the grain inactive.
    void _set(const std::any& data = {}) override;
    void play_loop() override;

    int32_t kakudo() const { return kakudo_; }
    int32_t startSpeed() const { return speed_; }
    double vx() const { return vx_; }
    double vy() const { return vy_; }
    rt::Bitmap& picture() const { return *picture_; }

private:
    rt::Bitmap* picture_ = nullptr;
    int32_t kakudo_ = 0;
    int32_t speed_ = 0;
    double vx_ = 0;
    double vy_ = 0;
};
