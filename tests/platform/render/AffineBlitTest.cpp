#include "platform/render/AffineBlit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace rt;
using namespace rt::render;

namespace {

// A premultiplied picture with ink up to its edges: an opaque body, a see-through band and a
// few clear pixels, so that every kind of sample meets the picture's border.
std::vector<uint32_t> testPicture(int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = 0xFF000000u | uint32_t((x * 37) & 0xff) << 16 | uint32_t((y * 53) & 0xff) << 8 | 0x40u;
            if ((x + y) % 7 == 0)
                p = 0x80402010u; // half see-through, premultiplied
            if (x == w / 2 && y == h / 2)
                p = 0;
            px[size_t(y) * size_t(w) + size_t(x)] = p;
        }
    return px;
}

// The same drawing done the slow, plain way: each target pixel centre mapped back into the
// picture, a bilinear sample of it with clear pixels all around, then source over.
void referenceBlit(std::vector<uint32_t>& dst, int dw, int dh, const std::vector<uint32_t>& src, int sw, int sh,
                   const Matrix& m, double alpha)
{
    Matrix inv = m.inverted();
    auto at = [&](int x, int y, int shift) -> double {
        if (x < 0 || y < 0 || x >= sw || y >= sh)
            return 0;
        return double((src[size_t(y) * size_t(sw) + size_t(x)] >> shift) & 0xff);
    };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            Point p = inv.apply({x + 0.5, y + 0.5});
            double u = p.x - 0.5, v = p.y - 0.5;
            int ix = int(std::floor(u)), iy = int(std::floor(v));
            double fx = u - ix, fy = v - iy;
            double s[4];
            for (int c = 0; c < 4; ++c) {
                int shift = c * 8;
                double top = at(ix, iy, shift) * (1 - fx) + at(ix + 1, iy, shift) * fx;
                double bottom = at(ix, iy + 1, shift) * (1 - fx) + at(ix + 1, iy + 1, shift) * fx;
                s[c] = (top * (1 - fy) + bottom * fy) * alpha;
            }
            uint32_t& d = dst[size_t(y) * size_t(dw) + size_t(x)];
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                double dc = double((d >> (c * 8)) & 0xff);
                out |= uint32_t(std::clamp(std::lround(s[c] + dc * (1 - s[3] / 255)), 0L, 255L)) << (c * 8);
            }
            d = out;
        }
}

// The same with its outermost rows and columns clear, as pictures of drawings are made.
std::vector<uint32_t> framedPicture(int w, int h)
{
    std::vector<uint32_t> px = testPicture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                px[size_t(y) * size_t(w) + size_t(x)] = 0;
    return px;
}

// A ring with a clear middle and clear corners, as the lane's belt and fire are: a turned walk
// over it skips the clear tiles it reads.
std::vector<uint32_t> ringPicture(int side)
{
    std::vector<uint32_t> px(size_t(side) * size_t(side), 0);
    double c = side / 2.0, outer = side / 2.0 - 1, inner = side / 4.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double r = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (r < inner || r > outer)
                continue;
            px[size_t(y) * size_t(side) + size_t(x)] =
                (x + y) % 5 == 0 ? 0x8C8C3A5Au : 0xFF000000u | uint32_t((x * 29) & 0xff) << 16 | uint32_t(y & 0xff);
        }
    return px;
}

int worstGap(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
    return worst;
}

Matrix turned(double degrees, double scale, double tx, double ty)
{
    double r = degrees * M_PI / 180, c = std::cos(r) * scale, s = std::sin(r) * scale;
    return {c, s, -s, c, tx, ty};
}

struct BlitCase {
    std::string name;
    int w, h;
    Matrix m;
    double alpha;
    bool framed = false;
    bool ring = false;
};

} // namespace

// Smoothed blits of every shape a moving piece takes (a grain, a thin slat, a picture grown or
// shrunk, faded, half off the target) agree with a plain bilinear drawing to within the
// sampler's 64th-of-a-pixel weights, right up to the picture's edges.
TEST(AffineBlit, SmoothedBlitsMatchAPlainBilinearDrawing)
{
    const std::vector<BlitCase> cases = {
        {"grain", 20, 16, turned(33, 1, 40.3, 12.7), 1},
        {"thin slat", 96, 8, turned(101, 1, 70.6, 8.2), 1},
        {"upright at a fraction", 30, 20, turned(0, 1, 10.25, 20.5), 1},
        {"grown and turned", 40, 30, turned(-47, 1.7, 30.5, 60.1), 1},
        {"shrunk", 64, 64, turned(12, 0.6, 20.9, 20.4), 1},
        {"faded", 24, 24, turned(71, 1, 50.5, 40.5), 0.5},
        {"half off the target", 50, 40, turned(20, 1, -25.3, -10.6), 1},
        {"past the far corner", 50, 40, turned(-15, 1.2, 100.4, 90.2), 1},
        // Scaled only, which reads each row's two source rows once for all its samples.
        {"only grown, fading", 41, 29, turned(0, 1.37, 20.3, 30.6), 0.7},
        {"only shrunk", 63, 64, turned(0, 0.55, 30.8, 12.1), 1},
        {"stretched one way", 33, 21, Matrix{1.6, 0, 0, 0.9, 3.4, 70.2}, 1},
        {"only grown, half off", 50, 40, turned(0, 1.5, -30.6, 80.3), 1},
        // Framed by clear pixels, read in place rather than copied.
        {"framed, turned", 60, 44, turned(38, 1, 60.3, 10.4), 1, true},
        {"framed, turned past the corner", 60, 44, turned(-62, 1.1, 110.6, 100.2), 0.8, true},
        {"framed, only grown", 41, 29, turned(0, 1.37, 20.3, 30.6), 1, true},
        {"framed, a thin slat", 96, 4, turned(101, 1, 70.6, 8.2), 1, true},
        // A ring over most of the target, its clear middle and corners skipped tile by tile.
        {"a ring, turned", 100, 100, turned(29, 1, 70.3, -20.6), 1, false, true},
        {"a ring, turned, faded and half off", 100, 100, turned(-113, 1.08, 60.7, 150.2), 0.55, false, true},
        {"a ring, grown and turned", 40, 40, turned(67, 2.6, 75.2, -15.4), 1, false, true},
    };
    const int dw = 128, dh = 112;
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> src = c.ring ? ringPicture(c.w) : c.framed ? framedPicture(c.w, c.h) : testPicture(c.w, c.h);
        std::vector<uint32_t> got(size_t(dw) * size_t(dh), 0xFF203040u), want = got;
        blitAffine({got.data(), dw, dh}, {0, 0, double(dw), double(dh)}, {src.data(), c.w, c.h, c.w}, c.m, c.alpha,
                   true);
        referenceBlit(want, dw, dh, src, c.w, c.h, c.m, c.alpha);
        EXPECT_LE(worstGap(got, want), 6);
    }
}

// A frame painted again only where it changed relies on this: the part of a blit inside any
// clip is exactly the same part of the blit done whole.
TEST(AffineBlit, ClippedPartsAreExactlyTheWholeBlitsPixels)
{
    const int dw = 96, dh = 96;
    for (const std::vector<uint32_t>& src : {testPicture(60, 44), framedPicture(60, 44)}) {
        for (Matrix m : {turned(29, 1, 48.3, 10.7), turned(-80, 1.4, 20.1, 70.9), turned(0, 0.8, 5.5, 5.25),
                         turned(0, 1.3, -7.6, 3.35)}) {
            std::vector<uint32_t> whole(size_t(dw) * size_t(dh), 0xFF102030u), parts = whole;
            blitAffine({whole.data(), dw, dh}, {0, 0, double(dw), double(dh)}, {src.data(), 60, 44, 60}, m, 1, true);
            for (Rectangle clip : {Rectangle{0, 0, 37, 51}, Rectangle{37, 0, 59, 51}, Rectangle{0, 51, 16, 45},
                                   Rectangle{16, 51, 80, 45}})
                blitAffine({parts.data(), dw, dh}, clip, {src.data(), 60, 44, 60}, m, 1, true);
            EXPECT_EQ(worstGap(whole, parts), 0);
        }
    }
}

// A large turned walk leaves out the runs of samples that read only clear tiles of the picture;
// it draws exactly what walking every sample draws (as narrow strips, too small to be tiled, do),
// at every angle a ring turns through on the lane.
TEST(AffineBlit, SkippingClearTilesDrawsWhatEverySampleDraws)
{
    const int dw = 160, dh = 160, side = 120;
    std::vector<uint32_t> ring = ringPicture(side);
    for (double degrees = 0.5; degrees < 360; degrees += 7.3) {
        SCOPED_TRACE(degrees);
        Matrix m = turned(degrees, degrees < 180 ? 1 : 1.13, 80.3, 80.6)
                       .after(Matrix::translation(-side / 2.0, -side / 2.0));
        std::vector<uint32_t> whole(size_t(dw) * size_t(dh), 0xFF102030u), strips = whole;
        blitAffine({whole.data(), dw, dh}, {0, 0, double(dw), double(dh)}, {ring.data(), side, side, side}, m, 0.8,
                   true);
        for (int y = 0; y < dh; y += 8)
            blitAffine({strips.data(), dw, dh}, {0, double(y), double(dw), 8}, {ring.data(), side, side, side}, m, 0.8,
                       true);
        EXPECT_EQ(worstGap(whole, strips), 0);
    }
}

// Pictures placed on whole pixels again and again are drawn through their runs, which carry
// their own copy of the inked pixels: exactly what blending every pixel gives, for a sparse ring
// and a dense picture, clipped, half off the target and faded.
TEST(AffineBlit, RunsDrawExactlyWhatBlendingEveryPixelDraws)
{
    auto ring = [](int w, int h) {
        std::vector<uint32_t> px(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double d = std::hypot(x - w / 2.0, y - h / 2.0);
                if (d > w * 0.3 && d < w * 0.45)
                    px[size_t(y) * size_t(w) + size_t(x)] = d < w * 0.32 ? 0x60301008u : 0xFF8B5A2Bu;
            }
        return px;
    };
    struct RunsCase {
        const char* name;
        std::vector<uint32_t> src;
        int w, h, x, y;
        Rectangle clip;
        double alpha;
    };
    const int dw = 140, dh = 120;
    const std::vector<RunsCase> cases = {
        {"ring", ring(300, 200), 300, 200, -80, -40, {0, 0, dw, dh}, 1},
        {"ring, clipped and faded", ring(300, 200), 300, 200, -20, -30, {13, 7, 61, 50}, 0.6},
        {"dense, half off", testPicture(90, 70), 90, 70, 80, 70, {0, 0, dw, dh}, 1},
        {"dense, clipped", testPicture(90, 70), 90, 70, 10, 20, {30, 0, 40, 200}, 1},
    };
    for (const RunsCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> runsDrawn(size_t(dw) * size_t(dh), 0xFF203040u), plain = runsDrawn;
        ConstPixelView src{c.src.data(), c.w, c.h, c.w};
        // The runs stand on their own: the picture they came from may be gone.
        std::vector<uint32_t> passing = c.src;
        PixelRuns runs = findRuns({passing.data(), c.w, c.h, c.w});
        std::fill(passing.begin(), passing.end(), 0xFFFFFFFFu);
        blitRuns({runsDrawn.data(), dw, dh}, c.clip, runs, c.x, c.y, c.alpha);
        blitPlaced({plain.data(), dw, dh}, c.clip, src, c.x, c.y, c.alpha);
        EXPECT_EQ(worstGap(runsDrawn, plain), 0);
        EXPECT_NE(runsDrawn, std::vector<uint32_t>(runsDrawn.size(), 0xFF203040u));
    }
}
