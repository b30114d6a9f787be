/*
 * Moves a carrier along a straight line: the start data fixes a velocity and a step count, each
 * step uses up one, and the call after the last ends the flight and runs arrived(). ExpGetEffect
 * uses that hook to call the handler it was built with.
 */
#include "game/effects/KomeCarrier.h"

#include "shell/IntConv.h"

#include <cmath>

void KomeCarrier::_set(const std::any& data)
{
    const rt::Point* t = std::any_cast<rt::Point>(&data);
    if (!t)
        return;
    Effect::_set(data);
    target_ = *t;
    double dx = std::trunc(target_.x - x);
    double dy = std::trunc(target_.y - y);
    double d = std::trunc(std::sqrt(dx * dx + dy * dy));
    // NOTE: a target at the start gives no direction; the carrier then stands still and ends on
    // its first step.
    vx_ = d > 0 ? dx / d * speed_ : 0;
    vy_ = d > 0 ? dy / d * speed_ : 0;
    _frameCnt = 0;
    // A distance of 100 at speed 30 gives 3 steps: the carrier covers 90 units and ends on the
    // fourth call.
    _frameCntMax = toInt32(std::trunc(d / speed_));
    visible = false;
}

void KomeCarrier::play_loop()
{
    if (!isActive())
        return;
    if (_frameCnt >= _frameCntMax) {
        _del();
        arrived();
        return;
    }
    ++_frameCnt;
    x += vx_;
    y += vy_;
}

ExpGetEffect::ExpGetEffect(const std::any& arrivalHandler) : KomeCarrier(SPEED_TO_TARGET)
{
    if (auto* h = std::any_cast<ArrivalHandler>(&arrivalHandler))
        call_end_expGet_ = *h;
}

void ExpGetEffect::arrived()
{
    if (call_end_expGet_)
        call_end_expGet_(*this);
}
