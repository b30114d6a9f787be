/*
 * Checks the pop-ups for income, payments and multipliers. A MoneyEffLayer owns pools of each kind
 * and places a pop-up at a spot read from its layout when one of its display methods is called.
 * Income and payment pop-ups move as the layer is stepped, while the multipliers' tweens run with
 * the stage, so the step helper advances both. Some tests build an effect directly to look at it
 * without a layer.
 */
#include "game/support/GamePieceFixture.h"

#include "game/effects/BairitsuEffects.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/MoneyEffects.h"
#include "platform/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using gametest::GamePieceFixture;

namespace {

// An empty type is enough for the layer's _init.
struct NoScene {};

// Adds a ready layer, a combined step and a reader for the digit pictures to the common fixture.
class MoneyEffects : public GamePieceFixture {
protected:
    MoneyEffLayer& layer()
    {
        MoneyEffLayer& l = put(std::make_unique<MoneyEffLayer>());
        // The scene is local and gone when this function returns, so the layer has to work without
        // it from then on.
        NoScene scene;
        l._init(scene);
        return l;
    }
    // One scene frame: the layer's step, then the stage's (tweens).
    void step(MoneyEffLayer& l, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            l.play_loop();
            frame();
        }
    }
    // The characters the slots show: the digit of each frame, "." for frame 11.
    static std::string figures(const IncomeMoneyEffect& e)
    {
        // A digit's frame is its value plus one: frame 1 shows 0 and frame 10 shows 9. Hidden
        // slots are skipped, so the text has only what the player sees.
        std::string s;
        for (int32_t i = 0; i < IncomeMoneyEffect::DIGIT_NUM_MAX; ++i) {
            const rt::MovieClip* d = e.slot(i);
            if (!d->visible)
                continue;
            s += d->currentFrame() == 11 ? '.' : static_cast<char>('0' + d->currentFrame() - 1);
        }
        return s;
    }
};

TEST_F(MoneyEffects, SpotsAreReadFromThePlaceholdersWhichAreRemoved)
{
    MoneyEffLayer& l = layer();
    for (const char* n : {"income_eff_dummy", "income_eff2_dummy", "pay_eff_dummy", "bairitsu_eff_dummy",
                          "fever_bairitsu_eff_dummy"})
        EXPECT_EQ(l.getChildByName(n), nullptr) << n;
    l.displayIncome(5);
    auto active = l.effects().getActiveEffects<IncomeMoneyEffect>();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0]->x, l.incomeSpot().x);
    EXPECT_EQ(active[0]->y, l.incomeSpot().y);
    // Equal to its own truncation, the spot is in whole units.
    EXPECT_EQ(active[0]->x, std::trunc(active[0]->x));
}

TEST_F(MoneyEffects, IncomeDigitsAndUnitFollowTheMoneyText)
{
    MoneyEffLayer& l = layer();
    struct Case {
        double money;
        const char* figures;
        int32_t unitFrame; // 0: no unit
    };
    // The unit's frame is the number of thousands steps: 1000 has unit 1 and 1.2345e81 has 81 / 3
    // = 27. Decimals are cut, so 1234567 shows 1.234 rather than 1.235, yet 999999999 still
    // carries over to 1.000 of the third unit.
    for (Case c : {Case{999, "999", 0}, Case{1000, "1.000", 1}, Case{1234567, "1.234", 2}, Case{999999999, "1.000", 3},
                   Case{1.2345e81, "1.234", 27}}) {
        IncomeMoneyEffect e;
        e._set(c.money);
        EXPECT_EQ(figures(e), c.figures) << c.money;
        EXPECT_EQ(e.unitPicture()->visible, c.unitFrame > 0) << c.money;
        if (c.unitFrame > 0) {
            EXPECT_EQ(e.unitPicture()->currentFrame(), c.unitFrame) << c.money;
            // The unit sits in the slot right after the last character shown.
            double step = e.slot(1)->x - e.slot(0)->x;
            // "1.234" fills slots 0 to 4, dot included, so the unit stands five slot widths after
            // the first.
            EXPECT_DOUBLE_EQ(e.unitPicture()->x, e.slot(0)->x + step * std::string(c.figures).size()) << c.money;
        }
    }
    (void)l;
}

// Nine steps at rest and 39 rising ones make 48. A rise of 78 units over 39 steps is two units a
// step on average.
TEST_F(MoneyEffects, IncomeStandsNineStepsThenRises78UnitsAndEndsOnThe48th)
{
    MoneyEffLayer& l = layer();
    l.displayIncome(120);
    IncomeMoneyEffect* e = l.effects().getActiveEffects<IncomeMoneyEffect>().at(0);
    double y0 = e->y;
    EXPECT_DOUBLE_EQ(e->scaleX, 1.4);
    step(l, 9);
    EXPECT_DOUBLE_EQ(e->y, y0);
    // The state has already changed on the ninth step, although y moves only from the tenth.
    // Despite the state's name, y then decreases and the pop-up goes up.
    EXPECT_EQ(e->moveStat(), IncomeMoneyEffect::MOVE_STAT_DOWN);
    step(l, 3);
    EXPECT_DOUBLE_EQ(e->scaleX, 1) << "the bounce lasts 12 frames";
    step(l, 35);
    EXPECT_TRUE(e->isActive());
    step(l, 1);
    EXPECT_FALSE(e->isActive());
    EXPECT_FALSE(e->visible);
    EXPECT_DOUBLE_EQ(e->y, y0 - 78);
    // Each of the 39 rising steps multiplies alpha by 0.92, which leaves about 0.04 at the end.
    EXPECT_NEAR(e->alpha, std::pow(0.92, 39), 1e-12);
}

// Both income spots share one pool: five pop-ups at the first and two at the second use all seven
// places.
TEST_F(MoneyEffects, SevenIncomesShowAndTheEighthIsDropped)
{
    MoneyEffLayer& l = layer();
    for (int i = 0; i < 5; ++i)
        l.displayIncome(10);
    l.displayIncome2(10);
    l.displayIncome2(10);
    step(l, 3);
    auto active = l.effects().getActiveEffects<IncomeMoneyEffect>();
    ASSERT_EQ(active.size(), 7u);
    double y = active[0]->y;
    EXPECT_EQ(active[1]->y, y) << "pop-ups at one spot lie on top of each other";
    l.displayIncome(10);
    EXPECT_EQ(l.effects().getActiveEffects<IncomeMoneyEffect>().size(), 7u);
    EXPECT_EQ(active[0]->y, y) << "no running pop-up restarts";
}

TEST_F(MoneyEffects, NoAmountNoPopUp)
{
    MoneyEffLayer& l = layer();
    // Zero, NaN and infinity have no figures to show, so they must not take a place in a pool.
    for (double m : {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        l.displayIncome(m);
        l.displayPay(m);
    }
    l.displayFeverBairitsu(0);
    EXPECT_TRUE(l.effects().getActiveEffects<IncomeMoneyEffect>().empty());
    EXPECT_TRUE(l.effects().getActiveEffects<PayMoneyEffect>().empty());
    EXPECT_TRUE(l.effects().getActiveEffects<FeverBairitsuEffect>().empty());
}

// Payments use the same 48 steps and 78 units as income, but y increases.
TEST_F(MoneyEffects, PaymentShowsMinusTheAmountAndSinks)
{
    MoneyEffLayer& l = layer();
    l.displayPay(500);
    l.displayPay(2048000);
    auto pays = l.effects().getActiveEffects<PayMoneyEffect>();
    ASSERT_EQ(pays.size(), 2u);
    EXPECT_EQ(pays[0]->_text->text(), "-500");
    // 2048000 is 2.048 in the second thousands unit, written as the letter B.
    EXPECT_EQ(pays[1]->_text->text(), "-2.048B");
    double y0 = pays[0]->y;
    step(l, 48);
    EXPECT_DOUBLE_EQ(pays[0]->y, y0 + 78);
    EXPECT_FALSE(pays[0]->isActive());
}

TEST_F(MoneyEffects, MultipliersGrowInThenFadeAndLast48Frames)
{
    MoneyEffLayer& l = layer();
    l.displayBairitsu(2);
    l.displayFeverBairitsu(32);
    PlateBairitsuEffect* plate = l.effects().getActiveEffects<PlateBairitsuEffect>().at(0);
    FeverBairitsuEffect* fever = l.effects().getActiveEffects<FeverBairitsuEffect>().at(0);
    EXPECT_EQ(plate->_text->text(), "\u00D72");
    EXPECT_EQ(fever->_text->text(), "\u00D732");
    // The picture's frame is the multiplier minus one: 32 shows frame 31 and, further down, 2
    // shows frame 1.
    EXPECT_EQ(fever->pic_mc->currentFrame(), 31);
    EXPECT_DOUBLE_EQ(plate->scaleX, 1.4);
    // The scale goes from 1.4 to 1 in 12 frames with alpha still at 1. The fade takes the other 36
    // of the 48.
    step(l, 12);
    EXPECT_DOUBLE_EQ(plate->scaleX, 1);
    EXPECT_DOUBLE_EQ(plate->alpha, 1);
    step(l, 35);
    EXPECT_TRUE(plate->isActive());
    EXPECT_GT(plate->alpha, 0);
    step(l, 1);
    EXPECT_FALSE(plate->isActive());
    EXPECT_FALSE(fever->isActive());
    l.displayFeverBairitsu(2);
    EXPECT_EQ(l.effects().getActiveEffects<FeverBairitsuEffect>().at(0)->pic_mc->currentFrame(), 1);
}

TEST_F(MoneyEffects, AMultiplierRestartedMidwayDropsItsOldFade)
{
    PlateBairitsuEffect& e = put(std::make_unique<PlateBairitsuEffect>());
    e._set(std::string("3"));
    // Twenty frames are the 12 of the scale tween and 8 of the fade, so the restart comes while
    // alpha is falling.
    frame(20);
    EXPECT_LT(e.alpha, 1);
    e._set(std::string("4"));
    EXPECT_DOUBLE_EQ(e.alpha, 1);
    EXPECT_DOUBLE_EQ(e.scaleX, 1.4);
    // The first run would have ended 28 frames after the restart. Being active at 47 proves that
    // its tween was dropped and the full 48 count anew.
    frame(47);
    EXPECT_TRUE(e.isActive()) << "the first fade no longer ends it";
    frame(1);
    EXPECT_FALSE(e.isActive());
}

} // namespace
