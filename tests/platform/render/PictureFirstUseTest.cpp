/*
 * Checks the order of events for lazily drawn pictures: creation runs no drawing, the first use
 * runs it, and later reads find the finished pixels. A table pairs each use with two expected
 * pixels, one outside the drawn red square and one inside. Uses that write show that their change
 * lands after the drawing.
 */
#include "platform/BitmapData.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace rt;

// A picture drawn on first use is drawn once, by whatever first reads or changes its pixels,
// and what that use does comes on top of the drawing; one never used is never drawn.
TEST(PictureFirstUse, TheFirstUseDrawsItOnceAndActsOnTheDrawing)
{
    struct Case {
        const char* what;
        std::function<void(BitmapData&)> use;
        uint32_t at00, at55; // the pixels after the use
    };
    nltest::TempFolder dir;
    const Case cases[] = {
        {"read", [](BitmapData& b) { (void)b.getPixel32(0, 0); }, 0xFF00FF00, 0xFFFF0000},
        {"its pixels asked for", [](BitmapData& b) { (void)b.pixels(); }, 0xFF00FF00, 0xFFFF0000},
        {"filled in part", [](BitmapData& b) { b.fillRect({0, 0, 2, 2}, 0xFF0000FF); }, 0xFF0000FF, 0xFFFF0000},
        {"one pixel set", [](BitmapData& b) { b.setPixel32(5, 5, 0xFF123456); }, 0xFF00FF00, 0xFF123456},
        {"copied from", [](BitmapData& b) { BitmapData(10, 10).copyPixels(b, b.rect(), {0, 0}); }, 0xFF00FF00,
         0xFFFF0000},
        {"copied onto", [](BitmapData& b) {
             BitmapData blue(2, 2, false, 0xFF0000FF);
             b.copyPixels(blue, blue.rect(), {0, 0});
         }, 0xFF0000FF, 0xFFFF0000},
        {"cloned", [](BitmapData& b) { EXPECT_EQ(b.clone()->getPixel32(5, 5), 0xFFFF0000u); }, 0xFF00FF00, 0xFFFF0000},
        {"saved", [&](BitmapData& b) { EXPECT_TRUE(b.savePNG(dir / "p.png")); }, 0xFF00FF00, 0xFFFF0000},
        {"made a JPEG of", [](BitmapData& b) { EXPECT_FALSE(b.encodeJPEG().empty()); }, 0xFF00FF00, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counts for this case alone, and is declared before the picture because the drawing
        // callback holds a reference to it.
        int drawings = 0;
        auto pic = BitmapData::drawnOnFirstUse(10, 10, false, 0xFF00FF00, [&](BitmapData& b) {
            ++drawings;
            // Covers 4 to 6 on both axes, so (5, 5) turns red and (0, 0) keeps the green ground.
            // This write must not start the drawing again.
            b.fillRect({4, 4, 3, 3}, 0xFFFF0000);
        });
        EXPECT_EQ(pic->width(), 10);
        EXPECT_FALSE(pic->drawn());
        EXPECT_EQ(drawings, 0);
        c.use(*pic);
        EXPECT_EQ(drawings, 1);
        EXPECT_TRUE(pic->drawn());
        // These reads are uses too, so the count is checked before them and once more after.
        EXPECT_EQ(pic->getPixel32(0, 0), c.at00);
        EXPECT_EQ(pic->getPixel32(5, 5), c.at55);
        EXPECT_EQ(drawings, 1);
    }
}
