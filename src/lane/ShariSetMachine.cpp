/*
 * Refills the rice stock and puts rice on the board by elapsed time, so time between calls counts
 * too. A monotonic clock lets play_loop do this work at most about once a second, while the saved
 * times are compared with Main::gameTime(). extract starts the cool-down when the stock runs out,
 * and toActiveCheck ends it and fills the stock. _update must be told whenever the number of cells
 * in use changes.
 */
#include "lane/ShariSetMachine.h"

#include "platform/Clock.h"
#include "shell/Main.h"
#include "state/StatesManager.h"

#include <cmath>

namespace {
constexpr uint32_t TUTO_LANE = 16;
constexpr uint32_t TUTO_COMPLETE = 127;
constexpr int32_t GRID_STAT_NONE = -1;
// NOTE: the gate needs more than 1,000 ms; one more makes the very next step run it even when
// no time has passed since.
constexpr double PER_SECOND_PAST = 1001;
} // namespace

ShariSetMachine::ShariSetMachine(Host& board, StatesManager& stm) : board_(board), stm_(stm)
{
    shariStockNum_ = stm_.pro.getRankShariSupplyNum(stm_.states().rank());
    // NOTE: a table may give a capacity of 0; then nothing refills instead of dividing by it.
    kaifukuTimes_ = shariStockNum_ > 0 ? DEACTIVE_TIMES / shariStockNum_ : 0;
    prevTimer_ = rt::clock().monotonicMs() - PER_SECOND_PAST;
}

void ShariSetMachine::_update(int32_t sushiNumMax)
{
    sushiNumMax_ = sushiNumMax;
    toActiveCheck(Main::gameTime());
}

void ShariSetMachine::play_loop(bool houdaiFlg)
{
    bool perSecond = false;
    double t = rt::clock().monotonicMs();
    if (t - prevTimer_ > 1000) {
        prevTimer_ = t;
        perSecond = true;
    }
    uint32_t tuto = stm_.states().tutoCount();
    if (tuto != TUTO_COMPLETE && (tuto & TUTO_LANE) == 0)
        return;
    // This mode places one rice on every second call and takes nothing from the stock; further
    // down the refill goes on, but the timed placing pauses.
    if (houdaiFlg) {
        if (houdaiFrameCnt_ < HOUDAI_BETWEEN_FRAMES) {
            ++houdaiFrameCnt_;
        } else {
            houdaiFrameCnt_ = 0;
            setShari(1);
        }
    }
    if (!perSecond)
        return;
    double now = Main::gameTime();
    if (stat_ == STAT_DEACTIVE) {
        toActiveCheck(now);
    } else {
        kaifukuStock(now);
        if (!houdaiFlg)
            extract(now);
    }
}

void ShariSetMachine::toActiveCheck(double now)
{
    States& s = stm_.states();
    if (s.shariMachineStockCnt() > 0) {
        stat_ = STAT_ACTIVE;
        return;
    }
    double end = s.lastShariMcDeactiveTime() + DEACTIVE_TIMES;
    if (end <= now) {
        stat_ = STAT_ACTIVE;
        // Makes the first rice fall due 1 ms after the cool-down ends. A later check finds more
        // due, 6 at 10001 ms after the end, before the limit by cells.
        s.lastShariPutTime(end - (BETWEEN_TIMES - 1));
        s.shariMachineStockCnt(shariStockNum_);
        stm_.save();
        prevTimer_ = rt::clock().monotonicMs() - PER_SECOND_PAST;
    } else {
        stat_ = STAT_DEACTIVE;
    }
}

void ShariSetMachine::kaifukuStock(double now)
{
    if (kaifukuTimes_ <= 0)
        return;
    States& s = stm_.states();
    // With a stock of 50, kaifukuTimes_ is 900000 / 50 = 18000, so 45000 ms give 2 rice.
    double n = std::floor((now - s.lastShariMcStockCntTime()) / kaifukuTimes_);
    if (!(n >= 1))
        return;
    double stock = s.shariMachineStockCnt() + n;
    s.shariMachineStockCnt(stock > shariStockNum_ ? shariStockNum_ : stock);
    // Renewed even when the stock is full, so a full stock saves up no time.
    s.lastShariMcStockCntTime(now);
    stm_.save();
}

void ShariSetMachine::extract(double now)
{
    States& s = stm_.states();
    if (s.shariMachineStockCnt() <= 0)
        return;
    double num = std::floor((now - s.lastShariPutTime()) / BETWEEN_TIMES);
    if (!(num >= 1))
        return;
    if (num > sushiNumMax_)
        num = sushiNumMax_;
    int32_t placed = setShari(static_cast<int32_t>(num));
    // Moves on even when no cell was free, so missed rice does not pile up; only what was placed
    // leaves the stock.
    s.lastShariPutTime(now);
    s.shariMachineStockCnt(s.shariMachineStockCnt() - placed);
    if (s.shariMachineStockCnt() <= 0) {
        stat_ = STAT_DEACTIVE;
        s.lastShariMcDeactiveTime(now);
    }
    stm_.save();
    board_.updateShariGauge(s.shariMachineStockCnt(), shariStockNum_);
}

// Walks round the cells in use, starting after the last one filled, so rice spreads over the
// board: with 6 cells and lastIndex_ at 4 it tries 5, 0, 1 and so on. Returns how many were
// placed, which may be fewer than asked.
int32_t ShariSetMachine::setShari(int32_t count)
{
    const std::vector<int32_t>& stats = board_.gridStats();
    int32_t cells = std::min<int32_t>(sushiNumMax_, static_cast<int32_t>(stats.size()));
    if (cells <= 0)
        return 0;
    int32_t placed = 0;
    int32_t index = lastIndex_;
    for (int32_t e = 0; e <= cells && placed < count; ++e) {
        ++index;
        if (index >= cells)
            index = 0;
        if (stats[index] == GRID_STAT_NONE && board_.setShari(index)) {
            lastIndex_ = index;
            ++placed;
        }
    }
    return placed;
}
