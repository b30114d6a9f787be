/*
 * Drives a ring of 18 sprites frame by frame and checks its angle, the slots it reports at the
 * cash-in angle, its speed levels, its statistics and its slot lookups. A play_loop call chooses
 * the step of a frame, and update then moves the sprites and reports slots through the callback.
 * Speed-level events and statistics come from the play_loop call itself, so tests of those leave
 * update out. Slot i stands at the ring angle plus 20 * i degrees.
 */
#include "lane/RotateManager.h"

#include "platform/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A started ring with its sprites and the slots reported so far. The manager works on raw pointers
// to the sprites, so rm is declared after them and is destroyed first. The callback captures this,
// so a Ring must stay where it was built.
struct Ring {
    std::vector<std::unique_ptr<rt::Sprite>> slots;
    rt::Sprite extra;
    std::unique_ptr<RotateManager> rm;
    std::vector<int32_t> reports;

    explicit Ring(bool withCallback = true)
    {
        std::vector<rt::DisplayObject*> ptrs;
        for (int i = 0; i < 18; ++i) {
            slots.push_back(std::make_unique<rt::Sprite>());
            ptrs.push_back(slots.back().get());
        }
        rm = std::make_unique<RotateManager>(ptrs, std::vector<rt::DisplayObject*>{&extra});
        if (withCallback)
            rm->registCallFunction_kankin([this](int32_t i) { reports.push_back(i); });
        rm->_start();
    }
    // One frame of a drive: how far the picture turned with the ring moved, in degrees.
    template <class Drive>
    double turnedBy(Drive drive)
    {
        double before = extra.rotation;
        drive();
        rm->update();
        // The ring angle starts again at 360, so the plain difference can be negative. From 350 to
        // 27 it is -323; adding 720 and taking the remainder gives 37.
        return std::fmod(extra.rotation - before + 720, 360);
    }
    double boostStep(int power)
    {
        return turnedBy([&] { rm->play_loop_boost(power); });
    }
    double feverStep(int power)
    {
        return turnedBy([&] { rm->play_loop_manual(power, 18); });
    }
    // Puts the ring at an angle with the constant drive and forgets what that reported.
    void turnTo(double angle)
    {
        // The constant drive takes a step, not a target, so this reaches the wanted angle only on
        // a ring still at 0.
        rm->play_loop_auto2(angle);
        rm->update();
        reports.clear();
    }
};

// Frame numbers (1-based) at which each speed-level event came.
struct EventLog {
    std::vector<std::pair<std::string, int>> events;
    int frame = 0;
    // Stamps each event with the value of frame at that moment, which is why the tests use frame
    // itself as their loop counter. The listener captures this, so the log must outlive the drives
    // it listens to.
    void listen(RotateManager& rm)
    {
        for (const std::string* t : {&RotateManager::EVENT_SPEED_LV_UP1, &RotateManager::EVENT_SPEED_LV_UP2,
                                     &RotateManager::EVENT_SPEED_LV_UP3, &RotateManager::EVENT_SPEED_LV_MAX,
                                     &RotateManager::EVENT_SPEED_LV_OVER, &RotateManager::EVENT_SPEED_LV_DOWN}) {
            std::string type = *t;
            rm.addEventListener(type, [this, type](rt::Event&) { events.emplace_back(type, frame); }, rm);
        }
    }
    int frameOf(const std::string& type, int nth = 0) const
    {
        for (const auto& [t, f] : events) {
            // nth counts from zero and goes down only on events of the wanted type, because the
            // type is tested first.
            if (t == type && nth-- == 0)
                return f;
        }
        return -1;
    }
};

TEST(RotateManagerPoints, TableFollowsTheTruncatedCircleRule)
{
    struct Case {
        int k, x, y;
    };
    // The rows fit a circle of radius 250 with point k at (k + 1) / 2 degrees and fractions cut
    // toward zero: point 0 lies at 249.99 and 2.18 and reads 249 and 2. A lap has 720 points, so
    // 1399 reads as 679.
    for (Case c : {Case{0, 249, 2}, Case{179, 0, 250}, Case{359, -250, 0}, Case{539, 0, -250}, Case{719, 250, 0},
                   Case{779, 216, 124}, Case{839, 125, 216}, Case{1399, RotateManager::pointX(679), RotateManager::pointY(679)}}) {
        EXPECT_EQ(RotateManager::pointX(c.k), c.x) << "point " << c.k;
        EXPECT_EQ(RotateManager::pointY(c.k), c.y) << "point " << c.k;
    }
}

TEST(RotateManagerPoints, StartPlacesSlotsFortyPointsApart)
{
    Ring r;
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(r.slots[i]->x, RotateManager::pointX(40 * i));
        EXPECT_EQ(r.slots[i]->y, RotateManager::pointY(40 * i));
    }
}

TEST(RotateManagerCashIn, BaseSpeedReportsEverySlotOnceALap)
{
    Ring r;
    std::map<int32_t, int> counts;
    // 720 frames of half a degree make exactly one lap. Slot 9 starts on the cash-in angle and is
    // back on it at the end, yet counts once, because a step includes its starting angle and
    // leaves out its end.
    for (int f = 0; f < 720; ++f) {
        r.rm->play_loop_auto();
        r.rm->update();
    }
    for (int32_t i : r.reports)
        ++counts[i];
    ASSERT_EQ(counts.size(), 18u);
    for (auto [slot, n] : counts)
        EXPECT_EQ(n, 1) << "slot " << slot;
    EXPECT_NEAR(r.rm->stdKakudo(), 0, 1e-9);
    EXPECT_EQ(r.extra.rotation, r.rm->stdKakudo());
}

TEST(RotateManagerCashIn, SlotLeftOnTheCashInAngleIsReportedOnTheNextMovingFrame)
{
    Ring r; // slot 9 stands on 180 at ring angle 0
    // A step of 0 covers no angle, so even a slot standing on 180 is not reported.
    r.rm->play_loop_auto2(0);
    r.rm->update();
    EXPECT_TRUE(r.reports.empty());
    r.rm->play_loop_auto();
    r.rm->update();
    EXPECT_EQ(r.reports, std::vector<int32_t>{9});
}

TEST(RotateManagerCashIn, LargeStepsReportSlotsInAscendingOrder)
{
    struct Case {
        double from;
        std::vector<int32_t> expected;
    };
    // From 90, slot 3 moves from 150 to 187 and slot 4 from 170 to 207, so both pass 180. Slot 4
    // gets there first, but reports follow the slot number. From 100.5, slot 4 is already at 180.5
    // and only slot 3 passes.
    for (const Case& c : {Case{90, {3, 4}}, Case{100.5, {3}}}) {
        Ring r;
        r.turnTo(c.from);
        r.rm->play_loop_auto2(37);
        r.rm->update();
        EXPECT_EQ(r.reports, c.expected) << "from " << c.from;
    }
}

TEST(RotateManagerCashIn, UpdateWithoutADriveRepeatsTheLastReports)
{
    Ring r;
    r.turnTo(90);
    r.rm->play_loop_auto2(37);
    r.rm->update();
    // update works from the step of the last drive and does not clear its reports, so a second
    // update in the same frame would report the same slots twice.
    r.rm->update();
    EXPECT_EQ(r.reports, (std::vector<int32_t>{3, 4, 3, 4}));
}

TEST(RotateManagerBoost, FortyFivePowerFromAnEmptyStock)
{
    Ring r;
    std::vector<double> steps;
    for (int f = 1; f <= 132; ++f)
        steps.push_back(r.boostStep(f == 1 ? 45 : 0));
    // The stock starts at 45 and loses 0.4 a frame, while the step is capped at 37. Frame 21 has
    // 45 - 20 * 0.4 = 37 left, so the step first shrinks on frame 22.
    for (int f = 1; f <= 21; ++f)
        EXPECT_NEAR(steps[f - 1], 37.0, 1e-9) << "frame " << f;
    EXPECT_NEAR(steps[21], 36.6, 1e-9);
    EXPECT_NEAR(steps[107], 2.2, 1e-9);
    EXPECT_NEAR(steps[108], 1.8, 1e-9);
    // Near the end the loss gets smaller than 0.4 a frame: at that rate the 1.8 of frame 109 would
    // be gone within five frames, but 0.26 is left 23 frames later.
    EXPECT_NEAR(steps[131], 0.26, 0.01);
    double total = 0;
    for (double s : steps)
        total += s;
    EXPECT_NEAR(total / 360, 6.9, 0.05);
    EXPECT_NEAR(r.boostStep(0), 0.24, 0.01) << "what is left turns the ring on";
}

TEST(RotateManagerBoost, PowerGivenDuringABoostPilesOntoWhatIsLeft)
{
    Ring r;
    r.boostStep(45);
    // 44.6 left and 45 more: the ring turns at 37 until the stock falls below it, frame 133.
    for (int f = 2; f <= 133; ++f)
        ASSERT_NEAR(r.boostStep(f == 2 ? 45 : 0), 37, 1e-9) << "frame " << f;
    // New power is added to the stock, and the cap holds back the step, not the stock. Frame 2 has
    // 89.6, frame 133 still has 89.6 - 131 * 0.4 = 37.2, and the next frame has 36.8.
    EXPECT_NEAR(r.boostStep(0), 36.8, 1e-9);
}

TEST(RotateManagerFever, SteadySwipesRaiseTheLevelOnTheGivenFrames)
{
    struct Case {
        int power;
        std::vector<std::pair<std::string, int>> expected;
        int frames;
    };
    // The run at power 10 goes on to frame 400 to show that nothing follows the over-rev event.
    // The run at power 1 stops on the frame of its first event and so says nothing about later
    // ones.
    const std::vector<Case> cases{
        {10,
         {{RotateManager::EVENT_SPEED_LV_UP1, 52},
          {RotateManager::EVENT_SPEED_LV_UP2, 102},
          {RotateManager::EVENT_SPEED_LV_UP3, 151},
          {RotateManager::EVENT_SPEED_LV_MAX, 200},
          {RotateManager::EVENT_SPEED_LV_OVER, 249}},
         400},
        {1, {{RotateManager::EVENT_SPEED_LV_UP1, 110}}, 110},
    };
    for (const Case& c : cases) {
        Ring r;
        EventLog log;
        log.listen(*r.rm);
        for (log.frame = 1; log.frame <= c.frames; ++log.frame)
            r.rm->play_loop_manual(c.power, 18);
        EXPECT_EQ(log.events, c.expected) << "power " << c.power;
    }
}

TEST(RotateManagerFever, OverRevIsLostWhenTheSwipeStops)
{
    Ring r;
    EventLog log;
    log.listen(*r.rm);
    for (log.frame = 1; log.frame <= 260; ++log.frame)
        r.rm->play_loop_manual(10, 18);
    ASSERT_EQ(r.rm->manualSpeedLv(), 5);
    ASSERT_TRUE(r.rm->stat_topSpeedOver());
    log.events.clear();
    for (int k = 1; k <= 120; ++k, ++log.frame)
        r.rm->play_loop_manual(0, 18);
    // The last swiped frame was 260.
    EXPECT_EQ(log.frameOf(RotateManager::EVENT_SPEED_LV_DOWN, 0), 260 + 55);
    EXPECT_EQ(log.frameOf(RotateManager::EVENT_SPEED_LV_DOWN, 1), 260 + 55 + 28);
    // The over-rev mark outlasts the fall in level; reset_manual clears it.
    EXPECT_TRUE(r.rm->stat_topSpeedOver());
    r.rm->reset_manual();
    EXPECT_FALSE(r.rm->stat_topSpeedOver());
    EXPECT_EQ(r.rm->manualSpeedLv(), 0);
}

TEST(RotateManagerFever, NoLevelRisesAtOverRevAndNothingRisesAndFallsInOneFrame)
{
    Ring r;
    EventLog log;
    log.listen(*r.rm);
    for (log.frame = 1; log.frame <= 600; ++log.frame)
        r.rm->play_loop_manual(10, 18);
    EXPECT_EQ(log.events.size(), 5u);
    for (const auto& [type, frame] : log.events)
        EXPECT_NE(type, RotateManager::EVENT_SPEED_LV_DOWN);
    EXPECT_EQ(r.rm->manualSpeed(), 37);
}

TEST(RotateManagerFever, BackwardOrZeroPowerDoesNotBrakeTheRing)
{
    // Power below zero must act like zero: in each case the 4 degrees left lose only their own
    // 0.2.
    for (int power : {0, -5, -100}) {
        Ring r;
        EXPECT_NEAR(r.feverStep(10), 4, 1e-9); // 0.4 of the power
        EXPECT_NEAR(r.feverStep(power), 3.8, 1e-9) << power; // what was left, less its decay
    }
}

TEST(RotateManagerStats, LevelZeroCapCountsTwelveDegreesAFrame)
{
    Ring r;
    r.rm->resetStat();
    // Power 40 would give 16 degrees, but level 0 caps the step at 12. Thirty frames make exactly
    // 360 degrees and the lap is still not counted; it takes the 31st frame.
    for (int f = 1; f <= 30; ++f)
        r.rm->play_loop_manual(40, 18);
    EXPECT_EQ(r.rm->stat_rotateCnt(), 0);
    r.rm->play_loop_manual(40, 18);
    EXPECT_EQ(r.rm->stat_rotateCnt(), 1);
    EXPECT_EQ(r.rm->stat_topSpeed(), 48);
}

TEST(RotateManagerStats, TopSpeedReadsLapsAMinuteOfTheWholeTopStep)
{
    struct Case {
        double step;
        int32_t lapsAMinute;
    };
    // The step is cut to whole degrees and then counts about four laps a minute per degree, as at
    // 24 frames a second: 12.95 counts as 12 and gives 48. Some rows lie one below the product,
    // such as 51 for 13, and the table holds them to exactly that.
    for (Case c : {Case{0.5, 0}, Case{12.95, 48}, Case{13, 51}, Case{20.35, 80}, Case{25.9, 100}, Case{26, 103},
                   Case{27, 107}, Case{31, 123}, Case{31.45, 123}, Case{33, 131}, Case{37, 148}}) {
        Ring r;
        r.rm->play_loop_auto2(c.step);
        EXPECT_EQ(r.rm->stat_topSpeed(), c.lapsAMinute) << c.step;
    }
}

TEST(RotateManagerStats, StepsBelowOneDegreeNeverCount)
{
    Ring r;
    // 2000 half-degree steps turn the ring 1000 degrees, almost three laps, and still none is
    // counted.
    for (int f = 0; f < 2000; ++f)
        r.rm->play_loop_auto();
    EXPECT_EQ(r.rm->stat_rotateCnt(), 0);
}

TEST(RotateManagerLookup, EntrySlot)
{
    struct Case {
        double angle;
        int32_t slot;
    };
    // The entry slot is the one above 80 and up to 100 degrees. At ring angle 0, slot 5 stands on
    // 100 and is taken while slot 4 on 80 is not; at 0.5, slot 4 has moved to 80.5 and takes over.
    for (Case c : {Case{0, 5}, Case{0.5, 4}, Case{10, 4}, Case{350, 5}}) {
        Ring r;
        r.turnTo(c.angle);
        EXPECT_EQ(r.rm->getEnterIndex(), c.slot) << c.angle;
    }
}

TEST(RotateManagerLookup, PointerSectors)
{
    struct Case {
        double angle;
        int32_t degree, slot;
    };
    // A sector runs from 10 degrees before its slot up to, but not including, 10 degrees after it.
    // At ring angle 359.5 the lower edge of slot 0 is 349.5, and the whole degree 349 already
    // belongs to it.
    for (Case c : {Case{5, 357, 0}, Case{5, 354, 17}, Case{0, 350, 0}, Case{0, 349, 17}, Case{0, 10, 1},
                   Case{359.5, 349, 0}, Case{359.5, 348, 17}}) {
        Ring r;
        r.turnTo(c.angle);
        EXPECT_EQ(r.rm->getIndexFromDegree(c.degree), c.slot) << c.angle << " / " << c.degree;
    }
}

TEST(RotateManagerLookup, SectorsTileTheCircleAtEveryRingAngle)
{
    for (double angle : {0.0, 0.5, 5.0, 179.5, 355.0, 359.5}) {
        Ring r;
        r.turnTo(angle);
        for (int32_t d = 0; d < 360; ++d) {
            int32_t slot = r.rm->getIndexFromDegree(d);
            ASSERT_GE(slot, 0) << angle << " / " << d;
            double centre = std::fmod(angle + 20 * slot, 360.0);
            double off = std::fabs(std::remainder(d - centre, 360.0));
            // The limit is 11 and not 10 because edges fall on whole degrees: with a centre at
            // 359.5, degree 349 is 10.5 away.
            EXPECT_LE(off, 11) << angle << " / " << d;
        }
    }
}

TEST(RotateManagerLookup, DegreeOfASlotIsNotReduced)
{
    Ring r;
    r.turnTo(350);
    // 350 + 17 * 20 = 690, so a caller comparing this with a pointer angle must reduce it first.
    // Indexes outside the ring give -1.
    EXPECT_EQ(r.rm->getDegreeFromIndex(17), 690);
    EXPECT_EQ(r.rm->getDegreeFromIndex(0), 350);
    EXPECT_EQ(r.rm->getDegreeFromIndex(18), -1);
    EXPECT_EQ(r.rm->getDegreeFromIndex(-1), -1);
}

TEST(RotateManagerLookup, WithoutSlotsNothingMoves)
{
    RotateManager rm({});
    rm._start();
    rm.play_loop_auto();
    rm.play_loop_manual(50, 0);
    rm.update();
    EXPECT_EQ(rm.stdKakudo(), 0);
    EXPECT_EQ(rm.getIndexFromDegree(10), -1);
}

} // namespace
