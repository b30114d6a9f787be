/*
 * Checks when each of the 87 achievements is released and how releases are saved. A table of cases
 * gives each achievement one step that leaves its condition just unmet and one that meets it; the
 * parameterised test runs both against the game state with a full round of checks after each. One
 * call of checkAchievement looks at a single group, so a test calls cycle() to reach them all, or
 * makes single calls where the order of groups matters. Time-based conditions use the virtual
 * clock, and restartGame shows what was really saved.
 */
#include "GameStateFixture.h"

#include <algorithm>

using namespace statetest;

namespace {
class Achievements : public GameStateFixture {
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        start();
    }
    // One check of every group.
    void cycle()
    {
        for (int i = 0; i < StatesManager::ACHIEVEMENT_CHECK_CNT_MAX; ++i)
            manager->checkAchievement();
    }
    // Asks through the manager rather than reading the flags directly, so an index beyond a
    // shorter flag vector counts as not released.
    std::vector<int32_t> released() const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < 87; ++i) {
            if (manager->isReleasedAchievement(i))
                out.push_back(i);
        }
        return out;
    }
};

using Step = std::function<void(States&, StatesManager&, rt::VirtualClock&)>;

// Both steps run on the same game, below first, so the second may build on what the first left
// behind.
struct AchievementCase {
    int32_t index;
    Step below; // the condition just not met
    Step at;    // the condition met
};

// For conditions of the form "at least threshold" on whole numbers: a threshold of 90 is tried
// with 89 and then 90. The lambdas copy their captures because they run after this function has
// returned.
AchievementCase counter(int32_t index, std::function<void(States&, double)> set, double threshold)
{
    return {index, [=](States& s, StatesManager&, rt::VirtualClock&) { set(s, threshold - 1); },
            [=](States& s, StatesManager&, rt::VirtualClock&) { set(s, threshold); }};
}

AchievementCase laneCase(int32_t index, std::vector<int32_t> below, std::vector<int32_t> at)
{
    return {index, [=](States& s, StatesManager&, rt::VirtualClock&) { fillLane(s, below); },
            [=](States& s, StatesManager&, rt::VirtualClock&) { fillLane(s, at); }};
}

// Fills the 18 slots of a lane, with a in the even slots and b in the odd ones: 8 and 10 give 8,
// 10, 8, 10 and so on.
std::vector<int32_t> alternate(int32_t a, int32_t b)
{
    std::vector<int32_t> lane;
    for (int i = 0; i < 18; ++i)
        lane.push_back(i % 2 ? b : a);
    return lane;
}

// A lane of two alternating members of the attribute; just below, its last slot holds a sushi
// without the attribute.
AchievementCase laneOf(const Pro& pro, int32_t index, int32_t zokusei)
{
    // The attribute needs at least two members, otherwise at() throws while the cases are being
    // built.
    const auto& members = pro.zokuseiSushiNos(zokusei);
    auto at = alternate(members.at(0), members.at(1));
    auto below = at;
    // Takes the lowest sushi number outside the attribute. Seventeen slots still match, so the
    // case shows that one wrong slot is enough to withhold the release.
    for (int32_t no = 1; no <= 252; ++no) {
        if (!pro.isZokusei(zokusei, no)) {
            below[17] = no;
            break;
        }
    }
    return laneCase(index, below, at);
}

// Turns the name of a state setter into the function that counter() expects. It is undefined again
// right after the table.
#define SET(field) [](States& s, double v) { s.field(v); }

// Pro must have been started, since the attribute lanes are built from its tables. Entries may be
// added in whatever order suits, because the list is sorted by index at the end.
std::vector<AchievementCase> allCases(const Pro& pro)
{
    std::vector<AchievementCase> c{
        counter(0, SET(log_dragFramesMax), 360),
        counter(1, SET(log_dragFramesMax), 1296),
        counter(2, SET(log_dragFramesMax), 3889),
        laneOf(pro, 3, Pro::SUSHI_ZOKUSEI_TSUFU),
        laneCase(4, std::vector<int32_t>(18, 1),
                 {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1}),
        [] {
            // Slot 5 would hold a 10; putting a 1 there breaks the pattern in the middle of the
            // lane instead of at its end.
            auto at = alternate(8, 10);
            auto below = at;
            below[5] = 1;
            return laneCase(5, below, at);
        }(),
        counter(6, SET(gachaPremiumCnt), 1),
        counter(7, SET(gachaPremiumCnt), 90),
        counter(8, SET(gachaPremiumCnt), 1500),
        {9,
         [](States& s, StatesManager& m, rt::VirtualClock& clock) {
             // The round of checks has to come before the clock moves, because the waiting time is
             // counted from the check that first sees the full board. After 299999 ms the
             // condition is still unmet, and the second step adds the last millisecond of the five
             // minutes.
             std::fill(s.sushisAtBase->begin(), s.sushisAtBase->end(), 0);
             for (int i = 0; i < 24; ++i)
                 m.checkAchievement();
             clock.advance(299999);
         },
         [](States&, StatesManager&, rt::VirtualClock& clock) { clock.advance(1); }},
        counter(10, SET(log_helpOpenCnt), 10),
        {11, [](States&, StatesManager& m, rt::VirtualClock&) { m.soundOffCnt = 9; },
         [](States&, StatesManager& m, rt::VirtualClock&) { m.soundOffCnt = 10; }},
        counter(12, SET(log_playTimeTotal), 36000000),
        [&] {
            // A copy of the member list serves as the lane, holding every sushi of the attribute;
            // dropping the last one leaves the set incomplete.
            auto at = pro.zokuseiSushiNos(Pro::SUSHI_ZOKUSEI_OKOSAMA);
            auto below = at;
            below.pop_back();
            return laneCase(13, below, at);
        }(),
        counter(21, SET(log_putNetaCnt), 100),
        counter(22, SET(log_putNetaCnt), 1000),
        counter(23, SET(log_putNetaCnt), 10000),
        counter(24, SET(log_putNetaCnt), 50000),
        counter(25, SET(log_gomiLaneCnt), 100),
        [] {
            // The lane has to be full here: a single -1 in the last slot is enough to fail.
            auto at = alternate(1, 2);
            auto below = at;
            below[17] = -1;
            return laneCase(26, below, at);
        }(),
        counter(27, SET(log_shariMazeCnt), 300),
        counter(28, SET(log_shariMazeCnt), 3000),
        counter(29, SET(log_shariMazeCnt), 30000),
        counter(30, SET(log_shariRewardCnt), 5),
        counter(31, SET(log_mergeExtendCnt), 1),
        counter(32, SET(log_mergeLengthMax), 16),
        counter(33, SET(newestNetaNo), 96),
        counter(34, SET(log_rarePlateMergeCnt), 1),
        counter(35, SET(log_gomiBackCnt), 5),
        counter(36, SET(log_gomiBackCnt), 10),
        counter(37, SET(log_gomiBackCnt), 50),
        counter(38, SET(log_feverTopSpeedOver), 1),
        counter(39, SET(log_feverAtLaneFillCnt), 1),
        counter(61, SET(log_dragFramesMax), 6480),
        counter(62, SET(log_putNetaCnt), 100000),
        counter(63, SET(log_gomiLaneCnt), 1000),
        counter(64, SET(log_shariMazeCnt), 100000),
        counter(65, SET(log_mergeLengthMax), 25),
        counter(66, SET(log_mergeLengthMax), 34),
        [] {
            std::vector<int32_t> at;
            for (int32_t i = 1; i <= 18; ++i)
                at.push_back(i);
            auto below = at;
            // Sushi 3 is already in slot 2, so the lane stays full but has only 17 different
            // sushi.
            below[17] = 3;
            return laneCase(71, below, at);
        }(),
        counter(72, SET(log_oiWasabiCnt), 1),
        counter(73, SET(newestSushiNo), 36),
        counter(74, SET(newestSushiNo), 50),
        counter(75, SET(newestSushiNo), 64),
        counter(76, SET(newestSushiNo), 83),
        counter(77, SET(log_kiwamiSceneInCnt), 1),
        counter(78, SET(log_kiwamiSceneInCnt), 100),
        counter(79, SET(log_settingGomibakoCnt), 1),
        counter(80, SET(log_settingHaikeiCnt), 10),
        counter(81, SET(kiwamiClearCnt), 1),
        counter(82, SET(log_tairyousaiCnt), 10),
    };
    // These three loops rely on the attribute constants being consecutive and in the same order as
    // the achievements: 14 pairs with the first of its run and 20 with the one six further on.
    // Renumbering the constants would pair achievements with the wrong lanes.
    for (int32_t i = 14; i <= 20; ++i)
        c.push_back(laneOf(pro, i, Pro::SUSHI_ZOKUSEI_BATTLESHIP + (i - 14)));
    for (int32_t i = 40; i <= 60; ++i)
        c.push_back(laneOf(pro, i, Pro::SUSHI_ZOKUSEI_KOUKAKU + (i - 40)));
    for (int32_t i = 67; i <= 70; ++i)
        c.push_back(laneOf(pro, i, Pro::SUSHI_ZOKUSEI_DRINK + (i - 67)));
    // Each pair is an achievement and the position of its course flag. Flags 1 and 2 belong to
    // none of the four, so setting them must release nothing here.
    const std::vector<std::pair<int32_t, size_t>> quiz{{83, 0}, {84, 3}, {85, 4}, {86, 5}};
    for (auto [index, course] : quiz) {
        c.push_back({index,
                     [](States& s, StatesManager&, rt::VirtualClock&) {
                         (*s.qLvClearFlgs)[1] = 1;
                         (*s.qLvClearFlgs)[2] = 1;
                     },
                     [course = course](States& s, StatesManager&, rt::VirtualClock&) { (*s.qLvClearFlgs)[course] = 1; }});
    }
    // The parameterised test picks a case by position, so position and index have to agree.
    std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return c;
}
#undef SET

// The fixture is already a gtest test class, so the parameter comes in through the interface
// alone.
class EveryAchievement : public Achievements, public ::testing::WithParamInterface<int32_t> {};
} // namespace

TEST(AchievementCases, CoverEveryAchievementOnce)
{
    Pro pro;
    pro._start();
    auto cases = allCases(pro);
    ASSERT_EQ(cases.size(), 87u);
    // With exactly 87 sorted entries, a duplicate or a gap would shift some index away from its
    // position.
    for (int32_t i = 0; i < 87; ++i)
        EXPECT_EQ(cases[static_cast<size_t>(i)].index, i);
}

TEST_P(EveryAchievement, IsReleasedWhenItsConditionHoldsAndOnlyThen)
{
    const AchievementCase c = allCases(*pro).at(static_cast<size_t>(GetParam()));
    // A fresh game must release nothing, otherwise a default value could pass for a met condition
    // later on.
    cycle();
    EXPECT_TRUE(released().empty());
    c.below(st(), *manager, clock);
    cycle();
    // Looks at this achievement alone, since its lower step can rightly release others: 1295 drag
    // frames are too few for achievement 1 but well past the 360 of achievement 0.
    EXPECT_FALSE(manager->isReleasedAchievement(c.index)) << "just below the condition";
    c.at(st(), *manager, clock);
    cycle();
    EXPECT_TRUE(manager->isReleasedAchievement(c.index));
    restartGame();
    EXPECT_TRUE(manager->isReleasedAchievement(c.index)) << "a release is saved at once";
}

INSTANTIATE_TEST_SUITE_P(Index, EveryAchievement, ::testing::Range(0, 87));

TEST_F(Achievements, FullLaneOfDifferentSushiReleasesTwoInOneCycle)
{
    std::vector<int32_t> lane;
    for (int32_t i = 1; i <= 18; ++i)
        lane.push_back(i);
    fillLane(st(), lane);
    cycle();
    EXPECT_TRUE(manager->isReleasedAchievement(26));
    EXPECT_TRUE(manager->isReleasedAchievement(71));
}

TEST_F(Achievements, AlternatingLaneEitherWayRound)
{
    fillLane(st(), {-1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4, -1, 4});
    cycle();
    EXPECT_TRUE(manager->isReleasedAchievement(4));
    // The release was saved, so it is back after the restart. Clearing the flag in memory makes
    // the manager check the achievement again, this time with an empty lane.
    restartGame();
    (*st().achievementReleaseFlgs)[4] = 0;
    fillLane(st(), {});
    cycle();
    EXPECT_FALSE(manager->isReleasedAchievement(4)) << "an empty lane does not alternate";
}

TEST_F(Achievements, TwoReleasesOfOneGroupAreSavedTogether)
{
    st().log_dragFramesMax(360);
    st().log_putNetaCnt(50000);
    // A single call is enough because 0 and 24 share the group that is checked first.
    manager->checkAchievement();
    EXPECT_EQ(released(), (std::vector<int32_t>{0, 24}));
    restartGame();
    EXPECT_EQ(released(), (std::vector<int32_t>{0, 24}));
}

TEST_F(Achievements, OnlyTheReleaseVectorIsWritten)
{
    st().money(999);
    st().log_helpOpenCnt(10);
    cycle();
    restartGame();
    EXPECT_TRUE(manager->isReleasedAchievement(10));
    // The money was changed but not saved, so it is back at 0, while the release made in the same
    // session survived.
    EXPECT_EQ(st().money(), 0);
}

TEST_F(Achievements, ALaneMetOnlyBetweenTwoChecksIsNotReleased)
{
    // Achievement 26 is checked by group 2.
    manager->checkAchievement();
    // The lane is full only during the second call, and group 2 has its turn at the third, when
    // the lane is empty again. With the 22 calls that follow, 24 are made in all.
    fillLane(st(), alternate(1, 2));
    manager->checkAchievement();
    fillLane(st(), {});
    for (int i = 0; i < 22; ++i)
        manager->checkAchievement();
    EXPECT_FALSE(manager->isReleasedAchievement(26));
}

TEST_F(Achievements, SoundSwitchedOffAcrossARestartDoesNotCount)
{
    manager->soundOffCnt = 9;
    cycle();
    restartGame();
    // Adding 1 instead of setting 10 is the point: had the 9 survived the restart, this would
    // reach the threshold.
    manager->soundOffCnt += 1;
    cycle();
    EXPECT_FALSE(manager->isReleasedAchievement(11));
}

TEST_F(Achievements, BoardThatEmptiesRestartsTheFiveMinutes)
{
    std::fill(st().sushisAtBase->begin(), st().sushisAtBase->end(), 0);
    cycle();
    clock.advance(200000);
    (*st().sushisAtBase)[0] = -1;
    // This check sees the gap and sets the start time back to 0, which stands for no wait in
    // progress. Without a check in between, the gap would go unnoticed.
    cycle();
    EXPECT_EQ(manager->shariFillHouchiStartTime, 0);
    (*st().sushisAtBase)[0] = 0;
    cycle();
    clock.advance(200000);
    cycle();
    // 400000 ms have passed since the board was first full, but only 200000 since it was refilled.
    // The next 100000 complete the five minutes.
    EXPECT_FALSE(manager->isReleasedAchievement(9));
    clock.advance(100000);
    cycle();
    EXPECT_TRUE(manager->isReleasedAchievement(9));
}

TEST_F(Achievements, ReleasedAreNeverLookedAtAgainAndNeverCleared)
{
    st().log_helpOpenCnt(10);
    cycle();
    // The condition no longer holds, yet the release stays: checks set the flag and do not take it
    // back.
    st().log_helpOpenCnt(0);
    cycle();
    EXPECT_TRUE(manager->isReleasedAchievement(10));
}

TEST_F(Achievements, ShorterTableLeavesTheMissingOnesOut)
{
    std::string ten;
    for (int i = 1; i <= 10; ++i)
        ten += std::to_string(i) + ",Name,Detail\r";
    // The manager goes before the Pro it was started with is replaced. The database is shut down
    // before its file is deleted, and the new game then starts without the flags saved for the
    // full table.
    manager.reset();
    pro = std::make_unique<Pro>([ten](const std::string& n) { return n == "AchievementTable" ? ten : Pro::readClipTable(n); });
    pro->_start();
    MySqlLite::shutdown();
    std::filesystem::remove(dbFile());
    start();
    EXPECT_EQ(st().achievementReleaseFlgs->size(), 10u);
    // Both conditions are met, but ten rows cover indexes 0 to 9, so 10 and 24 have no flag to
    // set.
    st().log_putNetaCnt(50000);
    st().log_helpOpenCnt(10);
    cycle();
    EXPECT_FALSE(manager->isReleasedAchievement(24));
    EXPECT_FALSE(manager->isReleasedAchievement(10));
    st().log_dragFramesMax(360);
    // The vector is now empty although the condition of achievement 0 is met, so the check has to
    // compare the index with the current size rather than the table's.
    st().achievementReleaseFlgs = std::make_shared<VecI>(0);
    cycle();
    EXPECT_FALSE(manager->isReleasedAchievement(0)) << "a vector replaced by a shorter one is not indexed outside";
}
