/*
 * Pins down what a States record built on a fresh Pro holds, and how its setters convert the
 * numbers they are given. The fixture installs a virtual clock before a test builds its record,
 * because some time fields are expected to start at that clock's reading. The first test compares
 * the defaults; the other two write through setters and read back, which exposes clamping at zero
 * and narrowing to 32 bits.
 */
#include "platform/Clock.h"
#include "state/Pro.h"
#include "state/States.h"

#include <gtest/gtest.h>

namespace {
struct FreshRecord : ::testing::Test {
    void SetUp() override { rt::setClock(&clock); }
    // The clock is a member of the fixture, so it is uninstalled here, before it is destroyed.
    void TearDown() override { rt::setClock(nullptr); }
    rt::VirtualClock clock{1798372800000.0};
    Pro pro;
};
} // namespace

TEST_F(FreshRecord, HoldsTheDefaultsOfANewGame)
{
    States s(pro);
    EXPECT_EQ(*s.sushisAtBase, (std::vector<int32_t>{0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(*s.sushisAtLane, std::vector<int32_t>(18, -1));
    EXPECT_EQ(*s.platesAtLane, std::vector<int32_t>(18, -1));
    EXPECT_EQ(*s.platesRarePutTimeAtLane, std::vector<double>(18, 0));
    EXPECT_EQ(*s.plateStocks, std::vector<int32_t>(4, 0));
    EXPECT_EQ(*s.plateStocksNokoriTime, std::vector<double>(4, 0));
    EXPECT_EQ(s.stockOnSushiNo(), -1);
    EXPECT_EQ(s.shariMachineStockCnt(), 22);
    EXPECT_EQ(s.lastNetaPageNo(), 1);
    EXPECT_EQ(s.newestNetaNo(), 1);
    EXPECT_EQ(s.newestSushiNo(), 1);
    EXPECT_EQ(s.rank(), 1);
    EXPECT_EQ(s.suiteiEndNetaNo(), -1);
    // Exact equality holds only while the virtual clock stands still between building the record
    // and this check.
    EXPECT_EQ(s.lastShariPutTime(), clock.epochMs());
    EXPECT_EQ(s.lastLaneDeactiveTime(), clock.epochMs());
    EXPECT_EQ(s.lastShariMcStockCntTime(), clock.epochMs());
    for (double t : {s.lastLoginSortTime(), s.lastShariMcDeactiveTime(), s.lastGachaRenTime(),
                     s.lastGachaPremiumRewardTime(), s.lastFeverTime(), s.lastFeverRewardCancelTime(),
                     s.lastTairyousaiEndTime()})
        EXPECT_EQ(t, 0);
    // One slot for each number from 0 to 252, so a sushi number indexes it directly.
    EXPECT_EQ(s.log_sushiDelCnt->size(), 253u);
    EXPECT_EQ(s.tanniDispFlgs->size(), 130u);
    EXPECT_EQ(s.achievementReleaseFlgs->size(), 87u);
    EXPECT_EQ(s.achievementNoticeFlgs->size(), 87u);
    EXPECT_EQ(s.achievementCheckDetailFlgs->size(), 87u);
    EXPECT_EQ(*s.ticketsNum, std::vector<int32_t>(3, 0));
    EXPECT_EQ(*s.titlePutSushiNo, std::vector<int32_t>(30, -1));
    EXPECT_EQ(*s.titlePutSushiPosY, std::vector<int32_t>(30, -1));
    EXPECT_EQ(*s.darkmatterSushiNo, std::vector<int32_t>(10, -1));
    EXPECT_EQ(*s.qCounter, std::vector<int32_t>(6, 0));
    EXPECT_EQ(s.titlePutGariY(), 0);
}

TEST_F(FreshRecord, MoneyRankAndExpStoreZeroForANegativeValue)
{
    States s(pro);
    s.money(-5);
    // The default rank is 1, so reading 0 afterwards proves the setter stored zero and did not
    // just ignore the call.
    s.rank(-1);
    s.exp(-3);
    EXPECT_EQ(s.money(), 0);
    EXPECT_EQ(s.rank(), 0);
    EXPECT_EQ(s.exp(), 0);
    s.money(12.5);
    EXPECT_EQ(s.money(), 12.5);
    s.gachaPoint(-4);
    EXPECT_EQ(s.gachaPoint(), -4) << "other setters store what they are given";
}

TEST_F(FreshRecord, IntegerFieldsWrapAt32Bits)
{
    States s(pro);
    // 2500000000 - 4294967296 = -1794967296.
    s.gachaPoint(2500000000.0);
    EXPECT_EQ(s.gachaPoint(), -1794967296);
    s.log_putNetaCnt(-1);
    EXPECT_EQ(s.log_putNetaCnt(), 4294967295u);
    s.log_putNetaCnt(4294967296.0 + 3);
    EXPECT_EQ(s.log_putNetaCnt(), 3u);
    s.kiwamiClearCnt(4294967295.0);
    EXPECT_EQ(s.kiwamiClearCnt(), -1) << "held as uint, read as int";
    // The fraction is cut off, not rounded, otherwise this would read 2.
    s.exp(1.9);
    EXPECT_EQ(s.exp(), 1);
}
