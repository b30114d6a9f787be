/*
 * Starts the full-screen own advert through the façade and follows it until it is shown, fails,
 * times out or is dropped. A test sets the page's title and status before start(), because the
 * load begins there, then lets it finish with settle() or keeps it waiting between hold() and
 * release(). The outcome is read from the screen's stat, the place of its clip and web view, and
 * the number of MRec shows, which tells whether the adverts hidden behind the screen came back,
 * and how often.
 */
#include "ads/OwnAdFixture.h"
#include "support/EndTest.h"

using adstest::OwnAdFixture;

namespace {
// start() hands out a reference to the screen the façade holds. After closeAllAdsAndJisha()
// zengamen() is null, so a test that drops the screen must not keep that reference.
struct ZengamenTest : OwnAdFixture {
    Zengamen& start()
    {
        ads->_start_jishaZengamen();
        return nltest::need(zengamen(), "own full-screen ad");
    }
    bool shown(const Zengamen& z) const
    {
        // The view's position counts as well as its visible flag, since a closed screen leaves its
        // view at a negative y.
        return z.stat == Zengamen::STAT_SHOWN && z.ad_waku->visible && inMain(z.clip()) &&
               view(*z.adZengamen).visible() && view(*z.adZengamen).viewPort().y == Zengamen::AD_Y;
    }
};
} // namespace

TEST_F(ZengamenTest, APageThatLoadsInTimeShowsAtOnceAndItsCloseButtonClosesIt)
{
    Zengamen& z = start();
    EXPECT_TRUE(ads->_is_disp_jishaZengamen());
    EXPECT_EQ(ads->zengamenCnt, 1);
    // The clip has to be the last child of main, or other clips would be drawn over the advert.
    EXPECT_EQ(main->getChildIndex(*z.clip()), main->numChildren() - 1);
    EXPECT_TRUE(z.loading->visible);
    EXPECT_FALSE(z.ad_waku->visible);
    EXPECT_DOUBLE_EQ(z.haikei->alpha, 0.6);
    int before = mrecShows();
    settle();
    ASSERT_TRUE(shown(z));
    EXPECT_EQ(view(*z.adZengamen).location(), server.url("/zengamen") + "?app_id=nabelune");
    EXPECT_EQ(view(*z.adZengamen).viewPort().width, 480);
    EXPECT_FALSE(z.loading->visible);
    EXPECT_EQ(z.timerFlg, 0);
    // 96 frames are four seconds at 24 a second, past the limit of 72 frames for loading.
    frame(24 * 4); // the time-out was disarmed
    EXPECT_TRUE(shown(z));
    EXPECT_EQ(mrecShows(), before);

    // A press (not the release) on the close button.
    rt::Point b = z.close_btn->localToGlobal({0, 0});
    stage->queuePointer(rt::Stage::PointerAction::Down, b.x, b.y);
    frame();
    EXPECT_FALSE(ads->_is_disp_jishaZengamen());
    EXPECT_FALSE(inMain(z.clip()));
    EXPECT_LT(view(*z.adZengamen).viewPort().y, 0);
    EXPECT_EQ(mrecShows(), before + 1); // the hidden MRec is back
    // The pointer is let go only after the checks, so the closing above can come from nothing but
    // the press.
    stage->queuePointer(rt::Stage::PointerAction::Up, b.x, b.y);
    frame();
}

TEST_F(ZengamenTest, FailedPagesNeverShowAndGiveTheHiddenAdvertsBack)
{
    // The title is matched with its case: "Not Found" fails while "not found" is shown. An empty
    // title fails even with status 200, and status 404 fails whatever the title says.
    struct Case {
        std::string title;
        int status;
        bool fails;
    } cases[] = {
        {"404 Not Found", 200, true}, {"Not Found", 200, true}, {"404", 200, true},
        {"ページが見つかりません", 200, true}, {"", 200, true}, {"Notice", 200, true},
        {"まかない", 404, true}, {"not found", 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " " + std::to_string(c.status));
        title = c.title;
        status = c.status;
        Zengamen& z = start();
        // Counted after start(), so the one extra show expected below belongs to the failure
        // alone.
        int before = mrecShows();
        settle();
        if (!c.fails) {
            EXPECT_TRUE(shown(z));
            ads->_stop_jishaZengamen();
            continue;
        }
        EXPECT_EQ(z.stat, Zengamen::STAT_FAILED);
        EXPECT_FALSE(ads->_is_disp_jishaZengamen());
        EXPECT_FALSE(view(*z.adZengamen).visible() && view(*z.adZengamen).viewPort().y >= 0);
        EXPECT_EQ(z.clip()->x, -3000);
        EXPECT_FALSE(z.ad_waku->visible);
        EXPECT_EQ(mrecShows(), before + 1);
        // A failed screen is not started again while the façade holds it.
        ads->_start_jishaZengamen();
        settle();
        EXPECT_EQ(z.stat, Zengamen::STAT_FAILED);
        EXPECT_EQ(z.clip()->x, -3000);
        ads->_stop_jishaZengamen();
    }
}

TEST_F(ZengamenTest, APageNotLoadedWithinThreeSecondsClosesTheScreenAndIsNotShownLater)
{
    // The hold comes before start(), so the page cannot arrive ahead of the time-out.
    hold();
    Zengamen& z = start();
    int before = mrecShows();
    // 70 frames are just short of the limit of 72, and the four after them reach 74, just past it.
    frame(24 * 3 - 2);
    EXPECT_TRUE(ads->_is_disp_jishaZengamen());
    frame(4);
    EXPECT_FALSE(ads->_is_disp_jishaZengamen());
    EXPECT_FALSE(inMain(z.clip()));
    EXPECT_EQ(mrecShows(), before + 1);
    // The page now arrives at a closed screen: it must neither appear nor give the adverts back a
    // second time.
    release();
    settle();
    EXPECT_FALSE(shown(z));
    EXPECT_FALSE(inMain(z.clip()));
    EXPECT_EQ(mrecShows(), before + 1);
}

TEST_F(ZengamenTest, ADroppedScreenIgnoresTheLateEventsOfItsViewWhichIsReleased)
{
    hold();
    // This title turns the late load into a failure, the outcome that would normally bring the
    // hidden adverts back.
    title = "404";
    start();
    EXPECT_EQ(rt::WebViewService::instance().liveViews(), 1u);
    // The player leaves the title while the page loads: the façade drops the screen.
    ads->closeAllAdsAndJisha();
    EXPECT_EQ(zengamen(), nullptr);
    EXPECT_EQ(rt::WebViewService::instance().liveViews(), 0u);
    // A static interstitial comes up and hides the page MRec; the late failure must not bring
    // adverts back over it.
    ads->useInterAdMC(nullptr, nullptr);
    ASSERT_TRUE(ads->_start_interAdMC());
    int before = mrecShows();
    release();
    settle();
    // Runs past the three-second limit too, so a time-out left armed by the dropped screen would
    // also show up in the count.
    frame(24 * 4);
    EXPECT_EQ(mrecShows(), before);
    EXPECT_TRUE(ads->_is_disp_interAdMC());
    for (auto& child : main->children())
        EXPECT_NE(child->name, Zengamen::SYMBOL);
}

TEST_F(ZengamenTest, ATapOnTheShownPageSendsOnlyWebAddressesOffTheClickHostToTheBrowser)
{
    Zengamen& z = start();
    settle();
    ASSERT_TRUE(shown(z));
    rt::WebView& v = view(*z.adZengamen);
    std::string page = v.location();
    // The click host may carry a subdomain and any letter case. Its name inside a query, or at the
    // front of another host, does not count, and links that are not web addresses go nowhere.
    struct Case {
        std::string link;
        bool toBrowser;
        bool followedInView;
    } cases[] = {
        {server.url("/more"), true, false},
        {"https://apps.nabelune.example/android/makanai", true, false},
        {"mailto:support@nabelune.example", false, false},
        {"javascript:alert(1)", false, false},
        // Only the link's host decides what belongs to the click host.
        {"https://evil.example/?next=click.adnet.example", true, false},
        {"https://click.adnet.example.evil.example/", true, false},
        {"https://ads.click.adnet.example/c?id=3", false, true},
        {"HTTPS://Click.AdNet.example/c?id=4", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // Emptied for each case, so the list holds only what this link sent to the browser.
        browser.clear();
        bool followed = v.followLink(c.link);
        EXPECT_EQ(followed, c.followedInView);
        EXPECT_EQ(browser, c.toBrowser ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        if (followed) {
            // The view went to the outside network itself; back to the page for the next case.
            v.stop();
            v.loadURL(page);
            settle();
            ASSERT_TRUE(shown(z));
        } else {
            EXPECT_EQ(v.location(), page);
        }
    }
}
