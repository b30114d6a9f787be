/*
 * Decides whether one achievement's condition holds right now, given its index. A table built at
 * compile time first routes the "whole lane of one attribute" indices to laneOfZokusei, and the
 * other indices go through a switch that compares counters and vectors of the States record with
 * fixed thresholds. Case 9 is the exception: it starts and resets a timer kept in the manager, so
 * it needs repeated calls to come true.
 */
#include "state/StatesManager.h"

#include "platform/Clock.h"

#include <algorithm>
#include <bitset>

namespace {
// Compared with a difference of two rt::getTimer() readings, so 300000 ms means five minutes
// without a gap.
constexpr double kBoardFullMs = 300000;
// Background release levels of the settings.
constexpr std::array<int32_t, 5> HAIKEI_RELEASE_LV_ARRAY{0, 36, 50, 64, 83};

// The attribute each "whole lane of one attribute" achievement asks for, -1 for the others.
constexpr std::array<int32_t, 87> kLaneZokusei = [] {
    std::array<int32_t, 87> a{};
    // The fill must come first: a zeroed entry would pass the >= 0 test in achievementCondition
    // and send an unrelated index to the lane check.
    for (auto& v : a)
        v = -1;
    a[3] = Pro::SUSHI_ZOKUSEI_TSUFU;
    // These runs rely on the attribute constants being consecutive: index 16, for example, gets
    // SUSHI_ZOKUSEI_BATTLESHIP + 2.
    for (int i = 14; i <= 20; ++i)
        a[i] = Pro::SUSHI_ZOKUSEI_BATTLESHIP + (i - 14);
    for (int i = 40; i <= 60; ++i)
        a[i] = Pro::SUSHI_ZOKUSEI_KOUKAKU + (i - 40);
    for (int i = 67; i <= 70; ++i)
        a[i] = Pro::SUSHI_ZOKUSEI_DRINK + (i - 67);
    return a;
}();
} // namespace

bool StatesManager::laneOfZokusei(int32_t id) const
{
    const auto& lane = states_->sushisAtLane;
    // A missing or short lane fails here, which lets the loop below index without further checks.
    if (!lane || lane->size() < static_cast<size_t>(Pro::SUSHI_LANE_NUM_MAX))
        return false;
    for (size_t i = 0; i < static_cast<size_t>(Pro::SUSHI_LANE_NUM_MAX); ++i) {
        int32_t v = (*lane)[i];
        if (v <= 0 || !pro.isZokusei(id, v))
            return false;
    }
    return true;
}

bool StatesManager::achievementCondition(int32_t index)
{
    const States& s = *states_;
    // The table is consulted before the switch, so a case label added for an index listed there
    // would never be reached.
    if (index >= 0 && index < static_cast<int32_t>(kLaneZokusei.size()) && kLaneZokusei[index] >= 0)
        return laneOfZokusei(kLaneZokusei[index]);

    // A slot that does not exist reads as -1, the same as an empty one.
    const auto laneAt = [&](size_t i) {
        return s.sushisAtLane && i < s.sushisAtLane->size() ? (*s.sushisAtLane)[i] : -1;
    };
    const auto quizCleared = [&](size_t course) {
        return s.qLvClearFlgs && course < s.qLvClearFlgs->size() && (*s.qLvClearFlgs)[course] > 0;
    };
    const auto lane = static_cast<size_t>(Pro::SUSHI_LANE_NUM_MAX);

    switch (index) {
    case 0: return 24.0 * 15 <= s.log_dragFramesMax();
    case 1: return 24.0 * 60 * 0.9 <= s.log_dragFramesMax();
    case 2: return 24.0 * 60 * 2.7 <= s.log_dragFramesMax();
    case 4: {
        // Slot 0 sets the pattern and the slots must then alternate: filled, empty, filled passes,
        // while two neighbours alike fail. Which sushi it is does not matter.
        const bool first = laneAt(0) > 0;
        for (size_t i = 0; i < lane; ++i) {
            if ((laneAt(i) > 0) != (i % 2 == 0 ? first : !first))
                return false;
        }
        return true;
    }
    case 5:
        if (!isLaneFill())
            return false;
        for (size_t i = 0; i < lane; ++i) {
            // isLaneFill has already ruled out empty slots, so isZokusei is asked about positive
            // numbers here.
            if (pro.isZokusei(Pro::SUSHI_ZOKUSEI_ROW, laneAt(i)))
                return false;
        }
        return true;
    case 6: return 1 <= s.gachaPremiumCnt();
    case 7: return 90 <= s.gachaPremiumCnt();
    case 8: return 1500 <= s.gachaPremiumCnt();
    case 9:
        // One unfilled slot restarts the wait from nothing. The value 0 doubles as "not running",
        // so the first call that finds the board full only records the start and still answers
        // false.
        if (!isBaseFill()) {
            shariFillHouchiStartTime = 0;
            return false;
        }
        if (shariFillHouchiStartTime == 0)
            shariFillHouchiStartTime = rt::getTimer();
        return kBoardFullMs <= rt::getTimer() - shariFillHouchiStartTime;
    case 10: return 10 <= s.log_helpOpenCnt();
    case 11: return 10 <= soundOffCnt;
    case 12: return 36000000 <= s.log_playTimeTotal();
    case 13:
        // Each number of this attribute must lie somewhere on the lane; slot order and extra sushi
        // are ignored.
        for (int32_t no : pro.zokuseiSushiNos(Pro::SUSHI_ZOKUSEI_OKOSAMA)) {
            bool found = false;
            for (size_t i = 0; i < lane && !found; ++i)
                found = laneAt(i) == no;
            if (!found)
                return false;
        }
        return true;
    case 21: return 100u <= s.log_putNetaCnt();
    case 22: return 1000u <= s.log_putNetaCnt();
    case 23: return 10000u <= s.log_putNetaCnt();
    case 24: return 50000u <= s.log_putNetaCnt();
    case 25: return 100u <= s.log_gomiLaneCnt();
    case 26: return isLaneFill();
    case 27: return 300u <= s.log_shariMazeCnt();
    case 28: return 3000u <= s.log_shariMazeCnt();
    case 29: return 30000u <= s.log_shariMazeCnt();
    case 30: return 5u <= s.log_shariRewardCnt();
    case 31: return 1u <= s.log_mergeExtendCnt();
    case 32: return Pro::SUSHI_LANE_NUM_MAX - 2.0 <= s.log_mergeLengthMax();
    case 33: return Pro::MERGE_LV_MAX_NORMAL <= s.newestNetaNo();
    case 34: return 1u <= s.log_rarePlateMergeCnt();
    case 35: return 5u <= s.log_gomiBackCnt();
    case 36: return 10u <= s.log_gomiBackCnt();
    case 37: return 50u <= s.log_gomiBackCnt();
    case 38: return 1u <= s.log_feverTopSpeedOver();
    case 39: return 1u <= s.log_feverAtLaneFillCnt();
    case 61: return 24.0 * 60 * 4.5 <= s.log_dragFramesMax();
    case 62: return 100000u <= s.log_putNetaCnt();
    case 63: return 1000u <= s.log_gomiLaneCnt();
    case 64: return 100000u <= s.log_shariMazeCnt();
    case 65: return Pro::SUSHI_LANE_NUM_MAX * 1.5 - 2 <= s.log_mergeLengthMax();
    case 66: return Pro::SUSHI_LANE_NUM_MAX * 2.0 - 2 <= s.log_mergeLengthMax();
    case 71: {
        if (!isLaneFill())
            return false;
        // The bitset covers 0 to MERGE_LV_MAX. isLaneFill guarantees positive numbers, and the
        // upper bound is tested before seen.test, which throws on an index out of range.
        std::bitset<Pro::MERGE_LV_MAX + 1> seen;
        for (size_t i = 0; i < lane; ++i) {
            int32_t v = laneAt(i);
            if (v > Pro::MERGE_LV_MAX)
                return false;
            if (seen.test(static_cast<size_t>(v)))
                return false;
            seen.set(static_cast<size_t>(v));
        }
        return true;
    }
    case 72: return 1u <= s.log_oiWasabiCnt();
    // Entry 0 is skipped because its level is 0; cases 73 to 76 ask for 36, 50, 64 and 83.
    case 73: return HAIKEI_RELEASE_LV_ARRAY[1] <= s.newestSushiNo();
    case 74: return HAIKEI_RELEASE_LV_ARRAY[2] <= s.newestSushiNo();
    case 75: return HAIKEI_RELEASE_LV_ARRAY[3] <= s.newestSushiNo();
    case 76: return HAIKEI_RELEASE_LV_ARRAY[4] <= s.newestSushiNo();
    case 77: return 1u <= s.log_kiwamiSceneInCnt();
    case 78: return 100u <= s.log_kiwamiSceneInCnt();
    case 79: return 1u <= s.log_settingGomibakoCnt();
    case 80: return 10u <= s.log_settingHaikeiCnt();
    case 81: return 1 <= s.kiwamiClearCnt();
    case 82: return 10u <= s.log_tairyousaiCnt();
    case 83: return quizCleared(0);
    case 84: return quizCleared(3);
    case 85: return quizCleared(4);
    case 86: return quizCleared(5);
    default: return false;
    }
}
