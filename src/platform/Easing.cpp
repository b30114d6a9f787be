/*
 * Computes tween values: at time t of duration d, a curve gives a value that runs from b at t = 0
 * to b + c at t = d. The formulas divide by d, so it must not be zero, and t is not clamped to
 * that range. Bounce ease-in is ease-out mirrored in time and value, and the in-out form joins the
 * two at half size.
 */
#include "platform/Easing.h"

namespace rt::Ease {

namespace {
constexpr double BACK_OVERSHOOT = 1.70158;
}

double noneEaseNone(double t, double b, double c, double d) { return c * t / d + b; }

// Dips behind the start first: halfway through, the result is about b - 0.088 * c.
double backEaseIn(double t, double b, double c, double d)
{
    const double s = BACK_OVERSHOOT;
    t /= d;
    return c * t * t * ((s + 1) * t - s) + b;
}

double backEaseOut(double t, double b, double c, double d)
{
    const double s = BACK_OVERSHOOT;
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}

double backEaseInOut(double t, double b, double c, double d)
{
    double s = BACK_OVERSHOOT * 1.525;
    t /= d / 2;
    if (t < 1)
        return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

double regularEaseIn(double t, double b, double c, double d)
{
    t /= d;
    return c * t * t + b;
}

double regularEaseOut(double t, double b, double c, double d)
{
    t /= d;
    return -c * t * (t - 2) + b;
}

// Time is scaled to 0..2 and split at 1. At the midpoint the second branch gives c / 2 + b, the
// value the first one approaches, so there is no jump.
double regularEaseInOut(double t, double b, double c, double d)
{
    t /= d / 2;
    if (t < 1)
        return c / 2 * t * t + b;
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}

// Four parabolas of equal steepness, the later ones shifted to start and end at full height. The
// second bottoms out at 0.75 * c + b when t / d is 1.5 / 2.75.
double bounceEaseOut(double t, double b, double c, double d)
{
    t /= d;
    if (t < 1 / 2.75)
        return c * (7.5625 * t * t) + b;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + 0.75) + b;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + 0.9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + 0.984375) + b;
}

double bounceEaseIn(double t, double b, double c, double d) { return c - bounceEaseOut(d - t, 0, c, d) + b; }

double bounceEaseInOut(double t, double b, double c, double d)
{
    if (t < d / 2)
        return bounceEaseIn(t * 2, 0, c, d) * 0.5 + b;
    return bounceEaseOut(t * 2 - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

} // namespace rt::Ease
