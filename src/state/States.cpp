/*
 * Builds the record of a new player, giving each vector its length and fill and stamping three
 * time fields from one clock reading so that they start equal. The scalars not set here keep the
 * defaults declared in the class. The ticket and achievement tables in pro must be filled
 * beforehand, because their counts are read only at this point.
 */
#include "state/States.h"

#include "platform/Clock.h"
#include "state/Pro.h"

#include <algorithm>

States::States(const Pro& pro)
{
    const double now = rt::clock().epochMs();
    lastShariPutTime_ = now;
    lastLaneDeactiveTime_ = now;
    lastShariMcStockCntTime_ = now;

    // -1 means nothing in the slot, since 0 is a real value: base slots 0 and 1 are set to 0
    // below.
    sushisAtLane = makeIntVector(Pro::SUSHI_LANE_NUM_MAX, -1);
    platesAtLane = makeIntVector(Pro::SUSHI_LANE_NUM_MAX, -1);
    platesRarePutTimeAtLane = makeNumberVector(Pro::SUSHI_LANE_NUM_MAX, 0);
    sushisAtBase = makeIntVector(Pro::SUSHI_BASE_NUM_MAX, -1);
    (*sushisAtBase)[0] = 0;
    (*sushisAtBase)[1] = 0;
    plateStocks = makeIntVector(PLATE_NUM_MAX, 0);
    plateStocksNokoriTime = makeNumberVector(PLATE_NUM_MAX, 0);
    // NOTE: never shorter than the three ticket types the game indexes, whatever the table holds.
    ticketsNum = makeIntVector(static_cast<size_t>(std::max(pro.TICKET_TYPE_NUM(), 3)), 0);
    tanniDispFlgs = makeIntVector(TANNI_NUM, 0);
    const auto achievements = static_cast<size_t>(pro.ACHIEVEMENT_NUM());
    achievementReleaseFlgs = makeIntVector(achievements, 0);
    achievementCheckDetailFlgs = makeIntVector(achievements, 0);
    achievementNoticeFlgs = makeIntVector(achievements, 0);
    titlePutSushiNo = makeIntVector(PUT_MC_NUM, -1);
    titlePutSushiPosX = makeIntVector(PUT_MC_NUM, -1);
    titlePutSushiPosY = makeIntVector(PUT_MC_NUM, -1);
    darkmatterSushiNo = makeIntVector(Pro::DARKMATTER_NUM_MAX, -1);
    // The + 1 makes number 252 itself a valid index.
    log_sushiDelCnt = makeIntVector(Pro::MERGE_LV_MAX_KIWAMI + 1, LOG_SUSHI_DEL_DEFAULT);
    qLvClearFlgs = makeIntVector(Q_LV_NUM, 0);
    qCounter = makeIntVector(Q_LV_NUM, 0);
    qCorrectCounter = makeIntVector(Q_LV_NUM, 0);
    qLvReleaseDisplayedFlgs = makeIntVector(Q_LV_NUM, 0);
}
