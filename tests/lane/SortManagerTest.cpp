/*
 * Checks how plates move aside when a held plate is carried to another slot of the 18-slot ring. A
 * test fills the slot arrays, lets the sorter change them in place and reads them back as a map.
 * insertAndSort makes one move directly, while start, check and end wrap such moves in a drag
 * during which the sorter remembers where the held plate is.
 */
#include "lane/SortManager.h"

#include "lane/LaneSound.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Ring = std::map<int32_t, int32_t>;

// The four arrays run in parallel, one entry per slot; -1 in sushi and plate marks an empty slot.
struct Arrays {
    std::vector<int32_t> sushi = std::vector<int32_t>(18, -1);
    std::vector<int32_t> plate = std::vector<int32_t>(18, -1);
    std::vector<double> times = std::vector<double>(18, 0);
    std::vector<bool> visible = std::vector<bool>(18, true);
    explicit Arrays(const Ring& r)
    {
        for (auto [slot, no] : r) {
            sushi[slot] = no;
            plate[slot] = 0;
        }
    }
    Ring ring() const
    {
        Ring r;
        for (int32_t i = 0; i < 18; ++i) {
            if (sushi[i] > 0)
                r[i] = sushi[i];
        }
        return r;
    }
};

// The sorter works on the arrays inside a, so a is declared before sm, and a Sorter must not be
// copied or moved.
struct Sorter {
    Arrays a;
    rt::Sprite ghost;
    int redraws = 0;
    SortManager sm;
    explicit Sorter(const Ring& r)
        : a(r), sm(SortManager::Slots{a.sushi, a.plate, a.times, a.visible}, {}, {}, &ghost, [this] { ++redraws; })
    {
    }
};

struct MoveCase {
    const char* name;
    Ring before;
    int32_t from, to;
    Ring after;
    // True when the shift ran all the way to the slot the held plate left, false when a gap took
    // it up earlier.
    bool reachedStart;
};

class SortMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SortMoves, HeldPlateLandsAndTheRunShiftsTowardTheVacatedSlot)
{
    const MoveCase& c = GetParam();
    Sorter s(c.before);
    EXPECT_EQ(s.sm.insertAndSort(c.from, c.to), c.reachedStart);
    EXPECT_EQ(s.a.ring(), c.after);
}

// In ThreeForwardStopsAtAGap the plate in slot 8 moves to the empty slot 7 and the shift ends
// there, so slot 6 keeps its plate and slot 5 stays empty. At exactly half a turn both ways are
// nine steps long, and the run moves to higher slots, unlike in the shorter forward moves.
INSTANTIATE_TEST_SUITE_P(
    Lane, SortMoves,
    ::testing::Values(MoveCase{"OneForwardOntoOccupied", {{5, 1}, {6, 2}}, 5, 6, {{5, 2}, {6, 1}}, true},
                      MoveCase{"ThreeForwardAllOccupied", {{5, 1}, {6, 2}, {7, 3}, {8, 4}}, 5, 8,
                               {{5, 2}, {6, 3}, {7, 4}, {8, 1}}, true},
                      MoveCase{"ThreeForwardStopsAtAGap", {{5, 1}, {6, 2}, {8, 4}}, 5, 8, {{7, 4}, {6, 2}, {8, 1}},
                               false},
                      MoveCase{"OntoAnEmptySlot", {{5, 1}}, 5, 7, {{7, 1}}, false},
                      MoveCase{"BackwardAcrossZero", {{1, 1}, {0, 2}, {17, 3}}, 1, 17, {{0, 3}, {1, 2}, {17, 1}}, true},
                      MoveCase{"HalfATurnShiftsTowardHigherSlots", {{0, 1}, {9, 2}, {10, 3}}, 0, 9,
                               {{9, 1}, {10, 2}, {11, 3}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SortManager, RarePlateKeepsItsPutTimeThroughAShift)
{
    Sorter s({{5, 1}, {6, 2}});
    // The kind of plate and its put time must travel with the sushi, or a rare plate would take on
    // the time of another slot.
    s.a.plate[6] = 1;
    s.a.times[6] = 12345;
    s.sm.insertAndSort(5, 6);
    EXPECT_EQ(s.a.plate[5], 1);
    EXPECT_EQ(s.a.times[5], 12345);
}

TEST(SortManager, RefusesBadIndexesAndAnEmptyHeldSlot)
{
    Sorter s(Ring{{5, 1}});
    // In turn: a held slot outside the ring, a target outside it, and a held slot with no plate.
    for (auto [p, t] : {std::pair{-1, 3}, std::pair{5, 18}, std::pair{4, 6}}) {
        EXPECT_FALSE(s.sm.insertAndSort(p, t));
        EXPECT_EQ(s.a.ring(), (Ring{{5, 1}}));
    }
}

TEST(SortManager, CheckOnlyWhileActiveAndFollowsTheHeldPlate)
{
    Sorter s({{5, 1}, {6, 2}});
    EXPECT_FALSE(s.sm.check(6));
    EXPECT_EQ(s.a.ring(), (Ring{{5, 1}, {6, 2}}));
    s.sm.start(5);
    // Gives the neighbour of the asked slot on the way to the held plate: 5 for slot 6, 4 for slot
    // 3, and -1 for the held slot itself. After check(6) the held plate counts as being in 6, so
    // slot 7 gives 6.
    EXPECT_EQ(s.sm.getLastSwapIndex(5), -1);
    EXPECT_EQ(s.sm.getLastSwapIndex(6), 5);
    EXPECT_EQ(s.sm.getLastSwapIndex(3), 4);
    EXPECT_TRUE(s.sm.check(6));
    EXPECT_EQ(s.sm.prevIndex(), 6);
    EXPECT_EQ(s.sm.getLastSwapIndex(7), 6);
    s.sm.end();
    EXPECT_FALSE(s.sm.check(7));
}

TEST(SortManager, ShorterStepCountCountsAHalfTurnForward)
{
    struct Case {
        int32_t a, b, d;
    };
    // Results run from -8 to 9: ten steps forward become 10 - 18 = -8, while nine stay positive in
    // both directions.
    for (Case c : {Case{0, 9, 9}, Case{9, 0, 9}, Case{0, 10, -8}, Case{17, 0, 1}, Case{0, 17, -1}, Case{4, 4, 0}})
        EXPECT_EQ(SortManager::stepsBetween(c.a, c.b), c.d) << c.a << "->" << c.b;
}

TEST(SortManager, WithoutAPictureNoHopStarts)
{
    // This sorter was built with empty picture lists, so a hop has nothing to move and must not be
    // listed as running.
    Sorter s({{5, 1}, {6, 2}});
    EXPECT_FALSE(s.sm.startSwapMC(6, 5));
    EXPECT_FALSE(s.sm.startSwapMC(-1, 5));
    EXPECT_TRUE(s.sm.getSwappingIndexs().empty());
}

} // namespace
