#include "GameSceneFixture.h"

#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/PlateEffectMC.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/SushiPlate.h"

using namespace gametest;

namespace {

class DragAndDrop : public GameSceneFixture {
protected:
    // A calm game at rank 2 (bin shown), the lane empty, the board cells as given.
    GameScene& game(std::vector<int32_t> cells, const std::function<void(States&)>& more = {})
    {
        return enterGame([&](States& st) {
            st.tutoCount(GameScene::TUTO_COMPLETE);
            st.rank(2);
            st.gachaInitPopDispFlg(1);
            st.reviewedFlg(1);
            st.newestSushiNo(20);
            st.lastLoginSortTime(main->getGameTime());
            // No money-unit notice comes in the way of the drags.
            for (size_t u = 0; u < 4; ++u)
                (*st.tanniDispFlgs)[u] = 1;
            for (size_t i = 0; i < 18; ++i) {
                (*st.sushisAtBase)[i] = i < cells.size() ? cells[i] : -1;
                (*st.sushisAtLane)[i] = -1;
                (*st.platesAtLane)[i] = -1;
                (*st.platesRarePutTimeAtLane)[i] = 0;
            }
            if (more)
                more(st);
        });
    }
    Base& board() { return *scene().base; }
    Lane& lane() { return *scene().lane; }
    rt::Point cellAt(int i) { return originOf(*board().getSushi(i)); }
    rt::Point slotAt(int i) { return originOf(*lane().rotations[static_cast<size_t>(i)]); }
    rt::Point bin() { return originOf(*scene().gomibako); }
    rt::Point stock() { return originOf(*scene().plateStock); }
    int cell(int i) { return board().gridSushiNo(i); }
    int32_t emptySlot()
    {
        for (int i = 0; i < Lane::ROTATIONS_NUM_MAX; ++i)
            if (lane().sushiNos[static_cast<size_t>(i)] <= 0)
                return i;
        return -1;
    }
    int32_t delCnt(int32_t sushiNo) { return (*st().log_sushiDelCnt)[static_cast<size_t>(sushiNo)]; }
    int32_t lanePlace(int32_t sushiNo)
    {
        for (int i = 0; i < Lane::ROTATIONS_NUM_MAX; ++i)
            if (lane().sushiNos[static_cast<size_t>(i)] == sushiNo)
                return i;
        return -1;
    }
};

TEST_F(DragAndDrop, EqualSushiMergeOnTheBoardAndADropNearbyStillMerges)
{
    game({3, 3, 5, 5});
    int32_t exp = st().exp();
    drag(cellAt(0), cellAt(1));
    EXPECT_EQ(cell(0), -1);
    EXPECT_EQ(cell(1), 4);
    EXPECT_EQ(st().exp(), exp + Pro::MERGE_EXP);
    EXPECT_EQ(delCnt(3), 2);
    EXPECT_EQ(scene().dragMode(), GameScene::DRAG_MODE_NONE);
    EXPECT_FALSE(scene().dragContainer().isActive());

    // Released 40 units past the target it was over a frame before: the hit log merges it.
    rt::Point from = cellAt(2), target = cellAt(3);
    down(from);
    frame();
    for (int i = 1; i <= 4; ++i)
        moveTo({from.x + (target.x - from.x) * i / 4, from.y + 35});
    rt::Point past{target.x + 40, target.y + 35};
    moveTo(past);
    up(past);
    EXPECT_EQ(cell(2), -1);
    EXPECT_EQ(cell(3), 6);
}

TEST_F(DragAndDrop, AMergeAtTheModesCapPutsTheSushiBack)
{
    game({252, 252, 95, 95}, [](States& st) {
        st.gameMode(Pro::GAMEMODE_KIWAMI);
        st.newestSushiNo(252);
        st.endDispFlg(1);
    });
    drag(cellAt(0), cellAt(1));
    EXPECT_EQ(cell(0), 252);
    EXPECT_EQ(cell(1), 252);
    // Below the cap the same drop merges.
    drag(cellAt(2), cellAt(3));
    EXPECT_EQ(cell(3), 96);
}

TEST_F(DragAndDrop, ABoardSushiGoesOnTheLaneOnTheStocksTopPlate)
{
    game({5}, [](States& st) {
        (*st.plateStocks)[0] = 1; // a rare plate with 10 minutes left
        (*st.plateStocksNokoriTime)[0] = 600000;
    });
    int32_t slot = emptySlot();
    drag(cellAt(0), slotAt(slot));
    EXPECT_EQ(cell(0), -1);
    int32_t on = lanePlace(5);
    ASSERT_GE(on, 0);
    EXPECT_EQ(lane().plateNos[static_cast<size_t>(on)], 1);
    // The rare plate keeps its remaining time on the lane.
    EXPECT_NEAR(lane().platesRarePutTimes[static_cast<size_t>(on)], main->getGameTime() - 1800000 + 600000, 2000);
    EXPECT_NE(scene().plateStock->topPlateNo(), 1);
}

TEST_F(DragAndDrop, TheBinTakesABoardSushiForAPointAndTheUndoBringsItBack)
{
    game({5, 0});
    int32_t plate = scene().plateStock->topPlateNo();
    drag(cellAt(0), bin());
    EXPECT_EQ(cell(0), -1);
    EXPECT_EQ(st().gachaPoint(), 1);
    EXPECT_EQ(delCnt(5), 1);
    ASSERT_TRUE(main->stm->gomiData);
    EXPECT_EQ(main->stm->gomiData->type(), GomiData::TYPE_BASE);

    tap(centreOf(*scene().gomibako->tap_area));
    EXPECT_EQ(cell(0), 5);
    EXPECT_EQ(st().gachaPoint(), 0);
    EXPECT_EQ(delCnt(5), 0);
    EXPECT_EQ(st().log_gomiBackCnt(), 1u);
    EXPECT_FALSE(main->stm->gomiData);
    EXPECT_EQ(scene().plateStock->topPlateNo(), plate);

    // With no record a tap shows the points and changes nothing.
    tap(centreOf(*scene().gomibako->tap_area));
    EXPECT_EQ(cell(0), 5);
    EXPECT_EQ(st().log_gomiBackCnt(), 1u);
}

TEST_F(DragAndDrop, TheNewestSushiIsRefusedByTheBinExceptAtTheCap)
{
    game({20});
    down(cellAt(0));
    frame();
    EXPECT_TRUE(scene().gomibako->ng_mark->visible);
    rt::Point to{bin().x, bin().y + 35};
    for (int i = 1; i <= 6; ++i)
        moveTo({cellAt(0).x + (to.x - cellAt(0).x) * i / 6, cellAt(0).y + (to.y - cellAt(0).y) * i / 6});
    EXPECT_EQ(scene().dragContainer().alpha, 1);
    up(to);
    EXPECT_EQ(cell(0), 20);
    EXPECT_EQ(st().gachaPoint(), 0);
    EXPECT_FALSE(scene().gomibako->ng_mark->visible);

    game({252}, [](States& st) {
        st.gameMode(Pro::GAMEMODE_KIWAMI);
        st.newestSushiNo(252);
        st.endDispFlg(1);
    });
    drag(cellAt(0), bin());
    EXPECT_EQ(cell(0), -1);
    EXPECT_EQ(st().gachaPoint(), 1);
}

TEST_F(DragAndDrop, ALanePlateGoesToTheBinOrBackToItsSlot)
{
    game({}, [](States& st) {
        (*st.sushisAtLane)[3] = 4;
        (*st.platesAtLane)[3] = 0;
    });
    // Dropped nowhere in particular, it goes back to its slot.
    rt::Point from = slotAt(3);
    drag(from, {from.x, from.y + 5});
    EXPECT_EQ(lane().sushiNos[3], 4);
    EXPECT_EQ(scene().dragMode(), GameScene::DRAG_MODE_NONE);

    drag(slotAt(3), bin());
    EXPECT_EQ(lanePlace(4), -1);
    EXPECT_EQ(st().log_gomiLaneCnt(), 1u);
    EXPECT_EQ(st().gachaPoint(), 1);
    ASSERT_TRUE(main->stm->gomiData);
    EXPECT_EQ(main->stm->gomiData->type(), GomiData::TYPE_LANE);
    // The undo puts it back in the slot it was thrown from.
    int32_t thrownFrom = main->stm->gomiData->index();
    tap(centreOf(*scene().gomibako->tap_area));
    EXPECT_EQ(lane().sushiNos[static_cast<size_t>(thrownFrom)], 4);
    EXPECT_FALSE(main->stm->gomiData);
}

TEST_F(DragAndDrop, ARarePlateKeepsItsTimeWhileInTheBin)
{
    double put = 0;
    game({}, [&](States& st) {
        put = main->getGameTime() - 600000; // 20 minutes left
        (*st.sushisAtLane)[3] = 4;
        (*st.platesAtLane)[3] = 1;
        (*st.platesRarePutTimeAtLane)[3] = put;
    });
    drag(slotAt(3), bin());
    ASSERT_TRUE(main->stm->gomiData);
    double left = main->stm->gomiData->nokoriTime();
    EXPECT_NEAR(left, 1200000, 3000);
    clock.advance(10 * 60 * 1000);
    tap(centreOf(*scene().gomibako->tap_area));
    int32_t at = lanePlace(4);
    ASSERT_GE(at, 0);
    double remaining = lane().platesRarePutTimes[static_cast<size_t>(at)] + 1800000 - main->getGameTime();
    EXPECT_NEAR(remaining, left, 1000);
}

TEST_F(DragAndDrop, CrossingTheBoardEdgeTwiceLeavesOneArrivalForTheFlyingPlate)
{
    game({5, 7});
    rt::Point from = cellAt(0);
    rt::Point off{from.x, 560}; // over the lane, off the board
    down(from);
    frame();
    // Picked up over the board: the sushi alone, its plate still on the stock.
    SushiPlate* held = scene().dragContainer().sushiPlate();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->visible);
    EXPECT_FALSE(held->plate_mc->visible) << "over the board the held sushi has no plate";
    EXPECT_TRUE(scene().plateStock->stock0->plate_mc->visible);
    // Off the board: the stock's plate flies under the held sushi.
    moveTo({from.x, from.y - 120});
    moveTo(off);
    ASSERT_EQ(scene().dragContainer().sushiPlate(), held);
    EXPECT_FALSE(held->plate_mc->visible);
    // Straight back over the board before it lands: the plate turns back to the stock.
    moveTo(from);
    moveTo({from.x + 30, from.y});
    frames(12);
    EXPECT_FALSE(scene().plateEff_mc->isActive());
    // It arrived at the stock: the stock shows it, the held sushi (over the board) has none.
    EXPECT_TRUE(scene().plateStock->stock0->plate_mc->visible);
    EXPECT_FALSE(held->plate_mc->visible);
    up({from.x + 30, from.y});
    EXPECT_EQ(cell(0), 5);
}

// Where the player sees the held sushi: at the pick-up first (from the stock a little above the
// finger, so that the finger does not hide it), then following the finger at the drag's offset.
TEST_F(DragAndDrop, TheHeldSushiStartsWhereItWasPickedUpThenFollowsAboveTheFinger)
{
    struct Case {
        const char* from;
        double liftAtPickUp;
    };
    for (Case c : {Case{"board", 0}, Case{"stock", -25}}) {
        SCOPED_TRACE(c.from);
        // A full lane keeps the stock's sushi waiting.
        game({5}, [](States& st) {
            for (size_t i = 0; i < 18; ++i) {
                (*st.sushisAtLane)[i] = 1 + static_cast<int32_t>(i % 2);
                (*st.platesAtLane)[i] = 0;
            }
            st.stockOnSushiNo(3);
        });
        const rt::Point p = std::string(c.from) == "board" ? cellAt(0) : stock();
        down(p);
        frame();
        ASSERT_NE(scene().dragContainer().sushiPlate(), nullptr);
        rt::Point held = originOf(scene().dragContainer());
        EXPECT_NEAR(held.x, p.x, 1);
        EXPECT_NEAR(held.y, p.y + c.liftAtPickUp, 1);
        const rt::Point finger{p.x + 40, p.y - 60};
        moveTo({p.x + 20, p.y - 30});
        moveTo(finger);
        held = originOf(scene().dragContainer());
        EXPECT_NEAR(held.x, finger.x, 1);
        EXPECT_NEAR(held.y, finger.y + DragContainer::FOLLOW_OFFSET_Y, 1);
        up(finger);
        frames(2);
    }
}

TEST_F(DragAndDrop, AStockSushiReturnsToTheStockUnlessItReachesTheLaneOrTheBin)
{
    // A full lane keeps the stock's sushi waiting.
    game({}, [](States& st) {
        for (size_t i = 0; i < 18; ++i) {
            (*st.sushisAtLane)[i] = 1 + static_cast<int32_t>(i % 2);
            (*st.platesAtLane)[i] = 0;
        }
        st.stockOnSushiNo(3);
    });
    ASSERT_EQ(scene().plateStock->sushiNo(), 3);
    drag(stock(), cellAt(0));
    EXPECT_EQ(scene().plateStock->sushiNo(), 3);
    EXPECT_EQ(cell(0), -1);
    drag(stock(), bin());
    EXPECT_EQ(scene().plateStock->sushiNo(), -1);
    ASSERT_TRUE(main->stm->gomiData);
    EXPECT_EQ(main->stm->gomiData->type(), GomiData::TYPE_STOCK);
}

} // namespace
