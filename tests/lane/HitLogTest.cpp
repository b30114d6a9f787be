/*
 * Checks the log of recent positions that snaps a drop to the newest logged target when it is near
 * enough, and gives -1 otherwise.
 */
#include "lane/HitLog.h"

#include <gtest/gtest.h>

namespace {

TEST(HitLog, NewestLoggedTargetSnapsADropWithinFiftyUnits)
{
    struct Case {
        int32_t x, y, expected;
    };
    // The limit is a straight distance below 50: (135, 135) is 49.5 from (100, 100), while (136,
    // 136) is 50.9.
    for (Case c : {Case{100, 100, 3}, Case{149, 100, 3}, Case{150, 100, -1}, Case{135, 135, 3}, Case{136, 136, -1}}) {
        HitLog log;
        log.updateLog(0, 0);
        log.updateLog(100, 100, 3);
        log.updateLog(120, 100, -1);
        EXPECT_EQ(log.getLastHitTargetIndex(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST(HitLog, OnlyTheLastFiveEntriesCountAndOlderTargetsAreNeverTried)
{
    HitLog log;
    log.updateLog(0, 0, 7);
    // Five entries without a target push target 7 out.
    for (int i = 0; i < 5; ++i)
        log.updateLog(300, 300, -1);
    EXPECT_EQ(log.getLastHitTargetIndex(0, 0), -1);

    HitLog two;
    two.updateLog(0, 0, 1);
    two.updateLog(500, 500, 2);
    EXPECT_EQ(two.getLastHitTargetIndex(0, 0), -1);
    EXPECT_EQ(two.getLastHitTargetIndex(510, 500), 2);
}

TEST(HitLog, EmptyLogHasNoTarget)
{
    HitLog log;
    EXPECT_EQ(log.getLastHitTargetIndex(0, 0), -1);
    log.updateLog(0, 0);
    EXPECT_EQ(log.getLastHitTargetIndex(0, 0), -1);
}

} // namespace
