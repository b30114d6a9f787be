#include "platform/render/StraightStroke.h"

#include "platform/render/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace rt::render {

bool straightStrokeOf(const Graphics& g, StraightStroke& out)
{
    const auto& c = g.commands();
    if (c.size() != 3 || c[0].op != Graphics::Op::LineStyle || c[1].op != Graphics::Op::MoveTo ||
        c[2].op != Graphics::Op::LineTo)
        return false;
    // A thickness below zero or no number turns the outline off.
    if (!(c[0].v[0] >= 0) || !std::isfinite(c[0].v[0]))
        return false;
    out = {c[1].v[0], c[1].v[1], c[2].v[0], c[2].v[1], c[0].v[0], c[0].color, c[0].alpha};
    return std::isfinite(out.x0) && std::isfinite(out.y0) && std::isfinite(out.x1) && std::isfinite(out.y1);
}

namespace {
// The pixel centres p with lo <= p . (nx, ny) <= hi, as a range of x on each row.
struct Slab {
    double nx, ny, lo, hi;
    // Narrows [x0, x1] to the slab on the row of centres at height y; false when it misses.
    bool narrow(double y, double& x0, double& x1) const
    {
        double a = lo - ny * y, b = hi - ny * y;
        if (nx == 0)
            return a <= 0 && 0 <= b;
        a /= nx;
        b /= nx;
        if (a > b)
            std::swap(a, b);
        x0 = std::max(x0, a);
        x1 = std::min(x1, b);
        return x0 <= x1;
    }
};
} // namespace

void paintStraightStroke(PixelView dst, const Rectangle& clip, double x0, double y0, double x1, double y1,
                         double radius, uint32_t argb)
{
    if (!(radius > 0) || argb == 0)
        return;
    double reach = radius + 0.5;
    int cx0 = std::max(0, int(std::ceil(clip.x))), cy0 = std::max(0, int(std::ceil(clip.y)));
    int cx1 = std::min(dst.width, int(std::floor(clip.right())));
    int cy1 = std::min(dst.height, int(std::floor(clip.bottom())));
    double top = std::min(y0, y1) - reach, bottom = std::max(y0, y1) + reach;
    // Bounded in floating point first: ends far past the target must not overflow an int.
    int ya = int(std::max(double(cy0), std::floor(top))), yb = int(std::min(double(cy1), std::ceil(bottom)));
    // Along the segment and across it, in pixels, both changing by a fixed step per pixel.
    double len = std::hypot(x1 - x0, y1 - y0);
    double ux = len > 0 ? (x1 - x0) / len : 1, uy = len > 0 ? (y1 - y0) / len : 0;
    bool opaque = argb >> 24 == 255;
    // The outline grown by half a pixel lies inside the rectangle of these two slabs, along the
    // segment and across it; only the round ends are cut from it pixel by pixel.
    double o0 = x0 * ux + y0 * uy, c0 = y0 * ux - x0 * uy;
    Slab lengthwise{ux, uy, o0 - reach, o0 + len + reach}, crosswise{-uy, ux, c0 - reach, c0 + reach};
    for (int y = ya; y < yb; ++y) {
        double py = y + 0.5, lo = cx0, hi = cx1;
        if (!lengthwise.narrow(py, lo, hi) || !crosswise.narrow(py, lo, hi))
            continue;
        int xa = std::max(cx0, int(std::ceil(lo - 0.5))), xb = std::min(cx1, int(std::floor(hi - 0.5)) + 1);
        uint32_t* row = dst.pixels + size_t(y) * size_t(dst.width);
        double ex = xa + 0.5 - x0, ey = py - y0;
        double along = ex * ux + ey * uy, across = ey * ux - ex * uy;
        for (int x = xa; x < xb; ++x, along += ux, across -= uy) {
            double d;
            if (along < 0) {
                double fx = x + 0.5 - x0, fy = py - y0;
                d = std::sqrt(fx * fx + fy * fy);
            } else if (along > len) {
                double fx = x + 0.5 - x1, fy = py - y1;
                d = std::sqrt(fx * fx + fy * fy);
            } else {
                d = std::abs(across);
            }
            double cover = reach - d;
            if (!(cover > 0))
                continue; // outside, or a stroke so long its distances are no numbers
            if (cover >= 1) {
                row[x] = opaque ? argb : over(argb, row[x]);
                continue;
            }
            row[x] = over(scale(argb, uint32_t(cover * 255 + 0.5)), row[x]);
        }
    }
}

} // namespace rt::render
