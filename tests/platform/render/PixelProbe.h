#pragma once
#include "platform/BitmapData.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace rt::test {

inline int alphaOf(uint32_t argb) { return int(argb >> 24); }
inline int redOf(uint32_t argb) { return int((argb >> 16) & 0xff); }
inline int greenOf(uint32_t argb) { return int((argb >> 8) & 0xff); }
inline int blueOf(uint32_t argb) { return int(argb & 0xff); }

// True when every channel of `got` is within `tol` of `want` (both straight ARGB).
inline bool near(uint32_t got, uint32_t want, int tol = 3)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)) > tol)
            return false;
    return true;
}

inline std::string hex(uint32_t argb)
{
    char b[16];
    std::snprintf(b, sizeof b, "%08X", argb);
    return b;
}

// Pixels in the rectangle whose alpha is above `minAlpha` and that `pred` accepts.
template <class Pred>
int countPixels(const BitmapData& bd, int x0, int y0, int x1, int y1, Pred pred, int minAlpha = 0)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = bd.getPixel32(x, y);
            if (alphaOf(p) > minAlpha && pred(p))
                ++n;
        }
    return n;
}

inline int inkPixels(const BitmapData& bd)
{
    return countPixels(bd, 0, 0, bd.width(), bd.height(), [](uint32_t) { return true; });
}

// The widest gap on any channel of any pixel between two pictures of one size.
inline int worstChannelGap(const BitmapData& a, const BitmapData& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            uint32_t p = a.pixels()[y * a.width() + x], q = b.pixels()[y * b.width() + x];
            for (int s = 0; s < 32; s += 8)
                worst = std::max(worst, std::abs(int((p >> s) & 0xff) - int((q >> s) & 0xff)));
        }
    return worst;
}

// The mean gap per channel over the pixels where either picture shows something of its own.
inline double meanChannelGap(const BitmapData& a, const BitmapData& b)
{
    uint32_t ground = a.getPixel32(0, 0);
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
            if (p == ground && q == ground)
                continue;
            ++n;
            for (int s = 0; s < 32; s += 8)
                sum += std::abs(int((p >> s) & 0xff) - int((q >> s) & 0xff));
        }
    return n ? sum / (4.0 * n) : 0;
}

// Masks `holder` with a shape over the whole target, so its subtree is drawn through cairo's own
// path (inside a masked layer) instead of the painter's direct blits.
inline void throughCairo(Sprite& root, Sprite& holder, double w, double h)
{
    auto& all = root.addChild(std::make_unique<Shape>());
    all.graphics.beginFill(0);
    all.graphics.drawRect(0, 0, w, h);
    holder.setMask(&all);
}

} // namespace rt::test
