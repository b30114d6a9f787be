#pragma once
#include "platform/Geom.h"
#include "shell/Effect.h"

#include <cstdint>
#include <functional>

// An invisible carrier of rice grains: from where it is started it moves in a straight line at a
// fixed speed towards its target (the point given as its data) and ends less than one step
// short of it, on the step after its last move.
class KomeCarrier : public Effect {
public:
    explicit KomeCarrier(double speedToTarget) : speed_(speedToTarget) {}
    void _set(const std::any& data = {}) override;
    void play_loop() override;

    rt::Point target() const { return target_; }
    int32_t stepLimit() const { return _frameCntMax; }
    double speedToTarget() const { return speed_; }

protected:
    // Runs when the carrier has ended at its target.
    virtual void arrived() {}

private:
    double speed_;
    rt::Point target_;
    double vx_ = 0;
    double vy_ = 0;
};

// The carrier of a merge's experience to the rank board; its arrival handler is the layer's.
class ExpGetEffect : public KomeCarrier {
public:
    static constexpr double SPEED_TO_TARGET = 30;
    using Handler = std::function<void(ExpGetEffect&)>;

    explicit ExpGetEffect(const std::any& handler = {});

private:
    void arrived() override;
    Handler onArrive_;
};
