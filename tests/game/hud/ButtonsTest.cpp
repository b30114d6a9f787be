/*
 * Checks the topping shop button and the ticket button against the saved state. Each test writes
 * the state, calls the button's update method and reads the clips it shows or hides, since the
 * buttons do not follow the state until they are updated. Where a clip moves, frames are stepped
 * to tell a running animation from a restarted one, or to find the frame at which a bounce ends.
 */
#include "game/support/GamePieceFixture.h"

#include "game/hud/NetaShopBtn.h"
#include "game/hud/TicketBtn.h"
#include "platform/Bitmap.h"
#include "platform/TextField.h"

#include <gtest/gtest.h>

using gametest::GamePieceFixture;

namespace {

class Buttons : public GamePieceFixture {
protected:
    NetaShopBtn& shop() { return put(std::make_unique<NetaShopBtn>(manager.get(), bdm.get()), 320, 300); }
    // The clip must have a child named "_text" that is a text field; the cast relies on it.
    static std::string textOf(rt::MovieClip& clip) { return static_cast<rt::TextField*>(clip.getChildByName("_text"))->text(); }
};

TEST_F(Buttons, ShopButtonShowsTheDrawRangeOrItsSingleTopping)
{
    NetaShopBtn& b = shop();
    manager->updateChusenRange(1);
    b.update();
    EXPECT_TRUE(b.number_mc->visible);
    EXPECT_FALSE(b.number_area->visible);
    EXPECT_EQ(textOf(*b.number_mc), "1");
    // The range is ten toppings wide at most, so a top of 14 starts at 14 - 9 = 5.
    manager->updateChusenRange(14);
    b.update();
    EXPECT_FALSE(b.number_mc->visible);
    EXPECT_TRUE(b.number_area->visible);
    EXPECT_EQ(b.number_min->text(), "5");
    EXPECT_EQ(b.number_max->text(), "14");
    EXPECT_FALSE(b.tairyou_mark->visible);
    EXPECT_FALSE(b.netaNum_mc->visible);
}

TEST_F(Buttons, DuringAFestivalTheShopButtonShowsTheFestivalToppingAndServingsLeft)
{
    NetaShopBtn& b = shop();
    st().tairyouNokoriCnt(32);
    st().tairyouNetaNo(11);
    b.update();
    EXPECT_TRUE(b.number_mc_tairyo->visible);
    EXPECT_EQ(textOf(*b.number_mc_tairyo), "11");
    EXPECT_TRUE(b.netaNum_mc->visible);
    EXPECT_EQ(b.netaNum_text->text(), "32");
    EXPECT_EQ(b.tairyou_mark->currentFrame(), 2);
    EXPECT_TRUE(b.tairyou_mark->isPlaying());
    frame(5);
    st().tairyouNokoriCnt(31);
    b.update();
    EXPECT_EQ(b.netaNum_text->text(), "31");
    // Started at frame 2, the mark has moved 5 frames on to 7 and the second update left it there.
    EXPECT_EQ(b.tairyou_mark->currentFrame(), 7) << "a running mark is not restarted";
    st().tairyouNokoriCnt(0);
    b.update();
    EXPECT_EQ(b.tairyou_mark->currentFrame(), 1);
    EXPECT_FALSE(b.tairyou_mark->isPlaying());
}

// Topping 6 needs its exact price, and one less is not enough. With the newest sushi still at 5,
// even 1e300 does not help. For topping 10 and sushi 96 the notice is on without money in mode 0
// but off in mode 1. At topping 251 it stays off whatever the money.
TEST_F(Buttons, ShopNoticeTurnsOnWhenTheNextToppingCanBeBought)
{
    NetaShopBtn& b = shop();
    double price6 = pro->getLvReleasePrice(6);
    struct Case {
        int32_t newestNeta, newestSushi;
        double money;
        int32_t mode;
        bool on;
    };
    for (Case c : {Case{5, 6, price6, 0, true}, Case{5, 6, price6 - 1, 0, false}, Case{5, 5, 1e300, 0, false},
                   Case{10, 96, 0, 0, true}, Case{10, 96, 0, 1, false}, Case{251, 252, 1e300, 1, false}}) {
        st().newestNetaNo(c.newestNeta);
        st().newestSushiNo(c.newestSushi);
        st().money(c.money);
        st().gameMode(c.mode);
        b.updateInfo();
        EXPECT_EQ(b.infoStat() == NetaShopBtn::INFO_STAT_ACTIVE, c.on) << c.newestNeta << " " << c.newestSushi;
        EXPECT_EQ(b.info_mc->visible, c.on);
    }
}

TEST_F(Buttons, AShopNoticeAlreadyOnKeepsLoopingAndLoopsFrames10To47)
{
    NetaShopBtn& b = shop();
    st().newestNetaNo(10);
    st().newestSushiNo(96);
    b.updateInfo();
    EXPECT_EQ(b.info_mc->currentFrame(), 2);
    frame(20);
    b.updateInfo();
    EXPECT_EQ(b.info_mc->currentFrame(), 22) << "not restarted";
    // 22 + 25 reaches frame 47, which jumps to 10 in the same step.
    frame(25);
    EXPECT_EQ(b.info_mc->currentFrame(), 10) << "frame 47 goes back to 10";
}

TEST_F(Buttons, ShopButtonBouncesFrom115PercentBackToItsScale)
{
    NetaShopBtn& b = shop();
    b.bounce();
    EXPECT_DOUBLE_EQ(b.scaleX, 1.15);
    // A bounce of 7.2 frames is still moving after 7 and has ended after 8.
    frame(7);
    EXPECT_NE(b.scaleX, 1);
    frame(1);
    EXPECT_DOUBLE_EQ(b.scaleX, 1) << "7.2 frames";
    EXPECT_DOUBLE_EQ(b.scaleY, 1);
}

TEST_F(Buttons, ShopButtonShowsTheToppingPictureOfTheTopOfTheRange)
{
    NetaShopBtn& b = shop();
    manager->updateChusenRange(7);
    b.update();
    auto* pic = dynamic_cast<rt::Bitmap*>(b.shiire_mc->getChildAt(0));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->bitmapData, bdm->getShiireBd(7));
    // Two null pictures would pass the comparison above, and the width below needs a real one.
    ASSERT_NE(pic->bitmapData, nullptr);
    EXPECT_DOUBLE_EQ(pic->x, -pic->bitmapData->width() / 2.0);
}

// The badge shows the sum over the kinds, 1 + 0 + 2 = 3, and its text matters only while it is
// visible.
TEST_F(Buttons, TicketBadgeCountsEveryTicketAndHidesAtNone)
{
    TicketBtn& b = put(std::make_unique<TicketBtn>(manager.get()));
    struct Case {
        std::vector<int32_t> tickets;
        bool shown;
        const char* text;
    };
    for (const Case& c : {Case{{0, 0, 0}, false, ""}, Case{{1, 0, 2}, true, "3"}}) {
        *st().ticketsNum = c.tickets;
        b._update();
        EXPECT_EQ(b.num_mc->visible, c.shown);
        if (c.shown) {
            EXPECT_EQ(b.num_text->text(), c.text);
        }
    }
    b.bounce();
    EXPECT_DOUBLE_EQ(b.scaleX, 1.1);
    frame(11);
    EXPECT_NE(b.scaleX, 1);
    frame(1);
    EXPECT_DOUBLE_EQ(b.scaleX, 1) << "12 frames";
}

} // namespace
