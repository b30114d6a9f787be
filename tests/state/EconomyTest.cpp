/*
 * Checks how StatesManager handles money on a lane of known income: what builds up while the game
 * is away, what a lap brings in, what a purchase takes, and which topping the lottery draws. SetUp
 * starts a manager over a fresh store; the tests then write straight into its state and call the
 * manager. The leaving time has to be set before rareSlot2, which counts from it. Lottery tests
 * that need other weights drop the manager, build a new Pro and restart the game.
 */
#include "GameStateFixture.h"

#include <limits>
#include <set>

using namespace statetest;

namespace {
// The lane of the worked amounts: levels 5, 5 and 6 on ordinary plates, 640 a lap.
class Economy : public GameStateFixture {
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        start();
        fillLane(st(), {5, 5, 6});
    }
    void leftSecondsAgo(double seconds) { st().lastLaneDeactiveTime(clock.epochMs() - seconds * 1000); }
    // The level-6 sushi of slot 2 on a rare plate whose bonus ends `endsAfterLeaving` seconds
    // after the game was left.
    void rareSlot2(double endsAfterLeaving)
    {
        (*st().platesAtLane)[2] = 1;
        (*st().platesRarePutTimeAtLane)[2] =
            st().lastLaneDeactiveTime() - Pro::PLATE_RARE_SECONDS * 1000.0 + endsAfterLeaving * 1000;
    }
};

struct IdleCase {
    double secondsAway;
    double expected;
};

class IdleEarnings : public Economy, public ::testing::WithParamInterface<IdleCase> {};
} // namespace

TEST_P(IdleEarnings, FollowTheThreeBands)
{
    leftSecondsAgo(GetParam().secondsAway);
    EXPECT_NEAR(manager->getHouchiMoney(), GetParam().expected, 5e-7);
    EXPECT_EQ(manager->getHouchiRarePlatesMoney(), 0);
}

// At 640 a lap, 960 for 45 seconds means a lap of 30 seconds and a full rate of 21.33 a second.
// That rate holds for 3600 seconds (76800), then falls evenly to a twentieth at 172800 seconds,
// which averages 11.2 a second and adds 1895040. From there 1.0667 a second is paid until 604800
// seconds, and nothing after. Whole seconds count, so 45.9 pays like 45.
INSTANTIATE_TEST_SUITE_P(WorkedAmounts, IdleEarnings,
                         ::testing::Values(IdleCase{45, 960}, IdleCase{3600, 76800}, IdleCase{3601, 76821.333273},
                                           IdleCase{7200, 152823.829787}, IdleCase{172800, 1971840},
                                           IdleCase{172801, 1971841.066667}, IdleCase{604800, 2432640},
                                           IdleCase{864000, 2432640}, IdleCase{45.9, 960}, IdleCase{0, 0}));

struct RareCase {
    const char* name;
    double secondsAway, rareEndsAfterLeaving;
    double expected, rareShare;
};

class RarePlateShare : public Economy, public ::testing::WithParamInterface<RareCase> {};

// The level-6 sushi's rare plate adds its share for the part of the absence its bonus lasted,
// at the full rate; only the share counts fractions of a second.
TEST_P(RarePlateShare, IsPaidForThePartOfTheAbsenceTheBonusLasted)
{
    leftSecondsAgo(GetParam().secondsAway);
    rareSlot2(GetParam().rareEndsAfterLeaving);
    EXPECT_NEAR(manager->getHouchiMoney(), GetParam().expected, 5e-7);
    EXPECT_NEAR(manager->getHouchiRarePlatesMoney(), GetParam().rareShare, 5e-7);
}

// The level-6 sushi earns 320 a lap and the rare plate triples it, so the share is 640 a lap or
// 21.33 a second: 1200 seconds add 25600 to 152823.83. If the bonus outlasts the absence, only the
// 600 seconds away count, 12800 for the lane and 12800 for the plate.
INSTANTIATE_TEST_SUITE_P(WorkedAmounts, RarePlateShare,
                         ::testing::Values(RareCase{"FullRate", 7200, 1200, 178423.829787, 25600},
                                           RareCase{"EndedBeforeLeaving", 7200, -600, 152823.829787, 0},
                                           RareCase{"OutlastsTheAbsence", 600, 1200, 25600, 12800},
                                           RareCase{"FractionsOfASecond", 7200, 1200.5, 178423.829787, 25610.666667}),
                         [](const auto& info) { return std::string(info.param.name); });

// A leaving time ahead of the clock, or one that is NaN, must pay nothing even with a rare plate
// on the lane; otherwise coming back would cost money.
TEST_F(Economy, IdleEarningsAreNeverNegative)
{
    leftSecondsAgo(-3600);
    EXPECT_EQ(manager->getHouchiMoney(), 0);
    rareSlot2(1200);
    EXPECT_EQ(manager->getHouchiMoney(), 0);
    EXPECT_EQ(manager->getHouchiRarePlatesMoney(), 0);
    st().lastLaneDeactiveTime(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(manager->getHouchiMoney(), 0);
}

TEST_F(Economy, LapIncomeAddsTheRarePlateMultiplier)
{
    (*st().platesAtLane)[1] = 1;
    // Slot 1 holds a level-5 sushi of 160, tripled to 480: 160 + 480 + 320 = 960. Passing false
    // leaves the plates out.
    EXPECT_EQ(manager->getProduces(), 960);
    EXPECT_EQ(manager->getProduces(false), 640);
    EXPECT_EQ(manager->getRarePlateNos(), (std::vector<int32_t>{1}));
    (*st().platesAtLane)[1] = -1;
    EXPECT_EQ(manager->getProduces(), 640) << "a slot without a plate counts as ordinary";
    EXPECT_TRUE(manager->getRarePlateNos().empty());
}

TEST_F(Economy, PurchaseSpendsOnlyWhatIsHeld)
{
    st().money(99);
    EXPECT_FALSE(manager->purchase(100));
    EXPECT_EQ(st().money(), 99);
    st().money(100);
    EXPECT_TRUE(manager->purchase(100));
    EXPECT_EQ(st().money(), 0);
    st().money(50);
    // Ordered comparisons with NaN are false, so a price that is no number must still end in a
    // refusal with the 50 kept.
    EXPECT_FALSE(manager->purchase(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(st().money(), 50);
}

TEST_F(Economy, DrawRangeIsTheTenNewestToppings)
{
    // The lower end is max - 9 but at least 1: 11 gives 2 to 11, while 10 still starts at 1.
    const std::vector<std::array<int32_t, 3>> cases{{1, 1, 1}, {10, 1, 10}, {11, 2, 11}, {25, 16, 25}};
    for (const auto& [max, lo, hi] : cases) {
        manager->updateChusenRange(max);
        EXPECT_EQ(manager->netaChusenMin(), lo) << max;
        EXPECT_EQ(manager->netaChusenMax(), hi) << max;
    }
}

TEST_F(Economy, LotteryStaysInsideTheDrawRange)
{
    rt::SeededRandom random(7);
    rt::setRandom(&random);
    for (int32_t max : {1, 3, 10, 25, 252}) {
        manager->updateChusenRange(max);
        for (int i = 0; i < 500; ++i) {
            int32_t n = manager->chusenNeta();
            ASSERT_GE(n, manager->netaChusenMin());
            ASSERT_LE(n, max);
        }
    }
}

namespace {
std::string shippedClipWith(const std::string& name, const std::string& neta)
{
    return name == "NetaKakuritsuTable" ? neta : Pro::readClipTable(name);
}
} // namespace

TEST_F(Economy, LotteryPicksByTheWeightsOfItsWindow)
{
    // The manager was built on *pro, so it has to go before that Pro is replaced.
    manager.reset();
    pro = std::make_unique<Pro>([](const std::string& n) {
        return shippedClipWith(n, "1\r1,1\r5,3,2\r1,1,1,1\r1,1,1,1,1\r1,1,1,1,1,1\r1,1,1,1,1,1,1\r1,1,1,1,1,1,1,1\r"
                                  "1,1,1,1,1,1,1,1,1\r1,1,1,1,1,1,1,1,1,1");
    });
    pro->_start();
    restartGame();
    ScriptedRandom random;
    rt::setRandom(&random);
    manager->updateChusenRange(3);
    // u = floor(r x 10) + 1 of the ten weights.
    const std::vector<std::pair<int, int32_t>> draws{{1, 1}, {5, 1}, {6, 2}, {8, 2}, {9, 3}, {10, 3}};
    for (const auto& [u, topping] : draws) {
        // Each value lies in the middle of its tenth, so rounding cannot move it to a neighbour.
        // For u 6 it is 0.55, and floor(5.5) + 1 = 6 is past the first weight 5 but within 5 + 3,
        // hence topping 2.
        random.values = {(u - 1) / 10.0 + 0.05};
        EXPECT_EQ(manager->chusenNeta(), topping) << "u " << u;
    }
}

TEST_F(Economy, LotteryWithARejectedRowStillGivesAToppingOfItsRange)
{
    manager.reset();
    pro = std::make_unique<Pro>([](const std::string& n) {
        return shippedClipWith(n, "1\r1,1\r0,0,0\r1,1,1,1\r1,1,1,1,1\r1,1,1,1,1,1\r1,1,1,1,1,1,1\r1,1,1,1,1,1,1,1\r"
                                  "1,1,1,1,1,1,1,1,1\r1,1,1,1,1,1,1,1,1,1");
    });
    pro->_start();
    // Makes sure the all-zero row was really rejected, so that the draws below run without
    // weights.
    ASSERT_FALSE(pro->loadErrors().empty());
    restartGame();
    rt::SeededRandom random(3);
    rt::setRandom(&random);
    manager->updateChusenRange(3);
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(manager->chusenNeta());
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
}
