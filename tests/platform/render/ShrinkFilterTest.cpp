#include "platform/render/ShrinkFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace rt::render;

namespace {
// A premultiplied picture with hard edges, a soft ramp and see-through parts.
std::vector<uint32_t> testPicture(int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = (x / 7 + y / 5) % 3 == 0 ? 255 : (x * 255 / std::max(1, w - 1));
            uint32_t r = a * uint32_t((x * 37 + y * 11) % 256) / 255, g = a * uint32_t((y * 53) % 256) / 255;
            uint32_t b = (x + y) % 9 == 0 ? a : a / 3;
            px[size_t(y) * size_t(w) + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
        }
    return px;
}

// One channel of a picture in exact arithmetic.
struct Plane {
    int w, h;
    std::vector<double> v;
    double at(int x, int y) const { return x < w && y < h ? v[size_t(y) * size_t(w) + size_t(x)] : 0; }
};

Plane channel(const std::vector<uint32_t>& src, int w, int h, int shift)
{
    Plane p{w, h, std::vector<double>(src.size())};
    for (size_t i = 0; i < src.size(); ++i)
        p.v[i] = double((src[i] >> shift) & 0xFF);
    return p;
}

// The mean of each two (or four) pixels, those past the edge clear.
Plane halved(const Plane& p, bool across, bool down)
{
    Plane out{across ? (p.w + 1) / 2 : p.w, down ? (p.h + 1) / 2 : p.h, {}};
    out.v.resize(size_t(out.w) * size_t(out.h));
    int sx = across ? 2 : 1, sy = down ? 2 : 1;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            double sum = 0;
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx)
                    sum += p.at(x * sx + dx, y * sy + dy);
            out.v[size_t(y) * size_t(out.w) + size_t(x)] = sum / (sx * sy);
        }
    return out;
}

// The mean of the part of the plane each pixel of an ow x oh result covers, the plane clear
// outside itself.
std::vector<double> box(const Plane& p, double sx, double sy, int ow, int oh)
{
    std::vector<double> out(size_t(ow) * size_t(oh));
    for (int oy = 0; oy < oh; ++oy)
        for (int ox = 0; ox < ow; ++ox) {
            double x0 = ox / sx, x1 = (ox + 1) / sx, y0 = oy / sy, y1 = (oy + 1) / sy, sum = 0;
            for (int y = int(std::floor(y0)); y < std::min(p.h, int(std::ceil(y1))); ++y)
                for (int x = int(std::floor(x0)); x < std::min(p.w, int(std::ceil(x1))); ++x)
                    sum += (std::min(x1, x + 1.0) - std::max(x0, double(x))) *
                           (std::min(y1, y + 1.0) - std::max(y0, double(y))) * p.at(x, y);
            out[size_t(oy) * size_t(ow) + size_t(ox)] = sum * sx * sy;
        }
    return out;
}

// The filter's own steps in exact arithmetic: halvings while a scale is under a half, then the
// box.
std::vector<double> steps(Plane p, double sx, double sy, int ow, int oh)
{
    while (sx < 0.5 || sy < 0.5) {
        bool across = sx < 0.5, down = sy < 0.5;
        p = halved(p, across, down);
        sx *= across ? 2 : 1;
        sy *= down ? 2 : 1;
    }
    return box(p, sx, sy, ow, oh);
}

struct Gaps {
    double worst = 0, total = 0;
    size_t n = 0;
    void add(double got, double want)
    {
        double g = std::abs(got - want);
        worst = std::max(worst, g);
        total += g;
        ++n;
    }
    double mean() const { return n ? total / double(n) : 0; }
};
} // namespace

// Each pixel of a shrunk picture is the mean of what it covers, to the rounding of its two
// passes. Past a halving, the 2:1 steps that come first blur the box's edges a little, and the
// result is that of those steps.
TEST(ShrinkFilter, EachPixelIsTheMeanOfWhatItCovers)
{
    struct Case {
        int w, h;
        double sx, sy;
        double meanFromBox; // channel gaps allowed from the exact box, in 8-bit steps
    };
    const Case cases[] = {
        {64, 48, 0.9, 0.9, 0.6},  {64, 48, 0.647, 0.647, 0.6}, {63, 47, 0.5, 0.5, 0.6}, {65, 41, 0.7, 0.55, 0.6},
        {3, 2, 0.6, 0.6, 0.6},    {64, 48, 0.3, 0.3, 12},      {97, 61, 0.13, 0.2, 12}, {40, 40, 0.25, 0.25, 12},
        {50, 30, 0.2, 0.9, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.sx << " x " << c.sy);
        std::vector<uint32_t> src = testPicture(c.w, c.h);
        ShrunkPicture s = shrinkPicture({src.data(), c.w, c.h, c.w}, c.sx, c.sy);
        ASSERT_EQ(s.width, int(std::ceil(c.w * c.sx - 1e-6)));
        ASSERT_EQ(s.height, int(std::ceil(c.h * c.sy - 1e-6)));
        Gaps fromSteps, fromBox;
        for (int shift = 0; shift < 32; shift += 8) {
            Plane p = channel(src, c.w, c.h, shift);
            std::vector<double> exact = steps(p, c.sx, c.sy, s.width, s.height);
            std::vector<double> plain = box(p, c.sx, c.sy, s.width, s.height);
            for (size_t i = 0; i < exact.size(); ++i) {
                double got = double((s.pixels[i] >> shift) & 0xFF);
                fromSteps.add(got, exact[i]);
                fromBox.add(got, plain[i]);
            }
        }
        // Each halving and each pass rounds once.
        EXPECT_LE(fromSteps.worst, 2.5);
        EXPECT_LE(fromSteps.mean(), 0.6);
        EXPECT_LE(fromBox.mean(), c.meanFromBox);
        // Premultiplied: no channel above its alpha.
        for (uint32_t p : s.pixels)
            for (int shift = 0; shift < 24; shift += 8)
                ASSERT_LE((p >> shift) & 0xFF, p >> 24);
    }
}

TEST(ShrinkFilter, APictureOfOneColourStaysThatColourInsideAndFadesOnlyAtAPartEdge)
{
    for (double k : {0.9, 0.647, 0.5, 0.37, 0.2}) {
        SCOPED_TRACE(k);
        const uint32_t colour = 0xC0602010;
        std::vector<uint32_t> src(size_t(101) * 77, colour);
        ShrunkPicture s = shrinkPicture({src.data(), 101, 77, 101}, k, k);
        for (int y = 0; y + 1 < s.height; ++y)
            for (int x = 0; x + 1 < s.width; ++x)
                ASSERT_EQ(s.pixels[size_t(y) * size_t(s.width) + size_t(x)], colour) << x << "," << y;
        // The last column covers the picture's last part only.
        double part = 101 * k - std::floor(101 * k - 1e-9);
        uint32_t edge = s.pixels[size_t(s.width) - 1] >> 24;
        EXPECT_NEAR(edge, 0xC0 * part, 0xC0 * 0.5 + 2);
    }
}
