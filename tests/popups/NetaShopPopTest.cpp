/*
 * Plays the topping shop from the outside: it opens the shop for a prepared player, taps its
 * buttons and compares the list, the footer, the money and the stored data. The usual path is
 * player(), openShop() and then presses or buyNext(), which takes the footer's offer through the
 * confirmation popup. A purchase moves the newest topping on, and the list, the footer and the
 * manager's draw range follow it. Time is counted in frames of 1000 / 24 ms, which matters for
 * popups sliding in and for the footer's refresh. A second fixture removes one table row to show
 * how the shop copes.
 */
#include "ShopFixture.h"

#include "shell/MyFuncs.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
struct Shop : ShopFixture {
    const NetaListItem& row(int i) { return shop->listItem(i); }
    // The red multiplier stands for the whole row here: 1 for a topping within the draw range, 0.7
    // for one outside it.
    double brightness(int i) { return row(i).row().colorTransform.redMultiplier; }
    bool selectedMark(int i) { return rt::child<rt::DisplayObject>(row(i).row(), "select_mc.selected_mark").visible; }
    std::string rowText(int i, const std::string& name)
    {
        return rt::child<rt::TextField>(row(i).row(), "select_mc." + name).text();
    }
    // Prices come from the loaded table, so the tests set money relative to them and do not repeat
    // the amounts.
    double price(int32_t no) { return pro->getLvReleasePrice(no); }
};
} // namespace

TEST_F(Shop, ANewGameShowsItsOneToppingAndOffersTheNextUnseen)
{
    player(1, 1, 1e9);
    openShop();
    EXPECT_EQ(pageText(), "1/1");
    EXPECT_EQ(row(0).stat(), NetaListItem::STAT_SELECT);
    EXPECT_TRUE(selectedMark(0));
    EXPECT_EQ(rowText(0, "name_text"), "Tuna");
    EXPECT_EQ(rowText(0, "produce_text"), "10");
    // Row 0 holds the one topping owned; the rest of the page is locked, and the next topping is
    // offered in the footer rather than in a row.
    for (int i = 1; i < NetaShopPop::LIST_ITEM_NUM; ++i)
        EXPECT_EQ(row(i).stat(), NetaListItem::STAT_LOCK) << i;
    EXPECT_FALSE(shown(*shop, "prev_btn"));
    EXPECT_FALSE(shown(*shop, "next_btn"));
    // Topping 2 is offered, but its sushi has not been made yet.
    EXPECT_EQ(text(*shop, "footer.sushiNo_text"), "2");
    EXPECT_EQ(text(*shop, "footer.shiire_btn.price_text"), "3.100A");
    EXPECT_EQ(text(*shop, "footer.name_text"), "？？？");
    EXPECT_EQ(text(*shop, "footer.produce_text"), "？？？");
    EXPECT_TRUE(shown(*shop, "footer.unreleased_mark"));
    EXPECT_FALSE(shown(*shop, "footer.icon"));
    EXPECT_FALSE(shown(*shop, "footer.notice_mark"));
    EXPECT_DOUBLE_EQ(shop->part("footer.shiire_btn").colorTransform.redMultiplier, 0.5);
    press(*shop, "footer.shiire_btn");
    frame(12);
    EXPECT_FALSE(shop->shiireKakuninPop._isActive()) << "a dark buy button takes no taps";
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 0);
}

TEST_F(Shop, BuyingTheNextToppingPaysItsPriceAndGrowsTheList)
{
    // Six toppings fill exactly one page, and sushi 8 has been made, so topping 7 is offered by
    // name and its purchase starts a second page.
    player(6, 8, 1e12);
    openShop();
    EXPECT_EQ(pageText(), "1/1");
    EXPECT_TRUE(shown(*shop, "footer.notice_mark"));
    EXPECT_GT(shop->part<rt::MovieClip>("footer.notice_mark").currentFrame(), 1) << "it plays";
    const double money = st().money();
    std::vector<std::string> heard;
    // Collecting into a list also shows that the event comes once, where a flag would hide a
    // second one.
    shop->shiireKakuninPop.addEventListener(ShiireKakuninPop::EVENT_PURCHASE,
                                            [&](rt::Event&) { heard.push_back("purchase"); }, *shop);
    buyNext();
    EXPECT_EQ(heard, std::vector<std::string>{"purchase"});
    EXPECT_EQ(st().newestNetaNo(), 7);
    EXPECT_DOUBLE_EQ(st().money(), money - price(7));
    EXPECT_EQ(gameStore().data["newestNetaNo"].toInt(), 7);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_PURCHASE), 1);
    EXPECT_EQ(shop->shiireKakuninPop.stat, PopUp::STAT_CLOSED);
    // With seven toppings the newest ten would start below 1, so the range stays at 1 and only its
    // upper end grows.
    EXPECT_EQ(manager->netaChusenMin(), 1);
    EXPECT_EQ(manager->netaChusenMax(), 7);
    // The list and the footer move on.
    EXPECT_EQ(pageText(), "1/2");
    EXPECT_TRUE(shown(*shop, "next_btn"));
    EXPECT_EQ(text(*shop, "footer.sushiNo_text"), "8");
    press(*shop, "next_btn");
    EXPECT_EQ(pageText(), "2/2");
    EXPECT_EQ(row(0).stat(), NetaListItem::STAT_SELECT);
    EXPECT_EQ(rowText(0, "sushiNo_text"), "7");
    for (int i = 1; i < NetaShopPop::LIST_ITEM_NUM; ++i)
        EXPECT_EQ(row(i).stat(), NetaListItem::STAT_LOCK) << i;
}

TEST_F(Shop, APurchaseSetsAMovedRangeBackToTheNewestTen)
{
    // Sushi 25 is already made, so topping 21 can be bought and the money is no limit.
    player(20, 25, 1e300);
    manager->updateChusenRange(12); // the player chose 3 .. 12
    openShop();
    EXPECT_DOUBLE_EQ(brightness(0), 0.7) << "topping 1 lies outside 3 .. 12";
    EXPECT_DOUBLE_EQ(brightness(2), 1);
    buyNext();
    // The newest ten of 21 are 12 .. 21; the range the player had chosen is given up.
    EXPECT_EQ(manager->netaChusenMin(), 12);
    EXPECT_EQ(manager->netaChusenMax(), 21);
    // Page 1 holds 1 .. 6, all below 12, so its rows turn dark and lose their marks without the
    // page being turned.
    for (int i = 0; i < NetaShopPop::LIST_ITEM_NUM; ++i) {
        EXPECT_DOUBLE_EQ(brightness(i), 0.7) << i;
        EXPECT_FALSE(selectedMark(i)) << i;
    }
    press(*shop, "next_btn"); // 7 .. 12
    for (int i = 0; i < NetaShopPop::LIST_ITEM_NUM; ++i) {
        // Row i of the second page is topping 7 + i, so just the last row, 7 + 5 = 12, lies in the
        // range.
        bool inRange = 7 + i >= 12;
        EXPECT_DOUBLE_EQ(brightness(i), inRange ? 1 : 0.7) << i;
        EXPECT_EQ(selectedMark(i), inRange) << i;
    }
}

TEST_F(Shop, EveryThirdToppingFromTheSecondIsReportedOnceBought)
{
    // Sushi 9 is made, so each of the toppings 2 .. 8 can be bought in turn.
    player(1, 9, 1e300);
    openShop();
    for (int n = 2; n <= 8; ++n)
        buyNext();
    EXPECT_EQ(st().newestNetaNo(), 8);
    // The numbers leave 2 when divided by 3 and are padded to three digits; 3, 4, 6 and 7 are not
    // reported.
    EXPECT_EQ(analytics.unique, (std::vector<std::string>{"Neta-002", "Neta-005", "Neta-008"}));
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(Shop, APurchaseTheMoneyNoLongerCoversChangesNothing)
{
    player(3, 5, 1e12);
    openShop();
    press(*shop, "footer.shiire_btn");
    frame(12);
    auto& confirm = shop->shiireKakuninPop;
    ASSERT_EQ(confirm.stat, PopUp::STAT_OPENED);
    EXPECT_EQ(confirm.part<rt::MovieClip>("_in.money_mc.bg").currentFrameLabel(), "FRAME_ON");
    EXPECT_EQ(text(confirm, "_in.name_text"), "Salmon Roe");
    // The money drops while the confirmation is already open with its button on, so the price must
    // be checked again at the press itself.
    st().money(price(4) - 1);
    press(confirm, "_in.money_mc");
    // The refused press still closes the popup, but takes no money, plays no purchase sound and
    // reports nothing.
    EXPECT_EQ(confirm.stat, PopUp::STAT_CLOSING);
    EXPECT_EQ(st().newestNetaNo(), 3);
    EXPECT_DOUBLE_EQ(st().money(), price(4) - 1);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_PURCHASE), 0);
    EXPECT_TRUE(analytics.unique.empty());
    // Opened again within the footer's second, on what the money no longer covers: its button is
    // off and takes no taps.
    frame(8);
    // The footer button still takes this tap because its state is from the last refresh; the
    // confirmation looks at the money anew as it opens and shows its button off.
    press(*shop, "footer.shiire_btn");
    frame(12);
    ASSERT_EQ(confirm.stat, PopUp::STAT_OPENED);
    EXPECT_EQ(confirm.part<rt::MovieClip>("_in.money_mc.bg").currentFrameLabel(), "FRAME_OFF");
    press(confirm, "_in.money_mc");
    EXPECT_EQ(confirm.stat, PopUp::STAT_OPENED);
}

TEST_F(Shop, TheListEndsAtTheModesCapAndTheFinalModeBannerComesWithSushi96)
{
    // The caps are 96 in the normal mode and 252 in the final one, which at six rows a page gives
    // 16 and 42 pages; 100 toppings need 17. The footer goes once the newest topping is the cap.
    // The banner depends on sushi 96 in the normal mode, so it can show next to the footer, as
    // with 95 toppings bought.
    struct Case {
        const char* name;
        uint32_t mode;
        int32_t newest, sushi;
        const char* lastPage;
        bool footer, banner;
    } cases[] = {
        {"normal, all bought", Pro::GAMEMODE_NORMAL, 96, 95, "16/16", false, false},
        {"normal, sushi 96 made", Pro::GAMEMODE_NORMAL, 96, 96, "16/16", false, true},
        {"normal, one short", Pro::GAMEMODE_NORMAL, 95, 96, "16/16", true, true},
        {"final mode", Pro::GAMEMODE_KIWAMI, 100, 150, "17/17", true, false},
        {"final mode, all bought", Pro::GAMEMODE_KIWAMI, 252, 252, "42/42", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player(c.newest, c.sushi, 1e300, c.mode);
        // Far beyond any page count used here, so the shop has to fall back to its last page.
        st().lastNetaPageNo(99);
        openShop();
        EXPECT_EQ(pageText(), c.lastPage);
        EXPECT_EQ(shown(*shop, "footer"), c.footer);
        EXPECT_EQ(shown(*shop, "kiwami_banner"), c.banner);
        if (c.banner) {
            EXPECT_TRUE(shown(*shop, "kiwami_banner.notice_mark")) << "the banner's mark plays with it";
        }
        // The last page of the normal mode holds 91 .. 96, the final mode's 247 .. 252; rows
        // above the cap are hidden.
        for (int i = 0; i < NetaShopPop::LIST_ITEM_NUM; ++i)
            EXPECT_TRUE(row(i).row().visible) << i;
    }
    // The banner opens the final-mode offer through the scene's manager; the shop waits behind it.
    player(96, 96, 0);
    openShop();
    press(*shop, "kiwami_banner");
    EXPECT_TRUE(kiwami->_isActive());
    // The offer is in front while the shop stays open, so the player is back in the shop when the
    // offer goes.
    EXPECT_EQ(popups().findFront(), kiwami);
    EXPECT_EQ(shop->stat, PopUp::STAT_OPENED);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 1);
}

TEST_F(Shop, TheSettingButtonShowsFromTenToppingsOnceTheShopIsOpen)
{
    // 9 and 10 lie on both sides of the limit; with fewer than ten toppings there is no range to
    // choose.
    for (int32_t newest : {9, 10}) {
        SCOPED_TRACE(newest);
        player(newest, newest);
        // Opened by hand rather than with openShop, because the test looks at the button during
        // the slide. The shop is open on the twelfth frame, one after the first check.
        popups().openPopUp<NetaShopPop>();
        frame(11);
        EXPECT_FALSE(shown(*shop, "setting_btn")) << "not while the panel slides in";
        frame();
        EXPECT_EQ(shown(*shop, "setting_btn"), newest >= 10);
        EXPECT_DOUBLE_EQ(shop->part("setting_btn").y, 470) << "it does not slide";
        press(*shop, "close_btn");
        EXPECT_EQ(shop->stat, PopUp::STAT_CLOSING);
        // Hidden at once when closing starts, before the panel has moved out.
        EXPECT_FALSE(shown(*shop, "setting_btn"));
    }
}

TEST_F(Shop, TheFooterLightsUpWithinASecondOfTheMoneyReachingThePrice)
{
    player(4, 6);
    st().money(price(5) - 1);
    openShop();
    EXPECT_FALSE(shop->footerBuyEnabled());
    st().money(price(5));
    // The footer was drawn when the shop opened, 12 frames (500 ms) ago; it is drawn again on the
    // first frame more than 1000 ms after that.
    frame(12);
    EXPECT_FALSE(shop->footerBuyEnabled()) << "at 1000 ms";
    frame();
    EXPECT_TRUE(shop->footerBuyEnabled());
    EXPECT_TRUE(shown(*shop, "footer.notice_mark"));
    EXPECT_DOUBLE_EQ(shop->part("footer.shiire_btn").colorTransform.redMultiplier, 1);
    // And goes dark again at the next refresh once the money is spent elsewhere.
    st().money(0);
    // The last refresh was on the frame just before, so the second is counted anew from there and
    // the button stays lit without money until it is over.
    frame(24);
    EXPECT_TRUE(shop->footerBuyEnabled()) << "24 frames are exactly one second";
    frame();
    EXPECT_FALSE(shop->footerBuyEnabled());
    EXPECT_FALSE(shown(*shop, "footer.notice_mark"));
}

TEST_F(Shop, TheSavedPageIsClampedAndTurningThePageSavesIt)
{
    // 14 toppings make three pages, as 2 x 6 = 12 is too few. A saved page above 3 becomes 3, and
    // zero or less becomes 1.
    struct Case {
        int32_t saved;
        const char* shown;
    } cases[] = {{2, "2/3"}, {9, "3/3"}, {0, "1/3"}, {-4, "1/3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        player(14, 14);
        st().lastNetaPageNo(c.saved);
        openShop();
        EXPECT_EQ(pageText(), c.shown);
        press(*shop, "close_btn");
        frame(8);
    }
    player(14, 14);
    st().lastNetaPageNo(2);
    openShop();
    sounds.se.clear();
    press(*shop, "next_btn");
    EXPECT_EQ(pageText(), "3/3");
    EXPECT_FALSE(shown(*shop, "next_btn"));
    // The page is stored as it is turned, not when the shop closes.
    EXPECT_EQ(gameStore().data["lastNetaPageNo"].toInt(), 3);
    // Page 3 begins with topping 13, so row 1 is 14, the newest, and row 2 would be 15, not bought
    // yet.
    EXPECT_EQ(row(1).stat(), NetaListItem::STAT_SELECT) << "topping 14";
    EXPECT_EQ(row(2).stat(), NetaListItem::STAT_LOCK);
    press(*shop, "prev_btn");
    press(*shop, "prev_btn");
    EXPECT_EQ(pageText(), "1/3");
    EXPECT_EQ(gameStore().data["lastNetaPageNo"].toInt(), 1);
    // Three turns of the page, three sounds; those of opening were cleared before.
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 3);
    // The shop reopens where it was left, also in the next run.
    press(*shop, "next_btn");
    restartGame();
    // main takes a plain pointer to the manager, so it is set again after the restart and before
    // the shop is opened.
    main->stm = manager.get();
    player(14, 14);
    openShop();
    EXPECT_EQ(pageText(), "2/3");
}

TEST_F(Shop, ItsOwnButtonsWaitWhileAChildPopupIsOpen)
{
    player(14, 20, 1e300);
    st().lastNetaPageNo(1);
    openShop();
    press(*shop, "footer.shiire_btn");
    frame(12);
    ASSERT_EQ(shop->shiireKakuninPop.stat, PopUp::STAT_OPENED);
    // The tap on the footer has sounded; cleared here so that an empty list proves the next two
    // taps silent.
    sounds.se.clear();
    // The confirmation's pictures do not cover these two; a tap on them still does nothing.
    press(*shop, "next_btn");
    press(*shop, "close_btn");
    EXPECT_EQ(pageText(), "1/3");
    EXPECT_EQ(shop->stat, PopUp::STAT_OPENED);
    EXPECT_TRUE(sounds.se.empty());
    // Once the child has finished closing, the shop's own buttons work again.
    press(shop->shiireKakuninPop, "close_btn");
    frame(8);
    press(*shop, "next_btn");
    EXPECT_EQ(pageText(), "2/3");
}

TEST_F(Shop, ClosingTheShopClosesItsChildPopups)
{
    player(14, 20, 1e300);
    openShop();
    press(*shop, "footer.shiire_btn");
    frame(12);
    shop->_close();
    // The confirmation starts closing within the same call, so it cannot be left open without its
    // shop, and nothing is bought.
    EXPECT_EQ(shop->shiireKakuninPop.stat, PopUp::STAT_CLOSING);
    frame(8);
    EXPECT_EQ(shop->shiireKakuninPop.stat, PopUp::STAT_CLOSED);
    EXPECT_EQ(st().newestNetaNo(), 14);
}

namespace {
// A sushi table that lost the row of topping 3.
struct ShopWithoutRow : ShopFixture {
    void SetUp() override
    {
        // Must come before the base SetUp, so that the fixture is set up with the shortened table.
        // Every file but the sushi table passes through unchanged.
        pro = std::make_unique<Pro>(Pro::TextSource{}, [](const std::string& file) {
            std::string text = Pro::readTextFile(file);
            if (file != Pro::FILENAME_SUSHINETA_TABLE)
                return text;
            // The loader has turned every line end into a carriage return.
            size_t at = text.find("\r3\t");
            // Starts one past the match, or it would find the same carriage return again.
            size_t end = text.find('\r', at + 1);
            // Removes the row with its closing carriage return and keeps the one before it:
            // "\r3\tX\r4" becomes "\r4", so the rows around it stay whole.
            return text.erase(at + 1, end - at);
        });
        ShopFixture::SetUp();
        // Proves that the cut took row 3 and left row 4, without which the test below would show
        // nothing.
        ASSERT_EQ(pro->getSushinetaPrm(3), nullptr);
        ASSERT_NE(pro->getSushinetaPrm(4), nullptr);
    }
};
} // namespace

TEST_F(ShopWithoutRow, AToppingWithoutATableRowShowsQuestionMarksAndNoPicture)
{
    // Sushi 5 is made, so the question marks for topping 3 come from the lost row and not from a
    // sushi the player has yet to make.
    player(2, 5, 1e12);
    openShop();
    // The footer offers topping 3.
    EXPECT_EQ(text(*shop, "footer.name_text"), "？？？");
    EXPECT_EQ(text(*shop, "footer.produce_text"), "？？？");
    EXPECT_EQ(childCount(*shop, "footer.icon"), 0);
    EXPECT_EQ(text(*shop, "footer.sushiNo_text"), "3");
    // The lost row does not stop the purchase; name, amount and pictures are what it lacks.
    buyNext();
    ASSERT_EQ(st().newestNetaNo(), 3);
    const auto& r = rt::child<rt::DisplayObjectContainer>(shop->listItem(2).row(), "select_mc");
    EXPECT_EQ(rt::child<rt::TextField>(r, "name_text").text(), "？？？");
    EXPECT_EQ(rt::child<rt::TextField>(r, "produce_text").text(), "？？？");
    EXPECT_EQ(rt::child<rt::DisplayObjectContainer>(r, "icon").numChildren(), 0);
    EXPECT_EQ(rt::child<rt::DisplayObjectContainer>(r, "icon2").numChildren(), 0);
    // Topping 2 in the row above keeps its picture, so the gap stays with the one topping.
    EXPECT_EQ(rt::child<rt::DisplayObjectContainer>(shop->listItem(1).row(), "select_mc.icon").numChildren(), 1);

    // The festival offer of that topping.
    festival->sushiNo = 3;
    popups().openPopUp<TairyousaiRewardPop>();
    EXPECT_EQ(text(*festival, "_in.name_text"), "？？？");
    EXPECT_EQ(text(*festival, "_in.sushiNo_text"), "3");
    EXPECT_EQ(childCount(*festival, "_in.icon"), 0);
    EXPECT_EQ(childCount(*festival, "_in.icon2"), 0);
}
