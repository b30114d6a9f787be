#pragma once
#include "platform/Geom.h"
#include "platform/MovieClip.h"

#include <cstdint>
#include <memory>

namespace rt {
class Tween;
}

// The tutorial's pointing hand: shown with its own tapping motion, still or moving in a straight
// line between two points at constant speed, over and over while looping. Its fingertip lies 50
// units up and left of its origin.
class TutoHand : public rt::MovieClip {
public:
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;

    TutoHand();
    ~TutoHand() override;

    void _set();
    void _del();
    void move_start(rt::Point from, rt::Point to, int32_t frames, bool loop = true);
    void move_stop();
    bool isActive() const { return stat_ == STAT_ACTIVE; }
    bool isMoving() const;
    // The ends of the last move.
    rt::Point moveFrom() const { return from_; }
    rt::Point moveTo() const { return to_; }

    rt::MovieClip* _in = nullptr;

private:
    int32_t stat_ = STAT_DEACTIVE;
    rt::Point from_;
    rt::Point to_;
    std::unique_ptr<rt::Tween> tweenX_;
    std::unique_ptr<rt::Tween> tweenY_;
};
