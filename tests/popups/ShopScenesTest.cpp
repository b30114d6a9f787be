#include "ScenePopupsFixture.h"

#include "ads/VideoAdResult.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/MoneyEffects.h"
#include "game/hud/MoneyBoard.h"
#include "game/hud/NetaShopBtn.h"
#include "lane/Lane.h"
#include "platform/Application.h"
#include "support/DeviceScope.h"
#include "platform/TextField.h"
#include "game/fever/FeverIcon.h"
#include "lane/Gomibako.h"
#include "popups/NetaSettingPop.h"
#include "shell/MainShori.h"
#include "popups/ShiireKakuninPop.h"
#include "sound/SOUND_ID.h"

namespace {
constexpr double MINUTE = 60 * 1000.0;
constexpr double HOUR = 60 * MINUTE;

// The shop, the idle earnings and the offers in the main game scene, played through the pointer.
struct ShopScenes : poptest::ScenePopups {
    // Past every notice the money of these tests would bring.
    static void veteran(States& s)
    {
        ScenePopups::veteran(s);
        for (auto& f : *s.tanniDispFlgs)
            f = 1;
    }
    // Three sushi on ordinary plates, far enough apart never to merge.
    static void spacedLane(States& s, int32_t sushiNo)
    {
        for (size_t i = 0; i < 18; ++i) {
            bool on = i % 6 == 0;
            (*s.sushisAtLane)[i] = on ? sushiNo : -1;
            (*s.platesAtLane)[i] = on ? 0 : -1;
        }
    }
    // The game entered two hours after it was last seen (at `lastSeen`): the idle earnings open.
    double lastSeen = 0;
    HouchiGetMoneyPop& enterAfterTwoHoursAway()
    {
        enterGame([this](States& s) {
            veteran(s);
            spacedLane(s, 10);
            lastSeen = Main::gameTime() - 2 * HOUR;
            s.lastLaneDeactiveTime(lastSeen);
        });
        return waitOpen<HouchiGetMoneyPop>();
    }
    // The window closed as it closes (deactivate, exiting, a last frame), and the game started
    // again an hour later.
    void quitForAnHour()
    {
        rt::Application::instance().notifyDeactivate();
        rt::Application::instance().notifyExiting();
        frame();
        endApp();
        clock.advance(HOUR);
        boot();
    }
    bool payShown()
    {
        for (int i = 0; i < scene().moneyEffLayer->numChildren(); ++i)
            if (auto* e = dynamic_cast<PayMoneyEffect*>(scene().moneyEffLayer->getChildAt(i)); e && e->isActive())
                return true;
        return false;
    }
};
} // namespace

TEST_F(ShopScenes, ATappedShopButtonSellsTheNextToppingAndTheScreenFollows)
{
    enterGame([this](States& s) {
        veteran(s);
        s.newestNetaNo(12);
        s.newestSushiNo(14);
        // Little more than the price, so that what is left reads apart from what was there.
        s.money(1e10);
        main->stm->updateChusenRange(12); // as the start of the app sets it
    });
    tap(centreOf(*scene().neta_btn));
    auto& shop = waitOpen<NetaShopPop>();
    EXPECT_EQ(scene().neta_btn->number_max->text(), "12");
    tapPart(shop, "footer.shiire_btn");
    runUntil([&] { return shop.shiireKakuninPop.stat == PopUp::STAT_OPENED; });
    const double price = main->pro->getLvReleasePrice(13);
    tapPart(shop.shiireKakuninPop, "_in.money_mc");
    runUntil([&] { return st().newestNetaNo() == 13; });
    EXPECT_DOUBLE_EQ(st().money(), 1e10 - price);
    MoneyBoard left;
    left.update(st().money());
    EXPECT_EQ(scene().money_board->_text->text(), left._text->text()) << "the money board shows what is left";
    EXPECT_EQ(scene().neta_btn->number_min->text(), "4");
    EXPECT_EQ(scene().neta_btn->number_max->text(), "13");
    EXPECT_TRUE(payShown());
    runUntil([&] { return shop.shiireKakuninPop.stat == PopUp::STAT_CLOSED; });
    closeWithButton(shop);
    runUntil([&] { return scene().lanePanelized->stat() == ClipsPanelize::STAT_OPENED; });
    // Rice taps now draw from 4 .. 13.
    EXPECT_EQ(main->stm->netaChusenMin(), 4);
    EXPECT_EQ(main->stm->netaChusenMax(), 13);
}

TEST_F(ShopScenes, AChosenDrawRangeRebuildsTheSceneAndHoldsUntilTheNextStart)
{
    enterGame([this](States& s) {
        veteran(s);
        s.newestNetaNo(20);
        s.newestSushiNo(20);
        main->stm->updateChusenRange(20);
    });
    tap(centreOf(*scene().neta_btn));
    auto& shop = waitOpen<NetaShopPop>();
    tapPart(shop, "setting_btn");
    runUntil([&] { return shop.netaSettingPop.stat == PopUp::STAT_OPENED; });
    for (int i = 0; i < 6; ++i) {
        tapPart(shop.netaSettingPop, "_in.left_btn");
        frame();
    }
    ASSERT_EQ(shop.netaSettingPop.selectRangeMin(), 5);
    size_t scenes = started.size();
    tapPart(shop.netaSettingPop, "close_btn");
    runUntil([&] { return started.size() > scenes; });
    waitCurtain();
    EXPECT_EQ(started.back(), "GameScene");
    EXPECT_EQ(scene().neta_btn->number_min->text(), "5");
    EXPECT_EQ(scene().neta_btn->number_max->text(), "14");
    for (int i = 0; i < 50; ++i) {
        int32_t n = main->stm->chusenNeta();
        ASSERT_GE(n, 5);
        ASSERT_LE(n, 14);
    }
    // The range lives in memory only: the next run starts from the newest ten again.
    restartApp();
    EXPECT_EQ(main->stm->netaChusenMin(), 11);
}

TEST_F(ShopScenes, WithTheShopOpenTheRangeButtonTakesItsTapAndCoversNoButtonOfTheScene)
{
    for (const char* device : {"android", "ios", "linux"}) {
        SCOPED_TRACE(device);
        nltest::DeviceScope scope(device);
        if (main)
            endApp();
        enterGame([](States& s) {
            veteran(s);
            s.rank(12);
            s.newestNetaNo(12);
            s.newestSushiNo(12);
            s.lastFeverTime(0);
        });
        frames(30);
        ASSERT_TRUE(scene().fever_icon->btn->visible);
        tap(centreOf(*scene().neta_btn));
        auto& shop = waitOpen<NetaShopPop>();
        frames(12); // the slide groups have gone up
        rt::DisplayObject& range = *shop.findPart("setting_btn");
        ASSERT_TRUE(range.visible);
        const rt::Rectangle r = range.getBounds(stage.get());
        const rt::Rectangle screen{(Main::stageWidth - MainShori::originalDisplayWidth) / 2,
                                   (Main::stageHeight - MainShori::originalDisplayHeight) / 2,
                                   MainShori::originalDisplayWidth, MainShori::originalDisplayHeight};
        EXPECT_TRUE(r.x >= screen.x && r.right() <= screen.right() && r.y >= screen.y && r.bottom() <= screen.bottom());
        const GameScene& g = scene();
        for (const rt::DisplayObject* other : {static_cast<const rt::DisplayObject*>(g.fever_icon),
                                               static_cast<const rt::DisplayObject*>(g.neta_btn),
                                               static_cast<const rt::DisplayObject*>(g.gomibako),
                                               static_cast<const rt::DisplayObject*>(g.plateStock)}) {
            if (!other->visible)
                continue;
            rt::Rectangle o = other->getBounds(stage.get());
            EXPECT_FALSE(r.intersects(o)) << "the range button covers " << other->name << " at " << o.x << ", " << o.y;
        }
        tapPart(shop, "setting_btn");
        runUntil([&] { return shop.netaSettingPop.stat == PopUp::STAT_OPENED; }, 60);
    }
}

// Quitting is a suspend first: the minutes spent looking at the idle earnings are not paid again
// at the next start, and the time away still is.
TEST_F(ShopScenes, QuittingWithTheIdleEarningsOpenRunsTheSuspendPath)
{
    auto& pop = enterAfterTwoHoursAway();
    const double openedAt = pop.openTime();
    clock.advance(3 * MINUTE);
    frame();
    const double quitAt = main->getGameTime();
    quitForAnHour();
    EXPECT_DOUBLE_EQ(st().lastLaneDeactiveTime(), lastSeen + (quitAt - openedAt));
    enterGame();
    auto& again = waitOpen<HouchiGetMoneyPop>();
    // Three hours away in all, less the three minutes spent looking.
    double keep = st().lastLaneDeactiveTime();
    st().lastLaneDeactiveTime(lastSeen + (quitAt - openedAt));
    const double expected = main->stm->getHouchiMoney();
    st().lastLaneDeactiveTime(keep);
    EXPECT_NEAR(again.money(), expected, expected * 1e-9);
    const double money = st().money();
    closeWithButton(again);
    EXPECT_DOUBLE_EQ(st().money(), money + again.money());
    EXPECT_NEAR(st().lastLaneDeactiveTime(), main->getGameTime(), 1000.0 / 24);
}

// A doubling not yet collected when the game is quit is not lost: its bonus went into the saved
// money on the way out, and the next start shows the time away once more, undoubled.
TEST_F(ShopScenes, QuittingAfterTheIdleDoublingKeepsItsBonus)
{
    poptest::ScriptedAds ads;
    struct InUse {
        explicit InUse(PopupAds& a) { PopupAds::use(&a); }
        ~InUse() { PopupAds::use(nullptr); }
    } inUse(ads);
    auto& pop = enterAfterTwoHoursAway();
    const double before = st().money();
    const double base = pop.money();
    ASSERT_GT(base, 0);
    tapPart(pop, "reward_btn");
    frame();
    ASSERT_EQ(ads.waiting.size(), 1u);
    ads.waiting[0](VideoAdResult::FINISHED);
    ASSERT_TRUE(pop.rewarded());
    const double openedAt = pop.openTime();
    clock.advance(MINUTE);
    frame();
    const double quitAt = main->getGameTime();
    quitForAnHour();
    EXPECT_DOUBLE_EQ(st().money(), before + base);
    EXPECT_DOUBLE_EQ(st().lastLaneDeactiveTime(), lastSeen + (quitAt - openedAt));
    enterGame();
    auto& again = waitOpen<HouchiGetMoneyPop>();
    EXPECT_FALSE(again.rewarded());
    EXPECT_GT(again.money(), base);
    closeWithButton(again);
    EXPECT_DOUBLE_EQ(st().money(), before + base + again.money());
}

TEST_F(ShopScenes, TheLaneSortIsOfferedEveryTwelveHoursAndWaitsBehindTheIdleEarnings)
{
    enterGame([](States& s) {
        veteran(s);
        s.newestSushiNo(25);
        s.lastLoginSortTime(0);
        for (size_t i = 0; i < 18; ++i) {
            (*s.sushisAtLane)[i] = -1;
            (*s.platesAtLane)[i] = -1;
        }
    });
    auto& sort = waitOpen<LoginSortPop>();
    // Accepted on an empty lane: the time is stamped and the ticket sound plays all the same.
    uint64_t ticket = seSeq(SOUND_ID::SYSTEM_USE_TICKET);
    tapPart(sort, "_in.ok_btn");
    runUntil([&] { return sort.stat == PopUp::STAT_CLOSED; });
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_USE_TICKET), ticket);
    const double sortedAt = st().lastLoginSortTime();
    EXPECT_NEAR(sortedAt, main->getGameTime(), 500);

    // Entries within the twelve hours offer nothing, however many.
    for (int i = 0; i < 3; ++i) {
        clock.advance(4 * HOUR - 2000);
        enterGame();
        frames(3);
        EXPECT_FALSE(popups().isActive_Pop<LoginSortPop>()) << i;
    }
    // Twelve hours on: offered again, at an entry that also pays a long absence. The idle
    // earnings open after it, on top; the offer waits frozen behind them.
    clock.advance(12 * HOUR - (main->getGameTime() - sortedAt));
    enterGame([&](States& s) {
        spacedLane(s, 10);
        s.lastLaneDeactiveTime(Main::gameTime() - HOUR);
    });
    auto* offer = popups().getPopUp<LoginSortPop>();
    auto* idle = popups().getPopUp<HouchiGetMoneyPop>();
    ASSERT_TRUE(offer->_isActive());
    ASSERT_TRUE(idle->_isActive());
    EXPECT_GT(scene().getChildIndex(*idle), scene().getChildIndex(*offer));
    auto& idleOpen = waitOpen<HouchiGetMoneyPop>();
    EXPECT_EQ(offer->stat, PopUp::STAT_OPENING) << "frozen behind";
    closeWithButton(idleOpen);
    waitOpen<LoginSortPop>();
}

TEST_F(ShopScenes, UsingTheLastRiceTubClosesItsPopup)
{
    enterGame([](States& s) {
        veteran(s);
        s.ohitsuNum(1);
    });
    scene().openOhitsuUsePop();
    auto& pop = waitOpen<OhitsuUsePop>();
    EXPECT_EQ(pop.part<rt::TextField>("_in.num_text").text(), "1");
    tapPart(pop, "_in.ok_btn");
    runUntil([&] { return pop.stat == PopUp::STAT_CLOSED; });
    EXPECT_EQ(st().ohitsuNum(), 0);
    EXPECT_NEAR(st().lastShariMcDeactiveTime(), main->getGameTime() - Pro::SHARI_MACHINE_DEACTIVE_TIMES, 500);
}
