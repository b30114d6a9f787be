/*
 * Follows the app wall through layout, loading, showing, closing and reopening, with hits counting
 * the page loads that reach the test server. Closing parks the clip off stage and keeps the
 * object, so reopening in the same scene reuses it; closeAllAdsAndJisha drops it together with its
 * web view.
 */
#include "ads/OwnAdFixture.h"
#include "platform/symbols/SymbolLibrary.h"

using adstest::OwnAdFixture;

namespace {
struct AppjishaTest : OwnAdFixture {
    // Returns the wall the advert manager holds, which may be one kept from an earlier opening.
    // EXPECT is used because ASSERT compiles only in functions returning void.
    Appjisha& open()
    {
        ads->_start_jishaWall();
        Appjisha* w = wall();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // All of this has to hold at once: the clip is at 0 rather than parked at -3000, and the web
    // view is not held above the stage at a negative y.
    bool shown(const Appjisha& w) const
    {
        return w.stat == Appjisha::STAT_SHOWN && !w.loading->visible && w.clip()->x == 0 &&
               view(*w.adZengamen).visible() && view(*w.adZengamen).viewPort().y >= 0;
    }
    // Queues just the press, which is enough to close; the pointer stays down until an Up is
    // queued.
    void pressClose(const Appjisha& w)
    {
        rt::Rectangle b = w.close_btn->getBounds(stage.get());
        stage->queuePointer(rt::Stage::PointerAction::Down, b.x + b.width / 2, b.y + b.height / 2);
        frame();
    }
};
} // namespace

TEST_F(AppjishaTest, TheWallFitsItsOwnVisibleAreaWithItsCornersPinned)
{
    struct Case {
        int w, h;
        int areaW, areaH;
        // Half of what the area has beyond 640 x 1120: 1536 x 2048 scales to 840 x 1120, so dx =
        // (840 - 640) / 2 = 100; a height of 1280 gives dy = (1280 - 1120) / 2 = 80.
        double dx, dy;
    } cases[] = {
        {1080, 2400, 640, 1280, 0, 80},  // 1422 high, held at 1280
        {1536, 2048, 840, 1120, 100, 0},
        {640, 1120, 640, 1120, 0, 0},
    };
    rt::DeviceProfile keep = rt::DeviceProfile::current();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        rt::DeviceProfile d = keep;
        d.screenWidth = c.w;
        d.screenHeight = c.h;
        rt::DeviceProfile::setCurrent(d);
        // A separate copy of the symbol supplies the designed positions, since the constructor
        // below moves the parts of its own.
        auto home = rt::SymbolLibrary::instance().create(Appjisha::SYMBOL);
        rt::Point close{home->getChildByName("close_btn")->x, home->getChildByName("close_btn")->y};
        rt::Point moji{home->getChildByName("moji")->x, home->getChildByName("moji")->y};
        rt::Point in{home->getChildByName("_in")->x, home->getChildByName("_in")->y};
        Appjisha w(*main, "", 0, "", 0, nullptr, nullptr, nullptr);
        EXPECT_EQ(w.displayWidth, c.areaW);
        EXPECT_EQ(w.displayHeight, c.areaH);
        EXPECT_EQ(w.close_btn->x, close.x + c.dx);
        EXPECT_EQ(w.close_btn->y, close.y - c.dy);
        EXPECT_EQ(w.moji->x, moji.x - c.dx);
        EXPECT_EQ(w.moji->y, moji.y - c.dy);
        EXPECT_EQ(w._in->x, in.x - c.dx);
        EXPECT_EQ(w._in->y, in.y - c.dy);
        EXPECT_NEAR(w._in->width(), c.areaW - 20, 1e-6);
        EXPECT_NEAR(w._in->height(), c.areaH - 120, 1e-6);
        EXPECT_EQ(w.adZengamen->adW, c.areaW - 20);
        EXPECT_EQ(w.adZengamen->adH, c.areaH - 120);
        // Parked in the application object's children from the start.
        EXPECT_TRUE(inMain(w.clip()));
        EXPECT_EQ(w.clip()->x, -3000);
    }
    rt::DeviceProfile::setCurrent(keep);
    EXPECT_EQ(Appjisha::visibleArea(1536, 2048, true).width, 640); // Windows: the stage itself
}

TEST_F(AppjishaTest, ClosedAndReopenedInTheSameSceneTheLoadedPageShowsAtOnce)
{
    Appjisha& w = open();
    EXPECT_TRUE(ads->_is_disp_jishaWall());
    EXPECT_TRUE(w.loading->visible);
    EXPECT_EQ(main->getChildIndex(*w.clip()), main->numChildren() - 1);
    settle();
    ASSERT_TRUE(shown(w));
    EXPECT_EQ(view(*w.adZengamen).location(), server.url("/wall"));
    EXPECT_EQ(hits, 1);
    int before = mrecShows();
    pressClose(w);
    EXPECT_FALSE(ads->_is_disp_jishaWall());
    EXPECT_EQ(w.clip()->x, -3000);
    EXPECT_TRUE(inMain(w.clip())); // closing only parks it
    EXPECT_EQ(mrecShows(), before + 1);
    stage->queuePointer(rt::Stage::PointerAction::Up, 0, 0);
    frame();

    Appjisha* again = &open();
    EXPECT_EQ(again, &w);
    EXPECT_TRUE(shown(w)); // at once: no loading indicator, no new load
    // Gives a second load time to happen; hits staying at 1 shows that the page was kept.
    settle();
    EXPECT_EQ(hits, 1);

    // A scene change drops the wall; the next opening is a new screen that loads anew.
    ads->closeAllAdsAndJisha();
    // The wall behind w and again is gone from here on, so the checks below use fresh.
    EXPECT_EQ(wall(), nullptr);
    EXPECT_EQ(rt::WebViewService::instance().liveViews(), 0u);
    Appjisha& fresh = open();
    settle();
    EXPECT_TRUE(shown(fresh));
    EXPECT_EQ(hits, 2);
}

TEST_F(AppjishaTest, AFailedPageKeepsTheLoadingIndicatorUntilClosedAndLoadsAgainNextTime)
{
    // The page's title decides the outcome: with this one the load ends as failed.
    title = "404 Not Found";
    Appjisha& w = open();
    settle();
    EXPECT_EQ(w.stat, Appjisha::STAT_FAILED);
    EXPECT_TRUE(w.loading->visible);
    EXPECT_EQ(w.clip()->x, 0);
    EXPECT_TRUE(ads->_is_disp_jishaWall()); // still open; no time-out
    EXPECT_LT(view(*w.adZengamen).viewPort().y, 0);
    frame(24 * 10);
    EXPECT_TRUE(ads->_is_disp_jishaWall());
    pressClose(w);
    EXPECT_FALSE(ads->_is_disp_jishaWall());
    title = "Nabelune Games のアプリ";
    open();
    settle();
    // Still the same object, as closing kept it; the failed try was the first hit and this load is
    // the second.
    EXPECT_TRUE(shown(w));
    EXPECT_EQ(hits, 2);
}
