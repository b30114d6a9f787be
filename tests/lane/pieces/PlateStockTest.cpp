/*
 * Checks the stock of four plates that feeds the lane: how plates are drawn, given away, given
 * back and saved. Removing the front plate moves the others up and fills the last place, first
 * from plates pushed out earlier and otherwise by a draw. A scripted random source and a virtual
 * clock make draws and rare times exact, and hooks stand for the lane and the scene. Taps and
 * feeding take effect in play_loop, so cases set up a condition and then step. A last case times a
 * plate's flight to its target.
 */
#include "PieceFixture.h"

#include "lane/pieces/PlateEffectMC.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/SushiPlate.h"
#include "state/GomiData.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

using piecetest::PieceFixture;

namespace {

// Keeps one stock whose lane and scene answers are plain flags that a case can flip. Offers to the
// lane are recorded in fed.
class Stock : public PieceFixture {
protected:
    void SetUp() override
    {
        PieceFixture::SetUp();
        // The scripted source has to be in place before the stock is built, so that draws made
        // from then on use it.
        rt::setRandom(&random);
        stock = build();
    }
    void TearDown() override
    {
        // The stock was built on the manager and the store, so it goes before the base takes those
        // down.
        stock.reset();
        PieceFixture::TearDown();
    }
    // Also used to build a second stock over the same state, as a scene reload would.
    std::unique_ptr<PlateStock> build()
    {
        auto s = std::make_unique<PlateStock>(manager.get(), pro.get());
        PlateStock::Links links;
        links.canAddPlate_stock = [this] { return laneFree; };
        links.addPlate = [this](int32_t sushi, int32_t plate, int32_t index, double putTime) {
            // Records the offer before answering, so a refused plate appears in fed too.
            fed.push_back({sushi, plate, index, putTime});
            return laneTakes;
        };
        links.dragPlateStock_start = [this](int32_t, int32_t) { return sceneAllowsDrag; };
        s->_init(links);
        return s;
    }
    std::array<int32_t, 4> plates() const { return stock->plateNos(); }
    double now() const { return clock.epochMs(); }

    struct Fed {
        int32_t sushi, plate, index;
        double putTime;
    };
    statetest::ScriptedRandom random;
    std::unique_ptr<PlateStock> stock;
    std::vector<Fed> fed;
    bool laneFree = true;
    bool laneTakes = true;
    bool sceneAllowsDrag = true;
};

// The whole life of a rare plate in milliseconds, 30 minutes.
constexpr double FULL = 1800000;

TEST_F(Stock, ADrawnRarePlateKeepsEveryLaterDrawOrdinary)
{
    EXPECT_EQ(plates(), (std::array<int32_t, 4>{0, 0, 0, 0}));
    random.values = {0.99, 0.99, 0.99};
    stock->delTopPlate();
    // A draw of 0.99 gives the rare plate, number 1, in the last place.
    EXPECT_EQ(plates(), (std::array<int32_t, 4>{0, 0, 0, 1}));
    stock->delTopPlate();
    EXPECT_EQ(plates()[3], 0);
    stock->delTopPlate();
    stock->delTopPlate();
    // Each removal moves the rare plate up one place: last after the first, front after the
    // fourth.
    EXPECT_EQ(plates()[0], 1);
    // Gone from the stock onto the lane, it still keeps the draws ordinary.
    (*st().platesAtLane)[5] = 1;
    stock->delTopPlate();
    EXPECT_EQ(plates()[3], 0);
    (*st().platesAtLane)[5] = 0;
    // With no rare plate in the stock or on the lane, a high draw gives one again.
    random.values = {0.99};
    stock->delTopPlate();
    EXPECT_EQ(plates()[3], 1);
}

TEST_F(Stock, RarePlateWaitsWithItsFullTimeAndLastsItOnTheLane)
{
    random.values = {0.99};
    stock->delTopPlate();
    for (int i = 0; i < 3; ++i) {
        // Three waits of 10 minutes add up to the whole 30, yet the plate reaches the front with
        // its time untouched.
        clock.advance(600000);
        stock->delTopPlate();
    }
    EXPECT_EQ(stock->topPlateNo(), 1);
    EXPECT_EQ(stock->topPlateNokoriTime(), FULL);
    EXPECT_DOUBLE_EQ(stock->stock0->timeBarWidth(), 69);
    EXPECT_TRUE(stock->stock0->time_gauge->visible);
    EXPECT_FALSE(stock->stock1->time_gauge->visible);
    ASSERT_TRUE(stock->setSushi(4));
    // The step feeds the lane. With the full time left the put time is simply now, and the stock
    // moves on to an ordinary plate.
    stock->play_loop();
    ASSERT_EQ(fed.size(), 1u);
    EXPECT_EQ(fed[0].sushi, 4);
    EXPECT_EQ(fed[0].plate, 1);
    EXPECT_EQ(fed[0].index, -1);
    EXPECT_DOUBLE_EQ(fed[0].putTime, now());
    EXPECT_EQ(stock->sushiNo(), -1);
    EXPECT_EQ(stock->topPlateNo(), 0);
}

TEST_F(Stock, RareFrontWithSixHundredSecondsLeftGoesOnAtNowMinusTwentyMinutes)
{
    // Put on the lane 20 minutes ago, the plate has 1800000 - 1200000 = 600000 left. The put time
    // is worked back from that remainder, so it comes out as now - 1200000 again.
    stock->backPlate(1, now() - 1200000);
    EXPECT_DOUBLE_EQ(stock->topPlateNokoriTime(), 600000);
    EXPECT_DOUBLE_EQ(stock->getTopPlateRareTime(), now() - 1200000);
    stock->backPlate(0, 0);
    EXPECT_EQ(stock->getTopPlateRareTime(), 0);
    // A plate number of -1 means no plate and must not end up at the front.
    stock->backPlate(-1, 0);
    EXPECT_EQ(stock->topPlateNo(), 0);
}

TEST_F(Stock, UndoRestoresThePlacesAndTheDrawnBackPlateReturnsNext)
{
    stock->backPlate(1, now() - 1000);
    auto before = plates();
    auto beforeTimes = stock->plateStocksNokoriTime();
    random.values = {0.0};
    stock->delTopPlate();
    auto drawnBack = plates()[3];
    EXPECT_TRUE(stock->backLastPlate());
    EXPECT_EQ(plates(), before);
    EXPECT_EQ(stock->plateStocksNokoriTime(), beforeTimes);
    // The give-back pushed one plate out, the removal took it in again, and the undo pushed it out
    // once more, which leaves one.
    EXPECT_EQ(stock->backPlateCount(), 1u);
    random.values = {0.99};
    stock->delTopPlate();
    // The plate kept aside goes before a new draw, so the 0.99 does not decide this place.
    EXPECT_EQ(plates()[3], drawnBack);
    EXPECT_EQ(stock->backPlateCount(), 0u);
}

// Fault mended: one give-back after another no longer forgets the plate the first pushed out.
TEST_F(Stock, GiveBacksInARowKeepEveryPlatePushedOut)
{
    stock->backPlate(1, now());
    stock->delTopPlate(); // the rare plate is given away
    stock->backPlate(0, 0);
    stock->backPlate(0, 0);
    EXPECT_EQ(stock->backPlateCount(), 2u);
    EXPECT_TRUE(stock->backLastPlate());
    EXPECT_EQ(stock->topPlateNo(), 1);
    int rare = 0;
    // Eight removals outrun the plates kept aside, so the count must come down to 0. A 1 in the
    // last place would be a second rare plate.
    for (int i = 0; i < 8; ++i) {
        stock->delTopPlate();
        rare += stock->plateNos()[3] == 1;
    }
    EXPECT_EQ(stock->backPlateCount(), 0u);
    EXPECT_EQ(rare, 0);
}

// Fault mended: the same plate cannot be given back twice.
TEST_F(Stock, APlateGivenAwayComesBackOnce)
{
    stock->delTopPlate();
    EXPECT_TRUE(stock->backLastPlate());
    EXPECT_FALSE(stock->backLastPlate());
    // The record of the plate given away outlives a single stock, so a newly built one has to
    // refuse as well.
    EXPECT_FALSE(build()->backLastPlate());
}

// Fault mended: an undo after a scene reload still gets its plate back while the bin's record
// lives, and not after the record is gone.
TEST_F(Stock, GivenAwayPlateLivesAsLongAsTheBinsUndoRecord)
{
    stock->backPlate(1, now());
    stock->delTopPlate();
    manager->gomiData = GomiData(GomiData::TYPE_BASE, 5, 1, 2, 1000);
    // The new stock is built before the old one is destroyed, so both exist for a moment over the
    // same state.
    stock = build();
    EXPECT_TRUE(stock->backLastPlate());
    EXPECT_EQ(stock->topPlateNo(), 1);

    stock->delTopPlate();
    manager->gomiData.reset();
    stock = build();
    EXPECT_FALSE(stock->backLastPlate());
}

TEST_F(Stock, SetSushiRefusesWhileOneWaitsAndSavesTheStock)
{
    EXPECT_TRUE(stock->setSushi(12));
    EXPECT_FALSE(stock->setSushi(13));
    EXPECT_EQ(stock->sushiNo(), 12);
    EXPECT_EQ(stock->stock0->sushiNo(), 12);
    // The refused sushi makes no sound.
    EXPECT_EQ(count(LaneSound::SYSTEM_PUT_PLATE), 1);
    stock->backPlate(1, now() - 60000);
    // The stock is dropped before the restart, and what is read afterwards comes from the saved
    // state.
    stock.reset();
    StatesManager& again = restartGame();
    EXPECT_EQ(again.states().stockOnSushiNo(), 12);
    EXPECT_EQ((*again.states().plateStocks)[0], 1);
    EXPECT_DOUBLE_EQ((*again.states().plateStocksNokoriTime)[0], FULL - 60000);
}

TEST_F(Stock, FeedWaitsWhileTheLaneRefusesAndWhileDragging)
{
    stock->setSushi(7);
    laneFree = false;
    stock->play_loop();
    EXPECT_TRUE(fed.empty());
    laneFree = true;
    laneTakes = false;
    // The lane says it is free but refuses the plate itself. The offer is recorded, and the sushi
    // must stay for another try.
    stock->play_loop();
    EXPECT_EQ(fed.size(), 1u);
    EXPECT_EQ(stock->sushiNo(), 7);
    laneTakes = true;
    stock->mouseDown();
    stock->play_loop(); // fed before the tap is handled
    // Feeding comes first within a step, so the tap finds no sushi left to drag.
    EXPECT_EQ(stock->sushiNo(), -1);
    EXPECT_FALSE(stock->isDragging());
}

TEST_F(Stock, TapStartsADragOnlyWithAWaitingSushiAndTheScenesConsent)
{
    // A lane that is not free keeps the waiting sushi in the stock; otherwise it would be fed
    // before the tap counts.
    laneFree = false;
    stock->mouseDown();
    stock->play_loop();
    EXPECT_FALSE(stock->isDragging());
    stock->setSushi(3);
    sceneAllowsDrag = false;
    stock->mouseDown();
    stock->play_loop();
    EXPECT_FALSE(stock->isDragging());
    sceneAllowsDrag = true;
    stock->mouseDown();
    stock->play_loop();
    EXPECT_TRUE(stock->isDragging());
    EXPECT_EQ(stock->stock0->alpha, 0.5);
    laneFree = true;
    // The lane is free again, but a plate being dragged must not be fed from under the finger.
    stock->play_loop();
    EXPECT_TRUE(fed.empty());
    stock->resetCtrl();
    EXPECT_EQ(stock->stock0->alpha, 1);
}

TEST_F(Stock, CancelShakesTheFrontPlateAndDelTopPlateStopsIt)
{
    double restX = stock->stock0->x;
    stock->dispCancel();
    stock->play_loop();
    stock->play_loop();
    EXPECT_NE(stock->stock0->x, restX);
    stock->delTopPlate();
    // Removing the plate in mid-shake has to put the front place back exactly, or the offset would
    // stay with the next plate.
    EXPECT_EQ(stock->stock0->x, restX);
}

TEST_F(Stock, TopPlateVisibilityCarriesTheRareTimeBar)
{
    stock->backPlate(1, now());
    stock->setTopPlateVisible(false);
    EXPECT_FALSE(stock->stock0->plate_mc->visible);
    EXPECT_FALSE(stock->stock0->time_gauge->visible);
    stock->setTopPlateVisible(true);
    EXPECT_TRUE(stock->stock0->time_gauge->visible);
    stock->backPlate(0, 0);
    // Showing the front plate brings back the bar only for a rare one.
    stock->setTopPlateVisible(true);
    EXPECT_FALSE(stock->stock0->time_gauge->visible);
}

using PlateFlight = PieceFixture;

// The flight starts at 0, 0, so a target at x 400 is 400 units away. A step after the arrival must
// not send the event again.
TEST_F(PlateFlight, FourHundredUnitsAwayCompletesOnTheFifthStep)
{
    PlateEffectMC fly(bdm.get());
    rt::Sprite target;
    target.x = 400;
    int completes = 0;
    fly.addEventListener(PlateEffectMC::EVENT_COMPLETE, [&](rt::Event&) { ++completes; }, fly);
    fly._set(&target, 1);
    for (int step = 1; step <= 4; ++step) {
        fly.play_loop();
        EXPECT_EQ(completes, 0) << step;
    }
    fly.play_loop();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(fly.visible);
    fly.play_loop();
    EXPECT_EQ(completes, 1);
}

} // namespace
