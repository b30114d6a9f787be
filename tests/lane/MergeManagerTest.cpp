/*
 * Checks chain searching and stepping on a ring of 18 slots. A test writes its ring as a map from
 * slot to number, turns it into the vector that the manager works on, searches for a chain and
 * compares the record found. It then steps that record to its end and compares what is left.
 * Searching must leave the vector as it was, while merge changes it and toNext moves the record
 * on, so the two calls alternate.
 */
#include "lane/MergeManager.h"

#include "state/Pro.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Ring = std::map<int32_t, int32_t>;

std::vector<int32_t> ring(const Ring& r)
{
    std::vector<int32_t> s(18, -1);
    for (auto [slot, no] : r)
        s[slot] = no;
    return s;
}

// Keeps only numbers above zero, so a comparison does not depend on which non-positive value marks
// an emptied slot.
Ring occupied(const std::vector<int32_t>& s)
{
    Ring r;
    for (int32_t i = 0; i < 18; ++i) {
        if (s[i] > 0)
            r[i] = s[i];
    }
    return r;
}

// Steps a chain to its end as the lane does, without continuations.
void run(const MergeManager& mm, std::optional<MergeData> md, std::vector<int32_t>& s)
{
    while (md) {
        // A failed ASSERT returns from this helper only; the calling test still goes on to compare
        // the ring.
        ASSERT_TRUE(mm.merge(md, s));
        md = mm.toNext(md);
    }
}

// One ring, the search to run on it, the record expected and the ring left at the end. In
// DropThroughRunsOn, 5 and 5 in slots 3 and 4 make a 6 in slot 4, which joins the 6 in slot 5 to
// make a 7: start 3, length 2.
struct ChainCase {
    std::string name;
    Ring before;
    int32_t dropped; // -1: the longest search
    int32_t start, length, muki;
    Ring after;
    uint32_t gameMode = Pro::GAMEMODE_NORMAL;
};

class MergeChains : public ::testing::TestWithParam<ChainCase> {};

TEST_P(MergeChains, FindsTheChainAndStepsItToItsResult)
{
    const ChainCase& c = GetParam();
    MergeManager mm(c.gameMode);
    std::vector<int32_t> s = ring(c.before);
    std::optional<MergeData> md = c.dropped < 0 ? mm.getLargestMergeData(s) : mm.getMergeData(c.dropped, s);
    ASSERT_TRUE(md.has_value());
    EXPECT_EQ(md->startIndex(), c.start);
    EXPECT_EQ(md->length(), c.length);
    EXPECT_EQ(md->muki(), c.muki);
    EXPECT_EQ(s, ring(c.before)) << "the search changed the ring";
    run(mm, md, s);
    EXPECT_EQ(occupied(s), c.after);
}

constexpr int32_t L = MergeData::MUKI_LEFT;
constexpr int32_t R = MergeData::MUKI_RIGHT;

// MUKI_LEFT chains walk to higher slots and MUKI_RIGHT chains to lower ones, both across the join
// of 17 and 0. In RightLonger the way up from slot 5 gives two steps and the way down from slot 6
// gives three, so the search starts at 6, beside the dropped plate.
INSTANTIATE_TEST_SUITE_P(
    Ring, MergeChains,
    ::testing::Values(
        ChainCase{"PairByLongest", {{3, 5}, {4, 5}}, -1, 3, 1, L, {{4, 6}}},
        ChainCase{"PairAcrossZeroGoesRight", {{17, 5}, {0, 5}}, -1, 0, 1, R, {{17, 6}}},
        ChainCase{"DropBesideBehind", {{3, 5}, {4, 5}}, 4, 4, 1, R, {{3, 6}}},
        ChainCase{"DropBesideAhead", {{4, 5}, {5, 5}}, 4, 4, 1, L, {{5, 6}}},
        ChainCase{"DropBetweenTwo", {{3, 5}, {4, 5}, {5, 5}}, 4, 4, 1, L, {{3, 5}, {5, 6}}},
        ChainCase{"DropThroughRunsOn", {{3, 5}, {4, 5}, {5, 6}}, 4, 3, 2, L, {{5, 7}}},
        ChainCase{"RightLongerFromAhead", {{3, 6}, {4, 5}, {5, 5}}, 4, 5, 2, R, {{3, 7}}},
        ChainCase{"TieGoesLeft", {{3, 7}, {4, 6}, {5, 5}, {6, 5}, {7, 6}, {8, 7}}, 5, 5, 3, L, {{3, 7}, {4, 6}, {8, 8}}},
        ChainCase{"RightLonger", {{3, 7}, {4, 6}, {5, 5}, {6, 5}, {7, 6}}, 5, 6, 3, R, {{3, 8}, {7, 6}}},
        ChainCase{"AcrossTheWrap", {{16, 3}, {17, 3}, {0, 4}, {1, 5}, {2, 6}}, -1, 16, 4, L, {{2, 7}}},
        ChainCase{"CapStopsTheChain", {{3, 95}, {4, 95}, {5, 96}}, -1, 3, 1, L, {{4, 96}, {5, 96}}},
        ChainCase{"FinalModeCapGoesOn", {{3, 95}, {4, 95}, {5, 96}}, -1, 3, 2, L, {{5, 97}}, Pro::GAMEMODE_KIWAMI},
        ChainCase{"LongerChainFirst", {{2, 5}, {3, 5}, {10, 9}, {11, 9}, {12, 10}}, -1, 10, 2, L,
                  {{2, 5}, {3, 5}, {12, 11}}}),
    [](const auto& info) { return info.param.name; });

TEST(MergeManager, NoChainForEmptySlotsIndexesOutsideOrAPairAtTheCap)
{
    MergeManager mm(Pro::GAMEMODE_NORMAL);
    std::vector<int32_t> s = ring({{3, 96}, {4, 96}, {7, 2}});
    EXPECT_FALSE(mm.getMergeData(3, s));
    EXPECT_FALSE(mm.getMergeData(5, s));
    EXPECT_FALSE(mm.getMergeData(-1, s));
    EXPECT_FALSE(mm.getMergeData(18, s));
    EXPECT_FALSE(mm.getLargestMergeData(s));
    MergeManager kiwami(Pro::GAMEMODE_UNIVERSE);
    EXPECT_TRUE(kiwami.getMergeData(3, s));
}

TEST(MergeManager, StepReTestsItsPairOnTheCurrentRing)
{
    MergeManager mm(Pro::GAMEMODE_NORMAL);
    std::vector<int32_t> s = ring({{3, 5}, {4, 5}, {5, 6}});
    std::optional<MergeData> md = mm.getLargestMergeData(s);
    ASSERT_TRUE(mm.merge(md, s));
    md = mm.toNext(md);
    // The first step left 6 in slots 4 and 5, so the record now points at that pair. With 9 in
    // slot 5 the pair no longer matches, and merge must refuse without touching the ring.
    s[5] = 9; // the ring changed under the chain
    EXPECT_FALSE(mm.merge(md, s));
    EXPECT_EQ(occupied(s), (Ring{{4, 6}, {5, 9}}));
    EXPECT_FALSE(mm.merge(std::nullopt, s));
}

TEST(MergeManager, RecordWrapsItsSlots)
{
    MergeData right(1, 3, MergeData::MUKI_RIGHT);
    EXPECT_EQ(right.nextIndex(), 0);
    // Three steps down from slot 1 pass 0 and 17 and end at 16.
    EXPECT_EQ(right.endIndex(), 16);
    right.toNextCountIndex();
    EXPECT_EQ(right.countIndex(), 0);
    EXPECT_EQ(right.nextIndex(), 17);
    EXPECT_EQ(right.count(), 1);
}

TEST(MergeManager, SearchesAvoidingAHeldSlotSkipChainsThroughIt)
{
    MergeManager mm(Pro::GAMEMODE_NORMAL);
    std::vector<int32_t> s = ring({{2, 5}, {3, 5}, {10, 9}, {11, 9}, {12, 10}});
    // The longest chain, 10 and 11 into 12, runs over the held slot, so the shorter pair at 2 and
    // 3 is found instead.
    std::optional<MergeData> md = mm.getLargestMergeDataAvoiding(s, 12);
    ASSERT_TRUE(md);
    EXPECT_EQ(md->startIndex(), 2);
    EXPECT_FALSE(mm.getMergeDataAvoiding(3, s, 2));
    EXPECT_FALSE(mm.getLargestMergeDataAvoiding(ring({{3, 5}, {4, 5}}), 4));
}

} // namespace
