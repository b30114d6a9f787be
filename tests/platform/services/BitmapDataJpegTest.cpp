/*
 * Encodes small pictures with BitmapData::encodeJPEG and decodes the bytes with TurboJPEG to
 * compare size and colour. JPEG has no alpha, so transparent pixels are expected as blended over
 * white.
 */
#include "platform/BitmapData.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

using namespace rt;

namespace {

// Decodes JPEG bytes to RGB; empty when they are not a JPEG.
std::vector<unsigned char> decode(const std::vector<unsigned char>& jpeg, int& w, int& h)
{
    tjhandle tj = tjInitDecompress();
    int sub = 0, space = 0;
    std::vector<unsigned char> rgb;
    if (tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &space) == 0) {
        rgb.resize(std::size_t(w) * h * 3);
        // A pitch of 0 means rows packed without padding, which is why near() can index with (y *
        // w + x) * 3.
        if (tjDecompress2(tj, jpeg.data(), jpeg.size(), rgb.data(), w, 0, h, TJPF_RGB, 0) != 0)
            rgb.clear();
    }
    tjDestroy(tj);
    return rgb;
}

} // namespace

TEST(BitmapDataJpeg, TransparencyIsLaidOverWhite)
{
    // The colour edges at 16 and 24 are multiples of JPEG's 8-pixel block, so the flat areas don't
    // smear into each other.
    BitmapData pic(32, 16, true, 0x00000000);
    pic.fillRect({0, 0, 16, 16}, 0xFFD02010); // opaque red-brown
    pic.fillRect({16, 0, 8, 16}, 0x80000000); // half-transparent black
    // x 24..31 stays fully transparent
    auto jpeg = pic.encodeJPEG(100);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    int w = 0, h = 0;
    auto rgb = decode(jpeg, w, h);
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 16);
    ASSERT_FALSE(rgb.empty());
    auto near = [&](int x, int y, int r, int g, int b) {
        const unsigned char* p = &rgb[(std::size_t(y) * w + x) * 3];
        return std::abs(p[0] - r) <= 4 && std::abs(p[1] - g) <= 4 && std::abs(p[2] - b) <= 4;
    };
    EXPECT_TRUE(near(4, 8, 0xD0, 0x20, 0x10));
    // Alpha 0x80 is 128 of 255, so white shows through black as 255 - 128 = 127.
    EXPECT_TRUE(near(19, 8, 127, 127, 127));
    EXPECT_TRUE(near(28, 8, 255, 255, 255));
}

TEST(BitmapDataJpeg, QualityIsClampedAndLowerQualityIsSmaller)
{
    BitmapData pic(64, 64, false, 0xFF000000);
    // Each channel stays within a byte, the largest value being 63 * 4 = 252. The changing colours
    // give a low quality some detail to discard.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pic.setPixel32(x, y, 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x ^ y) * 4));
    auto best = pic.encodeJPEG(100);
    auto worst = pic.encodeJPEG(0);
    int w = 0, h = 0;
    EXPECT_FALSE(decode(best, w, h).empty());
    EXPECT_FALSE(decode(worst, w, h).empty());
    EXPECT_LT(worst.size(), best.size());
    // 1000 is held to 100, so the bytes are identical.
    EXPECT_EQ(pic.encodeJPEG(1000), best);
}

TEST(BitmapDataJpeg, AnEmptyPictureGivesNoBytes)
{
    BitmapData none(0, 10);
    EXPECT_TRUE(none.encodeJPEG(80).empty());
}
