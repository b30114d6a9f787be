/*
 * Checks the flight that carries a picture to a lane slot. _start takes the picture, the target
 * and an arrival callback; each play_loop then either arrives or moves the ship three tenths of
 * the remaining gap. Flight bundles the manager with a ship, a target and counters that the
 * callback fills.
 */
#include "lane/KyuinManager.h"

#include "lane/pieces/LaneRotateContainer.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The suction of a lane merge: a picture flying from (0, 0) to a slot that may move meanwhile.
struct Flight {
    // The ship is declared before km because members are built in that order and km is constructed
    // from it.
    LaneRotateContainer ship{-1};
    LaneRotateContainer target{5};
    KyuinManager km{ship};
    int arrivals = 0;
    int32_t arrivedAt = -1;

    bool start(double tx, double ty)
    {
        target.x = tx;
        target.y = ty;
        // The callback captures this, so a Flight must stay where it is while its picture flies.
        return km._start(0, 0, std::make_unique<rt::Sprite>(), &target, [this](LaneRotateContainer& t) {
            ++arrivals;
            arrivedAt = t.no();
        });
    }
    // Steps until it arrives (at most 40); the number of the step it arrived on, -1 if never.
    int flyUntilArrival(double fleePerStep = 0)
    {
        // The target moves before the manager steps, so with fleePerStep 50 the first gap is
        // already 50 wider than at the start.
        for (int step = 1; step <= 40; ++step) {
            target.x += fleePerStep;
            km.play_loop();
            if (arrivals)
                return step;
        }
        return -1;
    }
};

TEST(KyuinManager, ArrivesOnceCloserThanThirtyMovingThreeTenthsOfTheGapAStep)
{
    struct Case {
        double x, y;
        int step;
    };
    // (30, 0) is not closer than 30: the picture moves 9 first. From 100 away: 30, 51, 65.7, 75.9.
    for (Case c : {Case{29, 0, 1}, Case{30, 0, 2}, Case{21, 21, 1}, Case{22, 21, 2}, Case{0, -29.9, 1}, Case{100, 0, 5}}) {
        Flight f;
        ASSERT_TRUE(f.start(c.x, c.y));
        EXPECT_EQ(f.flyUntilArrival(), c.step) << c.x << "," << c.y;
        EXPECT_EQ(f.arrivedAt, 5);
        EXPECT_FALSE(f.km.isKyuin());
    }
    Flight f;
    f.start(100, 0);
    f.km.play_loop();
    EXPECT_DOUBLE_EQ(f.ship.x, 30);
}

TEST(KyuinManager, ASlotThatKeepsAheadIsReachedOnTheSeventeenthStep)
{
    Flight f;
    ASSERT_TRUE(f.start(100, 0));
    // The gap starts at 150 and grows towards 167, so it never drops below 30. Only a limit on the
    // number of steps can end this flight.
    EXPECT_EQ(f.flyUntilArrival(50), 17);
    EXPECT_EQ(f.arrivals, 1);
}

TEST(KyuinManager, ThePictureShowsWhileItFliesAndOneFlightAtATime)
{
    Flight f;
    EXPECT_FALSE(f.ship.visible);
    ASSERT_TRUE(f.start(200, 0));
    EXPECT_TRUE(f.ship.visible);
    EXPECT_EQ(f.ship.alpha, 1);
    EXPECT_NE(f.ship.mc(), nullptr);
    EXPECT_FALSE(f.start(50, 0)) << "a second flight while the first one runs";
    f.flyUntilArrival();
    EXPECT_FALSE(f.ship.visible);
    EXPECT_EQ(f.arrivals, 1);
    // The first flight is over by now, so these two refusals come from the null arguments and not
    // from the rule of one flight at a time.
    EXPECT_FALSE(f.km._start(0, 0, nullptr, &f.target, {})) << "nothing to fly";
    EXPECT_FALSE(f.km._start(0, 0, std::make_unique<rt::Sprite>(), nullptr, {})) << "nowhere to fly";
}

TEST(KyuinManager, ATargetThatIsGoneEndsTheFlightWithoutArriving)
{
    Flight f;
    auto gone = std::make_unique<LaneRotateContainer>(3);
    ASSERT_TRUE(f.km._start(0, 0, std::make_unique<rt::Sprite>(), gone.get(), [&](LaneRotateContainer&) { ++f.arrivals; }));
    // The target is destroyed in mid-flight, and the manager has to notice that without reading
    // through the old pointer.
    gone.reset();
    f.km.play_loop();
    EXPECT_FALSE(f.km.isKyuin());
    EXPECT_FALSE(f.ship.visible);
    EXPECT_EQ(f.arrivals, 0);
}

} // namespace
