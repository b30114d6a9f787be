/*
 * Checks turnedRowWide against a scalar model that works one sample at a time. Each case turns an
 * angle and a scale into 16.16 steps, finds how many samples stay inside a random 64 x 48 picture,
 * and lets the wide form draw them over a patterned row. The test then redoes as many pixels as
 * the wide form says it did and compares the whole rows, so wrong values and stray writes both
 * show.
 */
#include "platform/render/TurnedRow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace rt::render;

namespace {
// x / 255 rounded, as the blitters reckon it.
uint32_t div255(uint32_t t)
{
    // Exact rounding without a division: t = 32640 (255 * 128) becomes 32768, then (32768 + 128)
    // >> 8 = 128.
    t += 128;
    return (t + (t >> 8)) >> 8;
}

// One sample in the blitters' own integer steps: down, then across, with 6-bit weights; faded;
// laid over d.
uint32_t sample(const uint32_t* p, int stride, uint32_t fx, uint32_t fy, uint32_t a8, uint32_t d)
{
    // The shift rounds down for falling values too: from 10 to 5 at weight 32 it is -160 >> 6 =
    // -3, giving 7.
    auto mix = [](int a, int b, int w) { return a + (((b - a) * w) >> 6); };
    int h[4];
    for (int c = 0; c < 4; ++c) {
        auto ch = [&](const uint32_t* q) { return int((*q >> (8 * c)) & 0xFF); };
        int left = mix(ch(p), ch(p + stride), int(fy)), right = mix(ch(p + 1), ch(p + stride + 1), int(fy));
        h[c] = mix(left, right, int(fx));
        if (a8 < 255)
            h[c] = int(div255(uint32_t(h[c]) * a8));
    }
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // The colours are premultiplied, so the source is added as it is and d is scaled by what
        // the faded alpha leaves. The cap keeps a sum above 255 out of the next channel.
        uint32_t v = uint32_t(h[c]) + div255(((d >> (8 * c)) & 0xFF) * (255 - uint32_t(h[3])));
        out |= std::min<uint32_t>(255, v) << (8 * c);
    }
    return out;
}
} // namespace

// The wide form gives the pixels the blitter's own steps give, sample for sample.
TEST(TurnedRow, EverySampleIsTheBlittersOwn)
{
    struct Case {
        double angle, scale;
        uint32_t a8;
    };
    const Case cases[] = {{0.3, 1, 255}, {2.1, 0.7, 255}, {-1.2, 3.5, 128}, {3.0, 9.0, 10}, {0.01, 1.3, 254}, {1.57, 2, 1}};
    const int W = 64, H = 48;
    std::mt19937 random(7);
    std::vector<uint32_t> src(size_t(W) * H);
    for (uint32_t& p : src) {
        // About a quarter of the pixels are fully clear, and no colour exceeds its alpha.
        uint32_t a = random() % 4 == 0 ? 0 : random() % 256;
        p = a << 24 | (a * (random() % 256) / 255) << 16 | (a * (random() % 256) / 255) << 8 | a * (random() % 256) / 255;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.scale << " " << c.a8);
        // Steps along the row in 16.16, from a start well inside the picture.
        int32_t du = int32_t(std::lround(std::cos(c.angle) / c.scale * 65536));
        int32_t dv = int32_t(std::lround(std::sin(c.angle) / c.scale * 65536));
        int32_t u = 31 << 16 | 0x3A17, v = 23 << 16 | 0xC0DE;
        int n = 0;
        // A sample also reads the next column and row, so n stops before either leaves the
        // picture. At angle 0.3 and scale 1 that gives 34 samples.
        while (n < 40) {
            int32_t ue = u + n * du, ve = v + n * dv;
            if (ue < 0 || ve < 0 || (ue >> 16) + 1 >= W || (ve >> 16) + 1 >= H)
                break;
            ++n;
        }
        // The three spare pixels past n must come back unchanged, as must those between done and
        // n.
        std::vector<uint32_t> row(size_t(n) + 3, 0x80406080u), want = row;
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = want[i] = 0xFF000000u | uint32_t(i * 2654435761u & 0xFFFFFF);
        int done = turnedRowWide(src.data(), W, u, v, du, dv, n, c.a8, row.data());
        EXPECT_EQ(done % 8, 0);
        EXPECT_LE(done, n);
        // With AVX2 all the whole groups of eight must be done, 32 of 34 for instance; without it
        // fewer will do.
        if (__builtin_cpu_supports("avx2")) {
            EXPECT_GE(done, n / 8 * 8);
        }
        for (int k = 0; k < done; ++k) {
            int32_t uk = u + k * du, vk = v + k * dv;
            want[size_t(k)] = sample(src.data() + (vk >> 16) * W + (uk >> 16), W, uint32_t(uk >> 10) & 63,
                                     uint32_t(vk >> 10) & 63, c.a8, want[size_t(k)]);
        }
        EXPECT_EQ(row, want);
    }
}
