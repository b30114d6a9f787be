/*
 * Checks the pieces that make up a sushi on its plate: the number badge, the sushi picture and the
 * plate that joins them with a time bar. Pictures come from shared bitmap data, and a number
 * without one gives an empty piece or a false result. Plates are either built bare and filled step
 * by step, or taken complete from the factory. Hiding a plate and emptying it are different
 * operations, and the last tests depend on that difference.
 */
#include "PieceFixture.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/SushiNoPlate.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/Bitmap.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

using piecetest::PieceFixture;

namespace {

using Badge = PieceFixture;

// digit1 holds the ones, digit2 the tens and digit3 the hundreds, and a digit is shown on the
// frame one above its value: 7 is frame 8, and 252 puts digit3 on 3, digit2 on 6 and digit1 on 3.
TEST_F(Badge, WritesOneTwoOrThreeDigitsAtTheirLayoutsAndNothingFromFourOn)
{
    SushiNoPlate b;
    // A second copy straight from the library supplies the expected places, because the badge
    // moves its digits and drops its placeholders.
    auto drawn = PieceLibrary::get().create("SushiNoPlate");
    double home1 = drawn->getChildByName("digit1")->x, home2 = drawn->getChildByName("digit2")->x;
    double place3 = rt::dummySpot(*drawn, "digit3_dummy").x;
    b._update(7);
    EXPECT_TRUE(b.digit1->visible);
    EXPECT_EQ(b.digit1->currentFrame(), 8);
    // A single digit sits at the badge's origin; with two, both go back to the places they were
    // drawn at.
    EXPECT_EQ(b.digit1->x, 0);
    EXPECT_EQ(b.digit1->y, 0);
    EXPECT_FALSE(b.digit2->visible);
    EXPECT_FALSE(b.digit3->visible);

    b._update(10);
    EXPECT_EQ(b.digit1->currentFrame(), 1);
    EXPECT_EQ(b.digit2->currentFrame(), 2);
    EXPECT_EQ(b.digit1->x, home1);
    EXPECT_EQ(b.digit2->x, home2);
    EXPECT_FALSE(b.digit3->visible);

    b._update(252);
    EXPECT_TRUE(b.digit3->visible);
    EXPECT_EQ(b.digit3->currentFrame(), 3);
    EXPECT_EQ(b.digit2->currentFrame(), 6);
    EXPECT_EQ(b.digit1->currentFrame(), 3);
    // Three digits sit at the placeholders' places, which the badge no longer holds.
    EXPECT_EQ(b.digit3->x, place3);
    EXPECT_LT(b.digit3->x, b.digit2->x);
    EXPECT_LT(b.digit2->x, b.digit1->x);
    EXPECT_EQ(b.getChildByName("digit1_dummy"), nullptr);

    // Four digits do not fit, so the badge goes blank instead of showing part of the number.
    b._update(1000);
    EXPECT_FALSE(b.digit1->visible);
    EXPECT_FALSE(b.digit2->visible);
    EXPECT_FALSE(b.digit3->visible);
    EXPECT_FALSE(b.mouseEnabled);
}

using Sushi = PieceFixture;

TEST_F(Sushi, ShowsTheSharedPictureOfItsLevelCentred)
{
    MC_SUSHI a(5, bdm.get()), b(5, bdm.get());
    ASSERT_EQ(a.numChildren(), 1);
    auto* bmp = dynamic_cast<rt::Bitmap*>(a.getChildAt(0));
    ASSERT_NE(bmp, nullptr);
    // Both pieces point to the same bitmap data, so a picture exists once however many sushi show
    // it.
    EXPECT_EQ(bmp->bitmapData, dynamic_cast<rt::Bitmap*>(b.getChildAt(0))->bitmapData);
    EXPECT_TRUE(bmp->smoothing);
    // The 2.0 keeps the half unit when the picture's width is odd.
    EXPECT_EQ(bmp->x, -bmp->bitmapData->width() / 2.0);
    EXPECT_EQ(bmp->y, -bmp->bitmapData->height() / 2.0);
    EXPECT_EQ(a.sushiNo(), 5);
    MC_SUSHI none(253, bdm.get());
    EXPECT_EQ(none.numChildren(), 0);
}

using Plate = PieceFixture;

TEST_F(Plate, FreshPlateIsHiddenWithBadgeAndTimeBarHidden)
{
    SushiPlate p(bdm.get());
    EXPECT_FALSE(p.visible);
    EXPECT_FALSE(p.isActive());
    EXPECT_FALSE(p.number_mc->visible);
    EXPECT_FALSE(p.time_gauge->visible);
    EXPECT_EQ(p.sushiNo(), -1);
    EXPECT_EQ(p.plateNo(), 0);
    // The placeholder became an empty picture at its place.
    auto* bmp = dynamic_cast<rt::Bitmap*>(p.plate_mc->getChildAt(0));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->bitmapData, nullptr);
}

// A plate number without a picture makes _set return false and leaves the plate hidden, so the
// caller has to look at the result.
TEST_F(Plate, SetWithoutPictureFailsAndStaysHidden)
{
    SushiPlate p(bdm.get());
    EXPECT_FALSE(p._set(2));
    EXPECT_FALSE(p.visible);
    EXPECT_TRUE(p._set(1));
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.plateNo(), 1);
    EXPECT_EQ(dynamic_cast<rt::Bitmap*>(p.plate_mc->getChildAt(0))->bitmapData, bdm->getPlateBd(1));
}

// With -1 as the plate number the sushi and its badge appear alone. plateNo() still reads 0, as on
// a fresh plate, so the missing picture is what tells this form apart.
TEST_F(Plate, BareSushiFormShowsSushiAndBadgeWithoutPlatePicture)
{
    auto p = factory->getSushiPlate(5, -1);
    EXPECT_TRUE(p->visible);
    EXPECT_EQ(p->sushiNo(), 5);
    EXPECT_EQ(p->plateNo(), 0);
    EXPECT_TRUE(p->number_mc->visible);
    EXPECT_EQ(dynamic_cast<rt::Bitmap*>(p->plate_mc->getChildAt(0))->bitmapData, nullptr);
}

TEST_F(Plate, SecondSushiReplacesTheFirstUnderTheBadge)
{
    SushiPlate p(bdm.get());
    p._set(0);
    p.setSushi(factory->getMC_SUSHI(3));
    p.setSushi(factory->getMC_SUSHI(12));
    int sushiChildren = 0;
    // Counts the children that are sushi, since a leftover first one would not show in sushiNo().
    for (auto& c : p.children())
        sushiChildren += dynamic_cast<MC_SUSHI*>(c.get()) != nullptr;
    EXPECT_EQ(sushiChildren, 1);
    EXPECT_EQ(p.sushiNo(), 12);
    EXPECT_EQ(p.getChildIndex(*p.number_mc), p.numChildren() - 1);
    EXPECT_EQ(p.mcSushi()->y, -13);
    EXPECT_TRUE(p.isExistSushi());
    EXPECT_FALSE(p.mouseChildren);
    // Passing null does not empty the plate; only delSushi takes the sushi away, and it hides the
    // badge too.
    p.setSushi(nullptr);
    EXPECT_EQ(p.sushiNo(), 12);
    p.delSushi();
    EXPECT_EQ(p.sushiNo(), -1);
    EXPECT_FALSE(p.number_mc->visible);
}

// The width is 69 times the remaining share: 900000 of 1800000 gives 34.5. The share is held
// between 0 and 1, so a negative rest draws nothing and one above the limit fills the bar.
TEST_F(Plate, TimeBarIsTheRemainingShareOfSixtyNineUnits)
{
    SushiPlate p(bdm.get());
    p._set(1);
    p.dispTimeLimit(900000, 1800000);
    EXPECT_DOUBLE_EQ(p.timeBarWidth(), 34.5);
    EXPECT_TRUE(p.time_gauge->visible);
    p.dispTimeLimit(-5, 1800000);
    EXPECT_EQ(p.timeBarWidth(), 0);
    p.dispTimeLimit(4000000, 1800000);
    EXPECT_EQ(p.timeBarWidth(), 69);
    // Choosing a plate by number leaves the time bar showing, while _set without a number hides
    // it.
    p._set(0);
    EXPECT_TRUE(p.time_gauge->visible);
    p._set();
    EXPECT_FALSE(p.time_gauge->visible);
}

// _del only hides the plate, so _set without a number shows the same sushi and plate again.
TEST_F(Plate, DelKeepsSushiAndPlateForTheNextSet)
{
    auto p = factory->getSushiPlate(8, 1);
    p->_del();
    EXPECT_FALSE(p->visible);
    p->_set();
    EXPECT_TRUE(p->visible);
    EXPECT_EQ(p->sushiNo(), 8);
    EXPECT_EQ(p->plateNo(), 1);
}

// Sushi number 0 has no row, yet the factory still returns a visible plate, so callers must ask
// isExistSushi() before counting on a sushi.
TEST_F(Plate, NumberWithoutRowGivesPlateWithoutSushi)
{
    auto p = factory->getSushiPlate(0, 0);
    EXPECT_TRUE(p->visible);
    EXPECT_FALSE(p->isExistSushi());
    EXPECT_FALSE(p->number_mc->visible);
}

} // namespace
