/*
 * Runs the rice dispenser against a fake board and a clock that the test moves by hand. The stock
 * and the times of the last refill, drop and stop live in the game state, so a test writes them
 * first, then builds the machine with make, and then plays frames. What the machine did is read
 * back from the drops the board recorded and from the same state values. Times are in
 * milliseconds.
 */
#include "lane/ShariSetMachine.h"

#include "state/GameStateFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace statetest;

namespace {

// Stands in for the lane: -1 is an empty cell, and an accepted drop writes 0 there, so the machine
// sees the cell as taken from then on.
class FakeBoard final : public ShariSetMachine::Host {
public:
    std::vector<int32_t> stats = std::vector<int32_t>(18, -1);
    std::vector<int32_t> drops;
    bool fever = false;
    int gaugeUpdates = 0;

    bool setShari(int32_t index) override
    {
        if (fever)
            return false;
        stats[index] = 0;
        drops.push_back(index);
        return true;
    }
    const std::vector<int32_t>& gridStats() const override { return stats; }
    void updateShariGauge(int32_t, int32_t) override { ++gaugeUpdates; }
};

class Dispenser : public GameStateFixture {
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        start();
        // Holds the bit 16 that drops wait for, so only the tutorial test has to deal with it.
        st().tutoCount(127);
        st().rank(1);
    }
    double now() const { return clock.epochMs(); }
    // Fill the state before calling this: a cool-down that has already run out is settled here,
    // before the first frame.
    ShariSetMachine& make(int32_t cells)
    {
        machine = std::make_unique<ShariSetMachine>(board, *manager);
        machine->_update(cells);
        return *machine;
    }
    void frames(int n, bool houdai = false)
    {
        for (int i = 0; i < n; ++i) {
            machine->play_loop(houdai);
            // The clock moves after the frame, so the first frame runs at the present time and 24
            // frames take one second.
            clock.advance(1000.0 / 24);
        }
    }

    FakeBoard board;
    std::unique_ptr<ShariSetMachine> machine;
};

TEST_F(Dispenser, RefillsOneStockPerIntervalUpToTheCapacity)
{
    st().shariMachineStockCnt(21);
    st().lastShariMcStockCntTime(now());
    st().lastShariPutTime(now());
    board.stats.assign(18, 1); // a full board: no drop takes stock
    make(4);
    EXPECT_EQ(machine->SHARI_STOCK_NUM(), 22);
    // 900000 ms shared among 22 stocks is 40909.09, cut to 40909.
    EXPECT_EQ(machine->KAIFUKU_TIMES(), 40909);
    machine->play_loop();
    clock.advance(40908);
    machine->play_loop();
    EXPECT_EQ(st().shariMachineStockCnt(), 21);
    clock.advance(1001);
    machine->play_loop();
    EXPECT_EQ(st().shariMachineStockCnt(), 22);
    // The refill is stamped with the present time, so the 1000 ms beyond the interval are not
    // carried over to the next stock.
    EXPECT_EQ(st().lastShariMcStockCntTime(), now());
}

TEST_F(Dispenser, ACatchUpDropCanTakeTheStockBelowZeroAndStartTheCoolDown)
{
    st().shariMachineStockCnt(1);
    st().lastShariMcStockCntTime(now());
    st().lastShariPutTime(now() - 10000);
    make(5);
    machine->play_loop();
    EXPECT_EQ(board.drops, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    // The drops owed for ten seconds all fall in one frame, and the stock does not stop them
    // halfway: 1 - 5 = -4. Code that reads the stock must therefore expect values below zero.
    EXPECT_EQ(st().shariMachineStockCnt(), -4);
    EXPECT_FALSE(machine->isActive());
    EXPECT_EQ(st().lastShariMcDeactiveTime(), now());
}

TEST_F(Dispenser, CoolDownOverLongAgoFillsEveryEmptyCellOnTheFirstFrame)
{
    st().shariMachineStockCnt(0);
    st().lastShariMcDeactiveTime(now() - 5 * 900000.0);
    st().lastShariMcStockCntTime(now());
    board.stats[2] = 1;
    make(6);
    EXPECT_TRUE(machine->isActive());
    // The stock is full again as soon as the machine is built. The first frame then fills the five
    // empty cells, passing over cell 2, which leaves 22 - 5 = 17.
    EXPECT_EQ(st().shariMachineStockCnt(), 22);
    machine->play_loop();
    EXPECT_EQ(board.drops, (std::vector<int32_t>{0, 1, 3, 4, 5}));
    EXPECT_EQ(st().shariMachineStockCnt(), 17);
}

TEST_F(Dispenser, CoolDownEndsAtNineHundredThousandMilliseconds)
{
    st().shariMachineStockCnt(0);
    st().lastShariMcDeactiveTime(now());
    make(4);
    EXPECT_FALSE(machine->isActive());
    // 898000 ms and 24 frames make 899000, one second short. The next 1000 ms reach the limit, and
    // the 30 frames after it give the machine time to wake and drop.
    clock.advance(898000);
    frames(24);
    EXPECT_FALSE(machine->isActive());
    clock.advance(1000);
    frames(30);
    EXPECT_TRUE(machine->isActive());
    EXPECT_FALSE(board.drops.empty()) << "the first rice falls right after the cool-down";
}

TEST_F(Dispenser, DropsVisitTheCellsInUseInTurn)
{
    st().lastShariMcStockCntTime(now());
    st().lastShariPutTime(now());
    make(3);
    for (int i = 0; i < 4; ++i) {
        clock.advance(2001);
        machine->play_loop();
        // With every cell emptied again, a search from cell 0 would choose 0 each time; the order
        // 0, 1, 2, 0 shows that the machine goes on from its last index.
        board.stats.assign(18, -1);
    }
    EXPECT_EQ(board.drops, (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(machine->lastIndex(), 0);
}

TEST_F(Dispenser, FullBoardKeepsTheStockAndRecordsTheAttempt)
{
    st().lastShariPutTime(now() - 6000);
    st().lastShariMcStockCntTime(now());
    board.stats.assign(18, 1);
    make(4);
    machine->play_loop();
    EXPECT_TRUE(board.drops.empty());
    EXPECT_EQ(st().shariMachineStockCnt(), 22);
    // The attempt restarts the wait, so drops missed on a full board do not pile up and fall
    // together once a cell is free.
    EXPECT_EQ(st().lastShariPutTime(), now());
}

TEST_F(Dispenser, NothingFallsBeforeTheTutorialPutAPlateOnTheLane)
{
    st().tutoCount(15);
    st().lastShariPutTime(now() - 6000);
    make(4);
    frames(50, true);
    EXPECT_TRUE(board.drops.empty());
    // Bit 16 opens the dispenser; without it even raining rice gave nothing in 50 frames. Two
    // frames are enough now, as raining rice falls on every second one.
    st().tutoCount(15 | 16);
    frames(2, true);
    EXPECT_FALSE(board.drops.empty());
}

TEST_F(Dispenser, RainingRiceDropsEverySecondFrameWithoutStock)
{
    // Ten frames last about 417 ms, too short for an ordinary drop, so all five drops come from
    // the rain.
    st().lastShariPutTime(now());
    st().lastShariMcStockCntTime(now());
    make(18);
    frames(10, true);
    EXPECT_EQ(board.drops.size(), 5u);
    EXPECT_EQ(st().shariMachineStockCnt(), 22);
}

TEST_F(Dispenser, StoredTimesInTheFutureGiveNoRefillAndNoDrop)
{
    st().shariMachineStockCnt(10);
    // Times an hour ahead stay ahead after the clock has moved 102 seconds, so the time passed is
    // negative and must count as none.
    st().lastShariPutTime(now() + 3600000);
    st().lastShariMcStockCntTime(now() + 3600000);
    make(4);
    clock.advance(100000);
    frames(48);
    EXPECT_TRUE(board.drops.empty());
    EXPECT_EQ(st().shariMachineStockCnt(), 10);
}

class ZeroCapacityDispenser : public Dispenser {
protected:
    void SetUp() override
    {
        // Must be in place before Dispenser::SetUp starts the game state. Only the rank table is
        // replaced, by one row with a capacity of 0; the other tables are read as usual.
        pro = std::make_unique<Pro>([](const std::string& name) {
            return name == "RankTable" ? std::string("40,4,0\n") : Pro::readClipTable(name);
        });
        Dispenser::SetUp();
    }
};

TEST_F(ZeroCapacityDispenser, ACapacityOfZeroNeverDividesAndGivesNoRice)
{
    st().shariMachineStockCnt(0);
    st().lastShariMcDeactiveTime(0);
    make(4);
    EXPECT_EQ(machine->SHARI_STOCK_NUM(), 0);
    // The interval is the cool-down shared by the capacity, so a capacity of 0 needs its own
    // answer, which is 0.
    EXPECT_EQ(machine->KAIFUKU_TIMES(), 0);
    clock.advance(100000);
    frames(100);
    EXPECT_TRUE(board.drops.empty());
    EXPECT_EQ(st().shariMachineStockCnt(), 0);
}

} // namespace
