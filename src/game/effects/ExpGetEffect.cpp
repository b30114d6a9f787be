/*
 * Moves an unseen carrier to its target in equal steps and reports the arrival. The start position
 * must be set before _set, which derives direction and step count from it.
 */
#include "game/effects/ExpGetEffect.h"

#include <cmath>

void KomeCarrier::_set(const std::any& data)
{
    const rt::Point* to = std::any_cast<rt::Point>(&data);
    if (!to)
        return;
    Effect::_set(data);
    target_ = *to;
    double dx = std::trunc(target_.x - x);
    double dy = std::trunc(target_.y - y);
    double d = std::trunc(std::sqrt(dx * dx + dy * dy));
    // NOTE: a target where the carrier stands gives no direction: it ends on its first step.
    vx_ = d > 0 ? dx / d * speed_ : 0;
    vy_ = d > 0 ? dy / d * speed_ : 0;
    _frameCnt = 0;
    // For dx 96 and dy 128, d is 160: at speed 30 each step moves (18, 24), and 5 steps cover 150.
    _frameCntMax = static_cast<int32_t>(std::trunc(d / speed_));
    visible = false;
}

void KomeCarrier::play_loop()
{
    if (_frameCnt >= _frameCntMax) {
        _frameCnt = 0;
        // Ended before the handler runs, so a restart made by the handler is not undone.
        _del();
        arrived();
        return;
    }
    ++_frameCnt;
    x += vx_;
    y += vy_;
}

ExpGetEffect::ExpGetEffect(const std::any& handler) : KomeCarrier(SPEED_TO_TARGET)
{
    if (const Handler* h = std::any_cast<Handler>(&handler))
        onArrive_ = *h;
}

void ExpGetEffect::arrived()
{
    if (onArrive_)
        onArrive_(*this);
}
