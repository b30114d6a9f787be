/*
 * Checks Main on its own, without a stage or services: which instance is handed out, its defaults,
 * the edge offsets, the game clock and the platform code.
 */
#include "platform/Clock.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

TEST(Main, TheFirstInstanceIsTheOneHandedOut)
{
    Main a;
    {
        Main b;
        // The later instance does not replace the first, and its destruction below does not clear
        // the pointer.
        EXPECT_EQ(Main::getInstance(), &a);
    }
    EXPECT_EQ(Main::getInstance(), &a);
    EXPECT_EQ(Main::appName, "Nabelune");
    EXPECT_EQ(Main::DEFALT_FPS, 24);
    EXPECT_EQ(a.fps, 24);
    EXPECT_EQ(a.osType(), Main::OS_TYPE_OTHER);
    EXPECT_EQ(a.so, nullptr);
}

TEST(Main, EdgeOffsetsAreTruncatedAndHeld)
{
    // A width of 641 gives (640 - 641) / 2 = -0.5, which truncates towards zero to 0; rounding
    // down would give -1.
    struct Case {
        int w, h, stdX, stdY;
    } cases[] = {{640, 1120, 0, 0}, {840, 1120, -100, 0}, {1000, 1120, -120, 0},
                 {641, 1121, 0, 0}, {640, 1270, 0, -75}, {640, 1200, 0, -40}};
    for (const auto& c : cases) {
        Main m;
        m.displayWidth = c.w;
        m.displayHeight = c.h;
        m.computeEdgeOffsets();
        EXPECT_EQ(m.stdX, c.stdX) << c.w;
        EXPECT_EQ(m.stdY, c.stdY) << c.h;
    }
}

TEST(Main, GameClockFollowsTheMonotonicTimerNotTheDeviceClock)
{
    rt::VirtualClock clock(1'800'000'000'000.0);
    clock.advance(2500);
    rt::setClock(&clock);
    Main m;
    EXPECT_EQ(m.activateTime(), 1'800'000'000'000.0);
    // Game time is the activate time plus the timer, including the 2500 ms that had run before m
    // was built.
    EXPECT_EQ(m.getGameTime(), 1'800'000'002'500.0);
    clock.advance(1000);
    // Moving the device clock back to almost zero must not matter: the next reading is just 1000
    // ms higher.
    clock.setEpoch(5.0);
    EXPECT_EQ(m.getGameTime(), 1'800'000'003'500.0);
    EXPECT_EQ(Main::gameTime(), m.getGameTime());
    rt::setClock(nullptr);
}

TEST(Main, PlatformCodeFromTheMakerText)
{
    Main m;
    m.setOsTypeFromManufacturer("Linux x86_64");
    EXPECT_EQ(m.osType(), Main::OS_TYPE_OTHER);
    // The text contains both words, and Android wins over the plain Linux result above.
    m.setOsTypeFromManufacturer("Android Linux");
    EXPECT_EQ(m.osType(), Main::OS_TYPE_ANDROID);
    m.setOsTypeFromManufacturer("iOS 17.2");
    EXPECT_EQ(m.osType(), Main::OS_TYPE_IOS);
}
