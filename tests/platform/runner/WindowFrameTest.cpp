/*
 * Draws a stage and an overlay view through WindowFrame at several window sizes and reads single
 * pixels back. The sample points are in stage units and go through StageFit's matrix, so the same
 * points serve at each size. The fixture installs a virtual clock and the android profile, which
 * the banner's native coordinates depend on, and puts both back afterwards.
 */
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/overlay/NativeOverlay.h"
#include "platform/sdl/StageFit.h"
#include "platform/sdl/WindowFrame.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

struct WindowFrameTest : ::testing::Test {
    VirtualClock clock;
    std::unique_ptr<Stage> stage;

    void SetUp() override
    {
        setClock(&clock);
        DeviceProfile::setCurrent(*DeviceProfile::named("android")); // 1080 x 2400
        stage = std::make_unique<Stage>();
    }
    void TearDown() override
    {
        // The stage goes first, while the clock and the device it was made under are still set.
        // The clock is a member of the fixture, so it must be unhooked before the fixture dies.
        stage.reset();
        DeviceProfile::setCurrent(DeviceProfile::defaultProfile());
        setClock(nullptr);
    }
    void fill(uint32_t rgb, const Rectangle& r)
    {
        // Later shapes lie over earlier ones, so the order of the calls matters.
        auto& s = stage->addChild(std::make_unique<Shape>());
        s.graphics.beginFill(rgb);
        s.graphics.drawRect(r.x, r.y, r.width, r.height);
    }
};

// The stage fitted to the window and the overlay's views over it, mapped through the same fit, at
// the stage's own size, smaller, larger, and wider than the stage.
TEST_F(WindowFrameTest, TheStageAndTheOverlayShareTheWindowsFitAtEverySize)
{
    fill(0xFF0000, {0, 0, 640, 1120});
    fill(0x0000FF, {600, 0, 40, 40});
    // Native (440, 1100) to (640, 1300): stage (260.7, 500.7) to (379.3, 619.3).
    OverlayView banner;
    // On this device the stage is scaled by 1.6875 and starts 255 pixels down, so y = 1100 becomes
    // (1100 - 255) / 1.6875 = 500.7.
    banner.setFrame({440, 1100, 200, 200});
    banner.graphics.beginFill(0x00FF00);
    banner.graphics.drawRect(0, 0, 200, 200);
    struct Case {
        int w, h;
        Point bar; // a window pixel that nothing covers
    };
    // A bar of -1,-1 means the stage fills the window. At 414 x 921 the scale is 414 / 640, so the
    // stage is about 724 high and leaves some 98 pixels above it, where 207,40 lies.
    const Case cases[] = {{640, 1120, {-1, -1}}, {414, 921, {207, 40}}, {1280, 2240, {-1, -1}}, {1000, 1120, {90, 560}}};
    // One frame object serves all the sizes, so it must also cope with the window changing between
    // draws.
    WindowFrame frame;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        for (int i = 0; i < 3; ++i) { // the later frames come from the renderer's caches
            const BitmapData* pic = frame.draw(*stage, c.w, c.h);
            ASSERT_TRUE(pic);
            ASSERT_EQ(pic->width(), c.w);
            ASSERT_EQ(pic->height(), c.h);
            Matrix fit = StageFit::forTarget(c.w, c.h).matrix();
            auto at = [&](double sx, double sy) {
                Point p = fit.apply({sx, sy});
                return pic->getPixel32(int(p.x), int(p.y)) & 0xFFFFFF;
            };
            EXPECT_EQ(at(100, 100), 0xFF0000u) << i;
            EXPECT_EQ(at(620, 20), 0x0000FFu) << i;
            EXPECT_EQ(at(320, 560), 0x00FF00u) << i;
            // This point and the next lie just outside the banner, left of 260.7 and above 500.7,
            // so a banner that is shifted or too large would cover them.
            EXPECT_EQ(at(250, 560), 0xFF0000u) << i;
            EXPECT_EQ(at(320, 490), 0xFF0000u) << i;
            if (c.bar.x >= 0)
                EXPECT_EQ(pic->getPixel32(int(c.bar.x), int(c.bar.y)) & 0xFFFFFF, 0u) << i;
        }
    }
    // A window without width gives no picture.
    EXPECT_EQ(frame.draw(*stage, 0, 300), nullptr);
}

} // namespace
