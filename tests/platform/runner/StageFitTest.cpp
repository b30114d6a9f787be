#include "platform/DeviceProfile.h"
#include "platform/sdl/StageFit.h"

#include <gtest/gtest.h>

using namespace rt;

// A window of any shape shows the device's whole screen at the device's proportions, scaled to fit
// and centred, with bars on the two other sides; the stage sits in it as on the device.
TEST(StageFit, AWindowOfAnyShapeShowsTheDevicesWholeScreenAtItsProportions)
{
    struct Case {
        int w, h, screenW, screenH;
        double scale;
        Rectangle screen;
        double offsetX, offsetY;
    };
    const Case cases[] = {
        {640, 1120, 0, 0, 1, {0, 0, 640, 1120}, 0, 0},         // no device: the stage itself
        {1000, 1120, 0, 0, 1, {180, 0, 640, 1120}, 180, 0},    // wider: bars left and right
        {414, 921, 1080, 2400, 0.646875, {0, 0, 414, 920}, 0, 97},   // the default window
        {1000, 1000, 1080, 2400, 0.703125, {275, 0, 450, 1000}, 275, 106},
        {800, 600, 1080, 2400, 0.421875, {265, 0, 270, 600}, 265, 63},
        {300, 500, 1080, 2400, 0.3515625, {37, 0, 225, 500}, 37, 53},
        {1280, 1005, 1080, 2400, 1005 / (2400 / 1.6875), {413, 0, 453, 1005}, 413, 106}, // maximised
        {1080, 2400, 1080, 2400, 1.6875, {0, 0, 1080, 2400}, 0, 255}, // the device's own pixels
        {1280, 1024, 1080, 1920, 0.9, {352, 0, 576, 1024}, 352, 8},
        // A screen relatively wider than the stage shows more beside it: bars top and bottom.
        {414, 921, 1536, 2048, 414 / 840.0, {0, 184, 414, 552}, 49, 184},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " showing " << c.screenW << " x " << c.screenH);
        StageFit f = StageFit::forTarget(c.w, c.h, c.screenW, c.screenH);
        EXPECT_NEAR(f.scale, c.scale, 1e-12);
        EXPECT_EQ(f.screen.x, c.screen.x);
        EXPECT_EQ(f.screen.y, c.screen.y);
        EXPECT_EQ(f.screen.width, c.screen.width);
        EXPECT_EQ(f.screen.height, c.screen.height);
        EXPECT_EQ(f.offsetX, c.offsetX);
        EXPECT_EQ(f.offsetY, c.offsetY);
        // The screen fills one side of the window, keeps the device's proportions to the pixel,
        // and holds the stage.
        EXPECT_TRUE(f.screen.width == c.w || f.screen.height == c.h);
        double aspect = c.screenW > 0 ? double(c.screenW) / c.screenH : 640.0 / 1120;
        EXPECT_LE(std::abs(f.screen.width - f.screen.height * aspect), 1.0);
        Rectangle stage = f.stageRect();
        EXPECT_GE(stage.x, f.screen.x);
        EXPECT_GE(stage.y, f.screen.y);
        EXPECT_LE(stage.right(), f.screen.right() + 1e-9);
        EXPECT_LE(stage.bottom(), f.screen.bottom() + 1e-9);
    }
}

TEST(StageFit, TheFitOfTheRunningDeviceFollowsItsProfile)
{
    DeviceProfile before = DeviceProfile::current();
    for (const auto& name : DeviceProfile::names()) {
        DeviceProfile::setCurrent(*DeviceProfile::named(name));
        const DeviceProfile& d = DeviceProfile::current();
        StageFit a = StageFit::forDevice(1000, 1000), b = StageFit::forTarget(1000, 1000, d.screenWidth, d.screenHeight);
        EXPECT_EQ(a.scale, b.scale) << name;
        EXPECT_EQ(a.screen.x, b.screen.x) << name;
        EXPECT_EQ(a.screen.width, b.screen.width) << name;
    }
    DeviceProfile::setCurrent(before);
}

TEST(StageFit, PointerPositionsGoBackToStageUnitsThroughTheSameFit)
{
    StageFit f = StageFit::forTarget(1000, 1000, 1080, 2400);
    Point p = f.toStage(275, 106);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // The device's top edge, above the stage.
    p = f.toStage(275 + 225, 0);
    EXPECT_EQ(p.x, 320);
    EXPECT_NEAR(p.y, -106 / 0.703125, 1e-9);
    Point back = f.matrix().apply({320, 560});
    EXPECT_EQ(back.x, 275 + 225);
    EXPECT_EQ(back.y, 106 + 560 * 0.703125);
    // A picture of the screen alone puts the same stage point at the same place less its corner.
    Point inScreen = f.screenMatrix().apply({320, 560});
    EXPECT_EQ(inScreen.x, back.x - f.screen.x);
    EXPECT_EQ(inScreen.y, back.y - f.screen.y);
}

TEST(StageFit, AWindowWithNoPixelsShowsNothing)
{
    EXPECT_TRUE(StageFit::forTarget(0, 500, 1080, 2400).empty());
    EXPECT_TRUE(StageFit::forTarget(500, 0, 1080, 2400).empty());
    Point p = StageFit::forTarget(0, 0, 1080, 2400).toStage(10, 10);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    StageFit tiny = StageFit::forTarget(1, 1, 1080, 2400);
    EXPECT_EQ(tiny.screen.width, 1);
    EXPECT_EQ(tiny.screen.height, 1);
}
