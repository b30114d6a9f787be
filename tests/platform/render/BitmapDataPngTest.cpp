/*
 * Saves pictures as PNG files, loads them again and compares the two pixel by pixel, both for a
 * small hand-made bitmap and for a rendered stage. Failed loads and saves are checked through the
 * error text, which has to contain the path concerned. The fixture gives each test a fresh
 * directory and removes it afterwards.
 */
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include "platform/render/PixelProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace rt;
using namespace rt::test;
namespace fs = std::filesystem;

namespace {
struct TempDir : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        // The random suffix keeps tests running at the same time out of each other's directories.
        dir = fs::temp_directory_path() / ("nl_png_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

void expectSamePixels(const BitmapData& a, const BitmapData& b)
{
    // The sizes are asserted first because the loop indexes both pictures by a's width and height.
    // A failed assert leaves just this helper; the calling test goes on.
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixels()[y * a.width() + x] != b.pixels()[y * b.width() + x])
                ++differ;
    // One total is reported, so a wholly different picture gives a single failure and not one for
    // each pixel.
    EXPECT_EQ(differ, 0);
}
} // namespace

using PngFiles = TempDir;

TEST_F(PngFiles, RoundTripKeepsPixelsAndTransparency)
{
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent);
        BitmapData bd(7, 5, transparent, 0x80FF0000);
        bd.setPixel32(3, 2, 0xFF00FF00);
        bd.setPixel32(6, 4, 0x000000FF);
        std::string path = (dir / "p.png").string();
        std::string err;
        ASSERT_TRUE(bd.savePNG(path, &err)) << err;
        auto back = BitmapData::loadPNG(path, &err);
        ASSERT_TRUE(back) << err;
        EXPECT_EQ(back->transparent(), transparent);
        // The comparison is with what bd holds after its own storing of the colours, not with the
        // literals above, so it also covers the half see-through fill in the bitmap made without
        // transparency.
        expectSamePixels(bd, *back);
    }
}

TEST_F(PngFiles, FailuresSayWhatAndWhere)
{
    std::string err;
    std::string missing = (dir / "none.png").string();
    EXPECT_EQ(BitmapData::loadPNG(missing, &err), nullptr);
    EXPECT_NE(err.find(missing), std::string::npos) << err;

    std::string junk = (dir / "junk.png").string();
    std::ofstream(junk) << "not a picture";
    // Emptied so that the text checked next can come from this call alone.
    err.clear();
    EXPECT_EQ(BitmapData::loadPNG(junk, &err), nullptr);
    EXPECT_NE(err.find(junk), std::string::npos) << err;

    BitmapData bd(4, 4);
    // The parent directories are never created, so the file cannot be opened for writing.
    std::string nowhere = (dir / "no" / "such" / "dir.png").string();
    err.clear();
    EXPECT_FALSE(bd.savePNG(nowhere, &err));
    EXPECT_NE(err.find(nowhere), std::string::npos) << err;
}

TEST_F(PngFiles, ScreenshotOfAStageReadsBackAsDrawn)
{
    Stage stage;
    auto& bg = stage.addChild(std::make_unique<Shape>());
    bg.graphics.beginFill(0xFFF3E0);
    bg.graphics.drawRect(0, 0, Stage::WIDTH, Stage::HEIGHT);
    auto& plate = stage.addChild(std::make_unique<Shape>());
    plate.graphics.lineStyle(6, 0x5D4037);
    plate.graphics.beginFill(0xE57373);
    plate.graphics.drawCircle(0, 0, 80);
    plate.x = 320;
    plate.y = 400;
    auto& label = stage.addChild(std::make_unique<TextField>());
    label.setFieldSize(400, 60);
    label.setText("いらっしゃいませ 12,345");
    label.x = 120;
    label.y = 700;

    BitmapData screen(640, 1120, false, 0);
    Renderer r;
    // The lambda holds screen and r by reference, so both have to be alive whenever a frame is
    // run.
    stage.presenter = [&](Stage& s) { r.render(s, screen); };
    stage.runFrame();
    std::string path = (dir / "shot.png").string();
    std::string err;
    ASSERT_TRUE(screen.savePNG(path, &err)) << err;
    auto back = BitmapData::loadPNG(path, &err);
    ASSERT_TRUE(back) << err;
    expectSamePixels(screen, *back);
    EXPECT_TRUE(near(back->getPixel32(320, 400), 0xFFE57373)) << hex(back->getPixel32(320, 400));
    EXPECT_TRUE(near(back->getPixel32(10, 10), 0xFFFFF3E0)) << hex(back->getPixel32(10, 10));
    // The box is the label's own 400 by 60 field at (120, 700). The plate's dark outline ends near
    // y = 483 (400 + 80 + half of 6), so it adds nothing to the count of dark pixels.
    EXPECT_GT(countPixels(*back, 120, 700, 520, 760, [](uint32_t p) { return redOf(p) < 100; }), 200);
}
