#pragma once
#include "platform/Geom.h"
#include "shell/Effect.h"

#include <any>
#include <cstdint>
#include <functional>

// The invisible carrier of a grain swarm: launched at its start toward a target point, it moves
// in a straight line at its speed for distance / speed whole steps and ends on the step after,
// less than one step short of the target. A carrier whose target is its start ends on its first
// step without moving.
class KomeCarrier : public Effect {
public:
    // The target point; data of another kind, or none, leaves the carrier inactive.
    void _set(const std::any& data = {}) override;
    void play_loop() override;

    rt::Point target() const { return target_; }
    double vx() const { return vx_; }
    double vy() const { return vy_; }
    int32_t stepLimit() const { return _frameCntMax; }

protected:
    explicit KomeCarrier(int32_t speed) : speed_(speed) {}
    // Runs as the carrier ends, after it has gone inactive.
    virtual void arrived() {}

private:
    int32_t speed_;
    rt::Point target_;
    double vx_ = 0;
    double vy_ = 0;
};

// The main game's swarm from a merge to the rank board; it tells its layer when it arrives.
class ExpGetEffect : public KomeCarrier {
public:
    static constexpr int32_t SPEED_TO_TARGET = 30;
    using ArrivalHandler = std::function<void(ExpGetEffect&)>;

    // The pool hands every carrier the layer's arrival handler.
    explicit ExpGetEffect(const std::any& arrivalHandler = {});

private:
    void arrived() override;
    ArrivalHandler call_end_expGet_;
};

// The final mode's decorative swarm, flying out past the edge of the screen; it ends quietly.
class KiwamiKomeEffect : public KomeCarrier {
public:
    static constexpr int32_t SPEED_TO_TARGET = 35;
    KiwamiKomeEffect() : KomeCarrier(SPEED_TO_TARGET) {}
};
