#include "platform/sdl/StageFit.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(StageFit, TheStageFitsByItsAspectWithBarsOnTheLongerSide)
{
    struct Case {
        int w, h;
        double scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {640, 1120, 1, 0, 0},        // the stage itself
        {320, 560, 0.5, 0, 0},       // same proportions, smaller
        {1000, 1120, 1, 180, 0},     // wider: bars left and right
        {640, 1400, 1, 0, 140},      // taller: bars top and bottom
        {437, 972, 437 / 640.0, 0, 103},
        {1920, 1080, 1080 / 1120.0, 651, 0},
        {641, 1120, 1, 0, 0},        // half a pixel of bar rounds down to whole pixels
    };
    for (const auto& c : cases) {
        StageFit f = StageFit::forTarget(c.w, c.h);
        EXPECT_DOUBLE_EQ(f.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(f.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_EQ(f.offsetY, c.offsetY) << c.w << "x" << c.h;
        // The stage never spills out of the picture.
        Rectangle r = f.stageRect();
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.right(), c.w + 1e-9);
        EXPECT_LE(r.bottom(), c.h + 1e-9);
    }
}

TEST(StageFit, PointerPositionsGoBackToStageUnits)
{
    StageFit f = StageFit::forTarget(1000, 1120);
    Point p = f.toStage(180, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    p = f.toStage(100, 560); // in the left bar
    EXPECT_EQ(p.x, -80);
    StageFit half = StageFit::forTarget(320, 700);
    p = half.toStage(160, 70 + 280);
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 560);
    Point back = half.matrix().apply({320, 560});
    EXPECT_EQ(back.x, 160);
    EXPECT_EQ(back.y, 350);
}

TEST(StageFit, AWindowWithNoPixelsShowsNothing)
{
    EXPECT_TRUE(StageFit::forTarget(0, 500).empty());
    EXPECT_TRUE(StageFit::forTarget(500, 0).empty());
    Point p = StageFit::forTarget(0, 0).toStage(10, 10);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}
