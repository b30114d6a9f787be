/*
 * Applies colour transforms to straight colours and to premultiplied ARGB pixels, and packs the
 * first into the second. Multipliers and offsets work on straight channels of 0..255, so a
 * premultiplied pixel is divided by its alpha before a transform and multiplied again after it.
 */
#pragma once
#include "platform/Geom.h"

#include <algorithm>
#include <cstdint>

namespace rt::render {

struct Rgba {
    double r, g, b, a; // 0..1, straight
};

inline double clampByte(double v) { return std::clamp(v, 0.0, 255.0); }

// A straight RGB colour with an alpha of 0..1, through a colour transform.
inline Rgba transformColor(uint32_t rgb, double alpha, const ColorTransform& ct)
{
    // Alpha is clamped before it is raised to the 0..255 scale of the offsets. A red of 128 with
    // multiplier 0.5 and offset 64 gives 128, returned as about 0.502.
    return {clampByte(double((rgb >> 16) & 0xff) * ct.redMultiplier + ct.redOffset) / 255.0,
            clampByte(double((rgb >> 8) & 0xff) * ct.greenMultiplier + ct.greenOffset) / 255.0,
            clampByte(double(rgb & 0xff) * ct.blueMultiplier + ct.blueOffset) / 255.0,
            clampByte(std::clamp(alpha, 0.0, 1.0) * 255.0 * ct.alphaMultiplier + ct.alphaOffset) / 255.0};
}

// A straight colour as one premultiplied ARGB pixel.
inline uint32_t premultipliedPixel(const Rgba& c)
{
    // Rounds to the nearest byte: pure red at alpha 0.5 becomes 0x80800000.
    auto byte = [](double v) { return uint32_t(clampByte(v * 255.0) + 0.5); };
    return byte(c.a) << 24 | byte(c.r * c.a) << 16 | byte(c.g * c.a) << 8 | byte(c.b * c.a);
}

inline bool rgbIdentity(const ColorTransform& ct)
{
    return ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 && ct.redOffset == 0 &&
           ct.greenOffset == 0 && ct.blueOffset == 0;
}

// True when nothing drawn through `ct` can show.
inline bool invisibleThrough(const ColorTransform& ct) { return ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0; }

inline bool sameTransform(const ColorTransform& x, const ColorTransform& y)
{
    return x.redMultiplier == y.redMultiplier && x.greenMultiplier == y.greenMultiplier &&
           x.blueMultiplier == y.blueMultiplier && x.alphaMultiplier == y.alphaMultiplier &&
           x.redOffset == y.redOffset && x.greenOffset == y.greenOffset && x.blueOffset == y.blueOffset &&
           x.alphaOffset == y.alphaOffset;
}

// One premultiplied ARGB pixel through a colour transform, premultiplied again.
inline uint32_t transformPremultiplied(uint32_t p, const ColorTransform& ct)
{
    // 0x80400000 has alpha 128 and a straight red of 64 * 255 / 128 = 127.5; a red multiplier of 2
    // makes it 255, stored again as 128.
    double a = double(p >> 24);
    double r = 0, g = 0, b = 0;
    // A clear pixel holds no colour to recover, so it counts as black; an alpha offset can still
    // make it visible.
    if (a > 0) {
        r = double((p >> 16) & 0xff) * 255.0 / a;
        g = double((p >> 8) & 0xff) * 255.0 / a;
        b = double(p & 0xff) * 255.0 / a;
    }
    double na = clampByte(a * ct.alphaMultiplier + ct.alphaOffset);
    double nr = clampByte(r * ct.redMultiplier + ct.redOffset);
    double ng = clampByte(g * ct.greenMultiplier + ct.greenOffset);
    double nb = clampByte(b * ct.blueMultiplier + ct.blueOffset);
    auto pm = [na](double c) { return uint32_t(c * na / 255.0 + 0.5); };
    return (uint32_t(na + 0.5) << 24) | (pm(nr) << 16) | (pm(ng) << 8) | pm(nb);
}

} // namespace rt::render
