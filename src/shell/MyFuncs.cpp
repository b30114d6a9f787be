/*
 * Stateless helpers for digits and clock texts, distances on a ring, weighted and seeded random
 * picks, tints, child clips, snapshots and number parsing. Several overloads only convert their
 * arguments and pass them to the numeric version. childStart and childStop share one tree walk and
 * act through ClipControl's hooks, doing nothing where a hook is unset.
 */
#include "shell/MyFuncs.h"

#include "platform/BitmapData.h"
#include "platform/DisplayObjectContainer.h"
#include "shell/ClipControl.h"
#include "shell/IntConv.h"
#include "shell/MyUtil.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// Turns a natural logarithm into a decimal one.
constexpr double LOG10E = 0.4342944819032518;

// Drops the fraction and pads below 10: 7.9 gives "07", 12 gives "12".
std::string twoDigits(double v)
{
    std::string s = std::to_string(static_cast<long long>(v));
    return v < 10 ? "0" + s : s;
}

// Calls f on each timeline clip below the given one, parents before their children. The starting
// clip is not passed to f, and containers that are not timeline clips are still searched.
template <class F>
void visitClips(rt::DisplayObject& clip, const F& f)
{
    auto* c = dynamic_cast<rt::DisplayObjectContainer*>(&clip);
    if (!c)
        return;
    // A snapshot: playing a clip may rebuild its children.
    std::vector<rt::WeakRef<rt::DisplayObject>> kids;
    for (auto& k : c->children())
        kids.emplace_back(k.get());
    for (auto& w : kids) {
        rt::DisplayObject* k = w.get();
        if (!k)
            continue;
        if (ClipControl::isTimelineClip && ClipControl::isTimelineClip(*k))
            f(*k);
        // Asked again because f may have destroyed the child.
        if (w.get())
            visitClips(*k, f);
    }
}
} // namespace

// For 345 the decimal logarithm is about 2.54, cut to 2, plus 1 gives 3 digits.
std::uint32_t MyFuncs::getDigitLength(double x)
{
    double a = std::fabs(x);
    return toUint32(std::log(a) * LOG10E) + 1;
}

// Counts places from the right, starting at 1: for 345 and n = 2, 345 / 10 = 34.5, whose remainder
// by 10 is 4.5, giving 4. A place the number does not have gives -1.
std::int32_t MyFuncs::getDigit(double x, std::int32_t n)
{
    if (n <= 0)
        return -1;
    double a = std::fabs(x);
    if (static_cast<std::uint32_t>(n) > getDigitLength(a))
        return -1;
    for (std::int32_t i = 1; i < n; ++i)
        a = a / 10;
    return toInt32(std::fmod(a, 10.0));
}

// 3725000 ms is 3725 s, leaving 5 s and 62 min, then 2 min and 1 h: "1:02:05". With minuteFlg 1
// the hours are dropped and the text is "02:05".
std::string MyFuncs::TimeGetTimeString(double ms, std::int32_t minuteFlg)
{
    double milli = std::fmod(ms, 1000.0);
    double secAll = (ms - milli) / 1000;
    double s = std::fmod(secAll, 60.0);
    double minAll = (secAll - s) / 60;
    double m = std::fmod(minAll, 60.0);
    double h = (minAll - m) / 60;
    std::string ms_ = twoDigits(m) + ":" + twoDigits(s);
    if (minuteFlg == 1)
        return ms_;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", h);
    return std::string(buf) + ":" + ms_;
}

namespace {
// An index brought onto a ring of `length` slots, however far below 0 or above it lies.
std::int64_t ringIndex(std::int32_t i, std::int32_t length)
{
    // % keeps the sign of the left side, so -1 on a ring of 10 gives -1 and is lifted to 9.
    std::int64_t r = std::int64_t(i) % length;
    return r < 0 ? r + length : r;
}
} // namespace

// Signed steps along the shorter way: on a ring of 10, from 9 to 1 is d = -8, then -8 + 10 = 2. At
// exactly half the ring the forward way wins, so 0 to 5 and 5 to 0 both give 5.
std::int32_t MyFuncs::getCircleDefShorter(std::int32_t length, std::int32_t from, std::int32_t to)
{
    if (length <= 0)
        return 0;
    std::int64_t d = ringIndex(to, length) - ringIndex(from, length);
    if (d == 0)
        return 0;
    // length / 2 as a fraction: compare doubled values.
    if ((d < 0 && 2 * d > -length) || (d > 0 && 2 * d <= length))
        return static_cast<std::int32_t>(d);
    if (2 * d <= -length)
        return static_cast<std::int32_t>(d + length);
    return static_cast<std::int32_t>(d - length);
}

// The opposite way round from getCircleDefShorter: 9 to 1 on a ring of 10 gives -8, and a tie
// gives -5. Equal places give 0, not a full turn.
std::int32_t MyFuncs::getCircleDefLonger(std::int32_t length, std::int32_t from, std::int32_t to)
{
    if (length <= 0)
        return 0;
    std::int64_t d = ringIndex(to, length) - ringIndex(from, length);
    if (d == 0)
        return 0;
    if (d < 0 && 2 * d > -length)
        return static_cast<std::int32_t>(d + length);
    if (2 * d <= -length || 2 * d > length)
        return static_cast<std::int32_t>(d);
    return static_cast<std::int32_t>(d - length);
}

// Steps upward only: from 8 to 2 on a ring of 10 is 10 - 8 + 2 = 4. Both places must already lie
// on the ring, as nothing is wrapped here.
std::int32_t MyFuncs::getCircleDefRight(std::int32_t length, std::int32_t from, std::int32_t to)
{
    if (to >= from)
        return to - from;
    return length - from + to;
}

// The start is included and the end is not. A range from 350 to 10 runs through 0, so 355 and 5
// are inside, and equal ends cover the full circle. Angles must not be negative, because % would
// keep their sign.
bool MyFuncs::isDegreeBetween(std::int32_t angle, std::int32_t from, std::int32_t to)
{
    angle %= 360;
    from %= 360;
    to %= 360;
    if (from < to)
        return from <= angle && angle < to;
    return (from <= angle && angle < 360) || (0 <= angle && angle < to);
}

// Walks the weights, taking each from the draw until it fits: with 10, 30 and 60, a draw of 35
// leaves 25 after the first and lands on index 1. Returns -1 if no weight takes the draw.
std::int32_t MyFuncs::getRandomIndex(const std::vector<double>& weights)
{
    double sum = 0;
    for (double w : weights)
        sum += toInt32(w);
    double r = MyUtil::xGetRandom(1, toInt32(sum));
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (r <= weights[i])
            return static_cast<std::int32_t>(i);
        r -= weights[i];
    }
    return -1;
}

std::int32_t MyFuncs::getRandomIndex(const std::vector<std::string>& weights)
{
    std::vector<double> w;
    w.reserve(weights.size());
    for (auto& s : weights)
        w.push_back(textToNumber(s));
    return getRandomIndex(w);
}

// The same seed always gives the same value, and seed 0 gives 0. The shifts work on unsigned bits
// so that the right shift brings in zeros; a negative result is then mirrored to positive.
double MyFuncs::getSeedRandom(std::int32_t seed)
{
    static const double q = 1.0 / 2147483647.0;
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    s ^= s << 21;
    s ^= s >> 3;
    s ^= s << 4;
    auto v = static_cast<std::int32_t>(s);
    if (v > 0)
        return v * q;
    if (v == 0)
        return 0.0; // not the -0 that 0 * -q would give
    return v * (-q);
}

double MyFuncs::getSeedRandom(double seed) { return getSeedRandom(toInt32(seed)); }

// Scales the fraction to as many digits as range has before taking the remainder. Seed 1 gives
// about 0.0187; for range 50 that is times 100, floored to 1, so the result is 1.
std::uint32_t MyFuncs::getSeedRandomUint(std::int32_t seed, std::uint32_t range)
{
    if (range == 0)
        return 0;
    std::uint32_t d = getDigitLength(range);
    double p = 1;
    for (std::uint32_t i = 0; i < d; ++i)
        p *= 10;
    double v = std::floor(getSeedRandom(seed) * p);
    return toUint32(std::fmod(v, static_cast<double>(range)));
}

std::uint32_t MyFuncs::getSeedRandomUint(double seed, double range)
{
    return getSeedRandomUint(toInt32(seed), toUint32(range));
}

// Below 0 darkens and above 0 mixes in white: -0.2 scales the colours by 0.8, while 0.5 halves
// them and adds 127.5. Alpha keeps its default, so callers must carry over their own.
rt::ColorTransform MyFuncs::getLightness(double l)
{
    rt::ColorTransform ct;
    if (l < 0) {
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 + l;
    } else {
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - l;
        ct.redOffset = ct.greenOffset = ct.blueOffset = 255 * l;
    }
    return ct;
}

void MyFuncs::childStart(rt::DisplayObject& clip)
{
    visitClips(clip, [](rt::DisplayObject& c) {
        if (ClipControl::gotoAndPlay)
            ClipControl::gotoAndPlay(c, 2);
    });
}

void MyFuncs::childStop(rt::DisplayObject& clip)
{
    visitClips(clip, [](rt::DisplayObject& c) {
        if (ClipControl::stop)
            ClipControl::stop(c);
    });
}

// x and y name the point of the clip that lands in the bitmap's top left corner, in unscaled
// units, and the size is multiplied by scale. Sizes below one pixel are raised to 1.
std::shared_ptr<rt::BitmapData> MyFuncs::movieClipToBitmapData(const rt::DisplayObject& clip, double x, double y,
                                                               double width, double height, double scale,
                                                               bool transparent)
{
    int w = toInt32(width * scale);
    int h = toInt32(height * scale);
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    auto bd = std::make_shared<rt::BitmapData>(w, h, transparent, transparent ? 0x00FFFFFFu : 0xFF000000u);
    rt::Matrix m = rt::Matrix::scaling(scale, scale).after(rt::Matrix::translation(-x, -y));
    bd->draw(clip, m, nullptr, nullptr, true);
    return bd;
}

// Blank text counts as 0, and text that is not a number to its very end is NaN: " 12 " gives 12,
// "12px" gives NaN.
double MyFuncs::textToNumber(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    if (b == e)
        return 0;
    std::string t = s.substr(b, e - b);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size())
        return std::numeric_limits<double>::quiet_NaN();
    return v;
}
