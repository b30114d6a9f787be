/*
 * Checks how ScreenCapture answers requests for a part of the stage, and how
 * BitmapData::copyPixels clips. A request is queued with a region, a callback and an owner, and
 * running a stage frame answers it. With a presenter, the presenter hands its finished picture and
 * the matrix it drew with to drawn(), and the copy is taken from there; without one, the stage is
 * drawn for the request. The queue belongs to a single shared instance, so the fixture empties it
 * after each test.
 */
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/ScreenCapture.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rt;

namespace {

// Gives each test a stage with a red box covering x 50 to 150 and y 40 to 140. The requests for
// {40, 30, 60, 60} therefore start 10 units left of and above the box, and show both ground and
// box.
struct Capture : ::testing::Test {
    void SetUp() override
    {
        auto box = std::make_unique<Sprite>();
        box->graphics.beginFill(0xFF0000);
        box->graphics.drawRect(0, 0, 100, 100);
        box->graphics.endFill();
        box->x = 50;
        box->y = 40;
        stage.addChild(std::move(box));
    }
    // The callbacks capture locals of the test by reference, so a request left in the shared
    // instance must not outlive it.
    void TearDown() override { ScreenCapture::instance().clear(); }
    Stage stage;
    LifeGuard owner;
};

TEST_F(Capture, ARequestIsAnsweredAfterTheFramesDrawingFromThePresentersPicture)
{
    Renderer renderer;
    int drawings = 0;
    BitmapData screen(640, 1120, false, 0xFF000000);
    stage.presenter = [&](Stage& s) {
        ++drawings;
        Renderer::clear(screen, 0xFF000000);
        renderer.render(s, screen);
        // A mark the stage does not have: the copy comes from this picture, not a new drawing.
        screen.setPixel32(60, 50, 0xFF00FF00);
        ScreenCapture::instance().drawn(screen, {});
    };
    std::shared_ptr<BitmapData> shot;
    ScreenCapture::instance().request({40, 30, 60, 60}, [&](std::shared_ptr<BitmapData> b) { shot = b; }, owner);
    // The request itself does not call back; the answer comes with the frame.
    EXPECT_EQ(shot, nullptr);
    stage.runFrame();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(shot->width(), 60);
    EXPECT_EQ(shot->height(), 60);
    // Shot pixels count from the region's corner at (40, 30). So (5, 5) is stage (45, 35), outside
    // the box, (15, 15) is (55, 45), inside it, and (20, 20) is (60, 50), where the presenter put
    // its green mark.
    EXPECT_EQ(shot->getPixel32(5, 5), 0xFF000000u) << "outside the box: opaque black";
    EXPECT_EQ(shot->getPixel32(15, 15), 0xFFFF0000u);
    EXPECT_EQ(shot->getPixel32(20, 20), 0xFF00FF00u);
    EXPECT_EQ(ScreenCapture::instance().pending(), 0u);
}

TEST_F(Capture, APresenterDrawingAtAnotherScaleIsDrawnBackIntoStageUnits)
{
    Renderer renderer;
    BitmapData screen(1280, 2240, false, 0xFF000000);
    // The screen is twice the stage's size, so the region covers 120 x 120 screen pixels and must
    // come back as 60 x 60. Shot pixel (30, 30) is stage (70, 60), inside the box, and (2, 2) is
    // (42, 32), outside.
    Matrix twice = Matrix::scaling(2, 2);
    stage.presenter = [&](Stage& s) {
        renderer.render(s, screen, twice);
        ScreenCapture::instance().drawn(screen, twice);
    };
    std::shared_ptr<BitmapData> shot;
    ScreenCapture::instance().request({40, 30, 60, 60}, [&](std::shared_ptr<BitmapData> b) { shot = b; }, owner);
    stage.runFrame();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 60);
    EXPECT_EQ(shot->getPixel32(30, 30), 0xFFFF0000u);
    EXPECT_EQ(shot->getPixel32(2, 2), 0xFF000000u);
}

TEST_F(Capture, WithoutAPresenterTheStageIsDrawnForTheRequestAndAGoneOwnerGetsNothing)
{
    std::shared_ptr<BitmapData> shot;
    ScreenCapture::instance().request({40, 30, 60, 60}, [&](std::shared_ptr<BitmapData> b) { shot = b; }, owner);
    int late = 0;
    {
        // This owner dies at the closing brace, while its request is still waiting, so the
        // callback must not run.
        LifeGuard gone;
        ScreenCapture::instance().request({0, 0, 10, 10}, [&](std::shared_ptr<BitmapData>) { ++late; }, gone);
    }
    stage.runFrame();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPixel32(30, 30), 0xFFFF0000u);
    EXPECT_EQ(late, 0);
    // A request made while answering waits for the next frame.
    int again = 0;
    ScreenCapture::instance().request({0, 0, 10, 10}, [&](std::shared_ptr<BitmapData>) {
        ++again;
        ScreenCapture::instance().request({0, 0, 10, 10}, [&](std::shared_ptr<BitmapData>) { ++again; }, owner);
    }, owner);
    stage.runFrame();
    EXPECT_EQ(again, 1);
    stage.runFrame();
    EXPECT_EQ(again, 2);
}

TEST(CopyPixels, CopiesTheRegionClippedToBothPictures)
{
    BitmapData src(8, 8, false, 0xFF000000);
    // Each source pixel holds its own position as y * 16 + x, so a copied value tells where it
    // came from: (2, 3) holds 50.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            src.setPixel32(x, y, 0xFF000000u | uint32_t(y * 16 + x));
    struct Case {
        Rectangle from;
        Point to;
        int x, y;        // a destination pixel
        uint32_t expect; // what it holds (0xFFFFFFFF: untouched)
    };
    const Case cases[] = {
        {{2, 3, 4, 4}, {0, 0}, 0, 0, 0xFF000000u | (3 * 16 + 2)},
        {{2, 3, 4, 4}, {0, 0}, 3, 3, 0xFF000000u | (6 * 16 + 5)},
        {{2, 3, 4, 4}, {0, 0}, 4, 4, 0xFFFFFFFFu},
        {{0, 0, 8, 8}, {-2, -3}, 0, 0, 0xFF000000u | (3 * 16 + 2)},
        {{0, 0, 8, 8}, {3, 4}, 4, 4, 0xFF000000u | (0 * 16 + 1)},
        {{0, 0, 8, 8}, {3, 4}, 2, 4, 0xFFFFFFFFu},
        {{6, 6, 5, 5}, {0, 0}, 1, 1, 0xFF000000u | (7 * 16 + 7)},
        {{6, 6, 5, 5}, {0, 0}, 2, 2, 0xFFFFFFFFu},
        {{0, 0, 8, 8}, {10, 10}, 5, 5, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        // The white ground is a value no source pixel has, so it marks what the copy left alone.
        // Copying to (-2, -3) puts source (2, 3) at (0, 0), and a region of 5 x 5 from (6, 6) has
        // just 2 x 2 pixels inside the source.
        BitmapData dst(6, 6, false, 0xFFFFFFFF);
        dst.copyPixels(src, c.from, c.to);
        EXPECT_EQ(dst.getPixel32(c.x, c.y), c.expect) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

} // namespace
