/*
 * Checks the boards that show money, income per lap and rank, first as single pieces and then, for
 * the income, inside a running game. The single pieces are fed numbers directly, and their text,
 * widths, positions and clip frames are compared with figures worked out by hand. The running game
 * is different: each case starts from a prepared lane, changes it in one way, waits until the
 * merges are over, and compares the board with an income summed separately from the saved lane.
 */
#include "game/support/BonusSceneFixture.h"
#include "game/support/GamePieceFixture.h"

#include "game/GamePopups.h"
#include "game/hud/MoneyBoard.h"
#include "game/hud/ProduceBoard.h"
#include "game/hud/RankBoard.h"
#include "lane/Lane.h"
#include "platform/TextField.h"
#include "shell/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using gametest::GamePieceFixture;

namespace {

using Boards = GamePieceFixture;

// Where the coin stands for a text of width w centred on 0: at its left edge, moved further left
// by a margin that shrinks as the text grows. For w = 32.5, widthMax = 387 and margin = 85 it is
// -16.25 - 85 x 354.5 / 387, about -94.1; at full width the margin is gone.
double coinX(double w, double widthMax, double margin) { return -w / 2 - margin * (widthMax - w) / widthMax; }

// Whole digits are 32.5 wide and the small characters 25, so 1000 gives 32.5 + 5 x 25 + 32.5 =
// 190. The amount is cut, not rounded: 999.9 shows 999. 1e81 is 1000 to the power 27, one step
// past 26 single letters, so its unit has two letters and one more 25. NaN, infinity and negative
// amounts show 0.
TEST_F(Boards, MoneyBoardShowsTheWholePartLargeAndTheDecimalsAndUnitSmall)
{
    MoneyBoard& b = put(std::make_unique<MoneyBoard>());
    struct Case {
        double money;
        const char* text;
        double width;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (Case c : {Case{0, "0", 32.5}, Case{999.9, "999", 97.5}, Case{1000, "1.000 'A'", 32.5 + 5 * 25 + 32.5},
                   Case{12345, "12.345 'A'", 2 * 32.5 + 5 * 25 + 32.5}, Case{1e81, "1.000 'AA'", 32.5 + 6 * 25 + 32.5},
                   Case{nan, "0", 32.5}, Case{inf, "0", 32.5}, Case{-5, "0", 32.5}}) {
        b.update(c.money);
        EXPECT_EQ(b._text->text(), c.text) << c.money;
        EXPECT_DOUBLE_EQ(b.textWidth(), c.width) << c.money;
        EXPECT_DOUBLE_EQ(b.coin_mark->x, coinX(c.width, 387, 85)) << c.money;
    }
    // The largest finite amount still has a unit: its figure is laid out like any other.
    b.update(std::numeric_limits<double>::max());
    // The largest double is about 179.8 x 1e306, so it has three whole digits besides its decimals
    // and unit, which is wider than four large digits.
    EXPECT_TRUE(std::isfinite(b.textWidth()));
    EXPECT_GT(b.textWidth(), 32.5 * 4);
}

TEST_F(Boards, MoneyBoardHtmlColoursTheDecimalsAndTheUnit)
{
    MoneyBoard& b = put(std::make_unique<MoneyBoard>());
    b.update(1000);
    const auto& runs = b._text->runs();
    // The checks below index four runs, so the test stops here if there are fewer.
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "1");
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_EQ(runs[1].text, ".000 ");
    EXPECT_EQ(*runs[1].color, 0x017EB9u);
    EXPECT_EQ(*runs[1].size, 50);
    // The opening quote is a run of its own without a colour, while the closing one shares the
    // unit's run.
    EXPECT_EQ(runs[2].text, "'");
    EXPECT_FALSE(runs[2].color.has_value());
    EXPECT_EQ(runs[3].text, "A'");
    EXPECT_EQ(*runs[3].color, 0x333533u);
}

TEST_F(Boards, UnitPulseRepeatsEvery24FramesFromTheUnitUntilStopped)
{
    MoneyBoard& b = put(std::make_unique<MoneyBoard>());
    b.update(999);
    b.dispTanniEff();
    EXPECT_FALSE(b.expandEffMC->visible) << "nothing below 1000";
    b.update(1000);
    b.dispTanniEff();
    EXPECT_TRUE(b.expandEffMC->visible);
    EXPECT_EQ(b.expandText->text(), "A");
    // The text for 1000 is 190 wide and centred on 0, so its right edge is at 95; half a large
    // character back, 16.25, is the middle of the unit.
    EXPECT_DOUBLE_EQ(b.expandEffMC->x, 190.0 / 2 - 16.25);
    EXPECT_DOUBLE_EQ(b.expandEffMC->scaleX, 1);
    frame(12);
    EXPECT_GT(b.expandEffMC->scaleX, 2);
    EXPECT_LT(b.expandEffMC->alpha, 0.5);
    // 12 + 11 = 23 steps, one short of the end of the pass.
    frame(11);
    EXPECT_LT(b.expandEffMC->scaleX, 3);
    frame(1);
    // The 24th step ends the pass and the next starts at once from scale 1.
    EXPECT_DOUBLE_EQ(b.expandEffMC->scaleX, 1);
    EXPECT_DOUBLE_EQ(b.expandEffMC->alpha, 1);
    b.stopTanniEff();
    EXPECT_FALSE(b.expandEffMC->visible);
    // Longer than a pass of 24, so a pulse still running would have moved the scale.
    frame(30);
    EXPECT_DOUBLE_EQ(b.expandEffMC->scaleX, 1) << "no pass runs after the stop";
}

// Each character of the amount takes 15.5 and the ending "/lap" a fixed 46: 1.500A is 6 x 15.5 +
// 46 = 139. The unit has no quotes here, and a negative income shows as 0.
TEST_F(Boards, IncomeBoardShowsTheAmountPerLap)
{
    ProduceBoard& b = put(std::make_unique<ProduceBoard>());
    struct Case {
        double money;
        const char* text;
        double width;
    };
    for (Case c : {Case{0, "0/lap", 15.5 + 46}, Case{1500, "1.500A/lap", 6 * 15.5 + 46},
                   Case{-1, "0/lap", 15.5 + 46}}) {
        b.update(c.money);
        EXPECT_EQ(b._text->text(), c.text);
        EXPECT_DOUBLE_EQ(b.textWidth(), c.width);
        EXPECT_DOUBLE_EQ(b.coin_mark->x, coinX(c.width, 300, 40));
    }
}

// The income board of the running game, read after each rebuild of the lane.
class IncomeBoard : public gametest::BonusSceneFixture {
protected:
    std::string shown() { return scene().produce_board->_text->text(); }
    static std::string perLap(double m) { return Currency::getMoneyStringMarume(m) + "/lap"; }
    double rare() const { return main->pro->getPlateValue(1); }
    // A lap of the saved lane: each sushi's income, on a rare plate times the plate's value.
    double lap()
    {
        // Summed from the saved lane and not from the board, so the two can be compared. A slot
        // whose number is below 1 adds nothing, and plate 0 leaves the income as it is.
        double sum = 0;
        for (size_t i = 0; i < 18; ++i) {
            int32_t n = (*st().sushisAtLane)[i];
            int32_t p = (*st().platesAtLane)[i];
            if (n >= 1)
                sum += main->pro->getLvProduce(n) * (p > 0 ? main->pro->getPlateValue(p) : 1);
        }
        return sum;
    }
    // The lane: sushi by slot, the first on a rare plate put just now, the others ordinary.
    GameScene& game(const std::vector<std::pair<size_t, int32_t>>& lane)
    {
        // The state is filled in before the game is used. The lane must list at least one sushi,
        // because its first entry decides which slot gets the rare plate and the time it was put.
        return calmGame([&](States& st) {
            statetest::fillLane(st, {});
            for (auto [slot, n] : lane) {
                (*st.sushisAtLane)[slot] = n;
                (*st.platesAtLane)[slot] = slot == lane.front().first ? 1 : 0;
            }
            (*st.platesRarePutTimeAtLane)[lane.front().first] = main->getGameTime();
            *st.ticketsNum = {0, 0, 1};
            st.newestSushiNo(20); // no merge here makes a new sushi
        });
    }
    // Until no merge runs nor waits on the lane.
    void settle()
    {
        // A few frames go by first, so that a merge just caused has time to show up. All three
        // signs must then be clear at the same moment, because one merge can lead to another.
        frames(3);
        runUntil([&] { return !scene().lane->isMerging() && !scene().lane->mergeData() && !scene().lane->mergeCheckFlg; },
                 2000);
    }
};

TEST_F(IncomeBoard, ShowsTheLapIncomeAfterEveryRebuildOfTheLane)
{
    // Income a lap: level 1 earns 10, each level twice the one below.
    struct Case {
        const char* rebuild;
        std::vector<std::pair<size_t, int32_t>> lane;
        std::function<void(GameScene&)> act;
        std::function<double(double rare)> expected;
    };
    const Case cases[] = {
        {"the scene is built again", {{0, 3}, {6, 4}},
         [&](GameScene& s) {
             // The weak reference empties when the old scene is gone. Waiting for that as well as
             // for the start makes sure shown() reads the new board; the reference s must not be
             // used after this point.
             rt::WeakRef<GameScene> old(&s);
             main->sceneController->toScene(GameScene::sceneClass());
             runUntil([&] { return !old && main->sceneController->isStarted(); });
             waitCurtain();
         },
         [](double rare) { return 40 * rare + 80; }},
        {"two sushi merge on the lane", {{0, 2}},
         [&](GameScene& s) {
             // A level 2 on an ordinary plate joins the level 2 on the rare one. Before the merge
             // the lap is 20 x rare + 20, after it one level 3 on the rare plate earns 40 x rare.
             s.lane->addPlate(2, 0, 1);
             EXPECT_EQ(shown(), perLap(20 * rare() + 20)) << "the plate put";
             settle();
         },
         [](double rare) { return 40 * rare; }},
        {"the fill ticket fills the lane", {{0, 1}},
         [&](GameScene& s) {
             main->stm->updateChusenRange(1); // every drawn topping is 1
             s.popupManager->getPopUp<TicketPop>()->dispatchEvent(TicketPop::EVENT_FILL_TICKET);
             runUntil([&] { return (*st().sushisAtLane)[9] > 0; }, 30);
             const double filled = lap();
             // All 18 slots hold level 1 now: 17 ordinary ones at 10 and the one on the rare
             // plate.
             EXPECT_DOUBLE_EQ(filled, 17 * 10 + 10 * rare());
             settle();
             // Merging two ordinary sushi leaves the sum unchanged, 10 + 10 = 20, so a rise can
             // only come from a merged sushi that is multiplied by the rare plate.
             EXPECT_GT(lap(), filled) << "the rare plate rides on a merged sushi";
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebuild);
        c.act(game(c.lane));
        // The fill case gives no expected sum, so only the board is compared with the lane there.
        if (c.expected) {
            EXPECT_DOUBLE_EQ(lap(), c.expected(rare()));
        }
        EXPECT_EQ(shown(), perLap(lap()));
    }
}

// digit1 is the ones and digit2 the tens, and a digit d is drawn by frame d + 1. A single digit
// moves to x = 0, which is why the home positions are read before the first update.
TEST_F(Boards, RankBoardShowsOneOrTwoDigitsAndTheMaxSign)
{
    RankBoard& b = put(std::make_unique<RankBoard>());
    const double home1 = b.digit1X, home2 = b.digit2X;
    ASSERT_NE(home1, 0);
    b.update(9);
    EXPECT_TRUE(b.digit1->visible);
    EXPECT_FALSE(b.digit2->visible);
    EXPECT_EQ(b.digit1->x, 0);
    EXPECT_EQ(b.digit1->currentFrame(), 10);
    b.update(10);
    EXPECT_EQ(b.digit1->x, home1);
    EXPECT_EQ(b.digit1->currentFrame(), 1);
    EXPECT_EQ(b.digit2->x, home2);
    EXPECT_EQ(b.digit2->currentFrame(), 2);
    EXPECT_FALSE(b.max_mc->visible);
    // 3 of 10 would fill 64 of the 214, so a full bar at 99 must come from the rank.
    b.updateExp(3, 10);
    b.update(99);
    EXPECT_TRUE(b.max_mc->visible);
    EXPECT_EQ(b.digit1->currentFrame(), 10);
    EXPECT_EQ(b.digit2->currentFrame(), 10);
    EXPECT_EQ(b.exp_gauge->bar()->width(), 214) << "full whatever the experience";
    b.update(100);
    EXPECT_FALSE(b.digit1->visible);
    EXPECT_FALSE(b.digit2->visible);
    EXPECT_TRUE(b.max_mc->visible) << "never hidden again once shown";
}

// The width is 214 x exp / expMax, cut to a whole number and kept within 0 to 214: 1 of 3 gives
// 71.3, so 71, and 20 of 10 stops at 214. A maximum of 0 gives an empty bar.
TEST_F(Boards, ExperienceGaugeIsTheWholePartOf214)
{
    RankBoard& b = put(std::make_unique<RankBoard>());
    struct Case {
        int32_t exp, expMax, width;
    };
    for (Case c : {Case{5, 10, 107}, Case{1, 3, 71}, Case{20, 10, 214}, Case{5, 0, 0}, Case{-4, 10, 0}}) {
        b.updateExp(c.exp, c.expMax);
        EXPECT_NEAR(b.exp_gauge->bar()->width(), c.width, 1e-9) << c.exp << "/" << c.expMax;
    }
    b.fill(12);
    // fill(12) shows 11, so both digits stand at frame 2.
    EXPECT_EQ(b.digit1->currentFrame(), 2) << "fill shows the rank before";
    EXPECT_EQ(b.digit2->currentFrame(), 2);
    EXPECT_EQ(b.exp_gauge->bar()->width(), 214);
}

TEST_F(Boards, RankBoardExpandsOnceOrInALoopAndBounces)
{
    RankBoard& b = put(std::make_unique<RankBoard>(), 320, 200);
    b.update(5);
    b.expand();
    EXPECT_TRUE(b.isExpanding());
    frame(35);
    EXPECT_TRUE(b.isExpanding());
    frame(1);
    EXPECT_FALSE(b.isExpanding()) << "one pass lasts 36 frames";

    b.bounce();
    EXPECT_DOUBLE_EQ(b.scaleX, 0.95);
    frame(8);
    EXPECT_DOUBLE_EQ(b.scaleX, 1);

    b.expand_loop();
    frame(36);
    EXPECT_TRUE(b.isExpanding()) << "the loop starts the next pass at once";
    EXPECT_LT(b.scaleX, 1) << "and bounces";
    // A single expand() during the loop does not end it.
    b.expand();
    EXPECT_TRUE(b.isExpandLooping());
    b.endAllTween();
    EXPECT_FALSE(b.isExpanding());
    EXPECT_FALSE(b.isExpandLooping());
    EXPECT_DOUBLE_EQ(b.scaleX, 1);
    // Longer than a pass of 36 frames, so one started late would be seen.
    frame(40);
    EXPECT_FALSE(b.isExpanding());
}

} // namespace
