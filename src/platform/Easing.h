#pragma once

namespace rt {

// Easing curves in the (time, begin, change, duration) form the game's tweens are written in.
using EaseFn = double (*)(double t, double b, double c, double d);

namespace Ease {
double noneEaseNone(double t, double b, double c, double d);
double backEaseIn(double t, double b, double c, double d);
double backEaseOut(double t, double b, double c, double d);
double backEaseInOut(double t, double b, double c, double d);
double regularEaseIn(double t, double b, double c, double d);
double regularEaseOut(double t, double b, double c, double d);
double regularEaseInOut(double t, double b, double c, double d);
double bounceEaseIn(double t, double b, double c, double d);
double bounceEaseOut(double t, double b, double c, double d);
double bounceEaseInOut(double t, double b, double c, double d);
} // namespace Ease

} // namespace rt
