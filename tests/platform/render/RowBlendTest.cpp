/*
 * Feeds the same random rows to blendRowNarrow and blendRowWide and demands identical pixels from
 * both. The rows vary in length, in fade and in their mix of clear, opaque and partly clear
 * pixels. Spare pixels after each row show whether a blend writes beyond its length.
 */
#include "platform/render/RowBlend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace rt::render;

// Every form of the row blend gives the same pixels, at every length and fade, and touches
// nothing past the row it is given.
TEST(RowBlend, EveryFormGivesTheSamePixels)
{
    // blendRowWide can be null, so it has to be tested before the first call.
    if (!blendRowWide)
        GTEST_SKIP() << "this processor has only the narrow form";
    // The fixed seed makes a failing row come back the same on the next run.
    std::mt19937 rng(7);
    auto pixel = [&](int kind) -> uint32_t {
        uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        // Pixels are premultiplied, so a colour channel is drawn from 0 to its alpha; at alpha 0
        // it is 0.
        auto c = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
        return a << 24 | c() << 16 | c() << 8 | c();
    };
    for (uint32_t a8 : {255u, 200u, 128u, 1u}) {
        for (int n = 0; n <= 40; ++n) {
            for (int pattern = 0; pattern < 4; ++pattern) {
                // Clear, opaque, mixed and mottled stretches.
                std::vector<uint32_t> from(size_t(n) + 8);
                for (size_t i = 0; i < from.size(); ++i)
                    from[i] = pixel(pattern < 3 ? pattern : int(rng() % 3));
                std::vector<uint32_t> ground(size_t(n) + 8);
                for (uint32_t& p : ground)
                    p = pixel(int(rng() % 3));
                std::vector<uint32_t> narrow = ground, wide = ground;
                blendRowNarrow(from.data(), narrow.data(), n, a8);
                blendRowWide(from.data(), wide.data(), n, a8);
                EXPECT_EQ(narrow, wide) << "a8 " << a8 << " n " << n << " pattern " << pattern;
                // Comparing the two results does not show a write that both make past the row, so
                // the eight spare pixels are held against the untouched ground.
                for (size_t i = size_t(n); i < ground.size(); ++i)
                    EXPECT_EQ(wide[i], ground[i]) << "past the row at " << i;
            }
        }
    }
}
