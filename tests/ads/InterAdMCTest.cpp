/*
 * Puts up the static interstitial through the advert façade and checks when it shows, what it does
 * to the other adverts and how it goes away. SetUp registers two hooks and keeps the clip the
 * façade then hands out; both hooks append to one list, so starts and ends can be compared in
 * order as plain text. Tests move on by running frames and, where seconds matter, by advancing the
 * clock. Those that expect an MRec or a running idle count call startSdk() first.
 */
#include "ads/FacadeFixture.h"
#include "ads/InterAdMC.h"
#include "ads/VideoAdResult.h"

namespace {

struct StaticInterstitial : adstest::FacadeFixture {
    std::vector<std::string> hooks;
    BaseInterAdMC* mc = nullptr;

    void SetUp() override
    {
        FacadeFixture::SetUp();
        // The flag becomes a word in the record: a static start for "Any" reads "start Any", a
        // video one would read "start video Any". The lambdas capture the fixture, so hooks must
        // still exist whenever the façade calls them.
        ads->useInterAdMC([this](bool v, const std::string& w) { hooks.push_back(std::string(v ? "start video " : "start ") + w); },
                          [this](bool v, const std::string& w) { hooks.push_back(std::string(v ? "end video " : "end ") + w); });
        mc = ads->interAdMC();
        // A fatal failure here keeps the test body from running, so the tests can use mc without
        // checking it.
        ASSERT_NE(mc, nullptr);
    }
    // The cast is unchecked and relies on the façade having built an InterAdMC. The base pointer
    // is enough for the idle count; the frame, placeholder and close button need this type.
    InterAdMC& clip() { return static_cast<InterAdMC&>(*mc); }
    // Child order is drawing order: 0 is the bottom, numChildren() - 1 the top.
    int index() const { return main->getChildIndex(*mc); }
    // Both actions are queued before a single frame, so a tap costs one frame. Idle counts read
    // after it may therefore be 0 or 1.
    void tap(double x, double y)
    {
        stage->queuePointer(rt::Stage::PointerAction::Down, x, y);
        stage->queuePointer(rt::Stage::PointerAction::Up, x, y);
        frame();
    }
};

TEST_F(StaticInterstitial, RestsHiddenAtTheBottomAndComesUpOnTopWithTheMRecOverItsPlaceholder)
{
    main->addChild(std::make_unique<rt::Sprite>()); // a scene above it
    EXPECT_FALSE(mc->visible);
    EXPECT_EQ(index(), 0);
    EXPECT_TRUE(ads->_start_interAdMC("Any"));
    EXPECT_TRUE(ads->_is_disp_interAdMC());
    EXPECT_EQ(index(), main->numChildren() - 1);
    EXPECT_TRUE(mc->visible);
    EXPECT_EQ(clip().currentFrame(), 1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"start Any"}));

    // Shown again while up: nothing more starts.
    ads->_start_interAdMC("SceneChange");
    EXPECT_EQ(hooks.size(), 1u);

    // With the SDK running the MRec is shown over the placeholder, as wide as it.
    ads->closeAllAdsAndJisha();
    // Taken down first, because a start while it is up starts nothing; the next one is a real
    // start with the SDK running.
    EXPECT_FALSE(mc->visible);
    EXPECT_EQ(index(), 0);
    startSdk();
    ads->_start_interAdMC(InterAdType::SCENE_CHANGE);
    rt::Rectangle r = clip().ad_dummy->getBounds(stage.get());
    auto [w, x, y] = lastMRec();
    EXPECT_DOUBLE_EQ(w, r.width);
    // The MRec is placed by its centre in stage coordinates, cut to whole numbers: a placeholder
    // at x 10 with width 301 has its centre at 160.5 and gives 160.
    EXPECT_EQ(x, int(r.x + r.width / 2));
    EXPECT_EQ(y, int(r.y + r.height / 2));
}

TEST_F(StaticInterstitial, TheCloseButtonTakesItDownAndRestartsTheCounts)
{
    startSdk();
    ads->showFooter();
    // One change is counted beforehand, so that the zero after the close shows a reset.
    ads->addSceneChangeCnt();
    ads->_start_interAdMC(InterAdType::CHUDAN);
    rt::Point b = clip().close_btn->localToGlobal({0, 0});
    // Cleared just before the tap, so that the names compared below are the calls made by the
    // close.
    native().calls.clear();
    tap(b.x, b.y);
    EXPECT_FALSE(ads->_is_disp_interAdMC());
    EXPECT_EQ(index(), 0);
    EXPECT_EQ(hooks, (std::vector<std::string>{"start Chudan", "end Chudan"}));
    EXPECT_EQ(ads->getLastInterChangeCnt(), 0);
    EXPECT_EQ(mc->houchiFrameCount, 0);
    // The MRec goes (no page slot is set) and the banner comes back.
    EXPECT_EQ(native().names(), (std::vector<std::string>{"TWKMaxHideMRec", "TWKMaxShowBanner"}));
    // A static interstitial does not restart the interstitial clock.
    clock.advance(31000);
    EXPECT_GE(ads->getLastInterSec(), 31);
}

TEST_F(StaticInterstitial, AMinuteWithoutATouchBringsUpTheIdleLook)
{
    startSdk();
    ads->setHouchiOn(true);
    // 1440 frames are 60 seconds at 24 frames a second.
    EXPECT_EQ(mc->houchiFrameLimit, 1440);
    // Stops one frame short of the limit; the next single frame must bring it up.
    frame(1439);
    EXPECT_FALSE(ads->_is_disp_interAdMC());
    frame();
    EXPECT_TRUE(ads->_is_disp_interAdMC());
    // Frame 2 is the idle look; a start by call shows frame 1.
    EXPECT_EQ(clip().currentFrame(), 2);
    EXPECT_EQ(hooks, (std::vector<std::string>{"start Houchi"}));
    EXPECT_EQ(mc->houchiFrameCount, 0);
    // The count stands still while it is up.
    frame(10);
    EXPECT_EQ(mc->houchiFrameCount, 0);
}

TEST_F(StaticInterstitial, TheIdleCountStandsStillWithoutAnMRecOrWhileAway)
{
    ads->setHouchiOn(true);
    frame(100);
    EXPECT_EQ(mc->houchiFrameCount, 0); // no SDK, no MRec
    startSdk();
    frame(100);
    // Read rather than assumed, since the frame in which the SDK comes up may or may not count: 99
    // and 100 are both accepted.
    int counted = mc->houchiFrameCount;
    EXPECT_GE(counted, 99);
    main->chudanFlg = 1;
    frame(50);
    // Being away freezes the count at its value and does not clear it, so the first frame after
    // the return adds one to the old number.
    EXPECT_EQ(mc->houchiFrameCount, counted);
    main->chudanFlg = 0;
    frame();
    EXPECT_EQ(mc->houchiFrameCount, counted + 1);
}

TEST_F(StaticInterstitial, ATapOrADragRestartsTheIdleCountAndAHeldPressDoesNot)
{
    startSdk();
    auto& scene = main->addChild(std::make_unique<rt::Sprite>());
    scene.graphics.beginFill(0xFFFFFF);
    scene.graphics.drawRect(0, 0, 640, 1120);
    ads->setHouchiOn(true);
    frame(200);
    tap(300, 300);
    EXPECT_LE(mc->houchiFrameCount, 1);
    frame(100);
    int before = mc->houchiFrameCount;
    // There is no Up, so the press stays held: ten frames must add exactly ten. The Move that
    // follows turns the same press into a drag, and that restarts the count.
    stage->queuePointer(rt::Stage::PointerAction::Down, 300, 300);
    frame(10);
    EXPECT_EQ(mc->houchiFrameCount, before + 10);
    stage->queuePointer(rt::Stage::PointerAction::Move, 320, 330);
    frame();
    EXPECT_LE(mc->houchiFrameCount, 1);
    // Switching the trigger off stops the count; switching it on starts afresh.
    ads->setHouchiOn(false);
    frame(20);
    EXPECT_EQ(mc->houchiFrameCount, 0);
    EXPECT_FALSE(mc->isEnabledHouchi());
}

TEST_F(StaticInterstitial, ShowingItStopsTheOwnAdverts)
{
    // Keeps just a flag, so the façade's start and stop calls can be seen without loading a page.
    struct Screen : JishaScreen {
        bool started = false;
        void _start() override { started = true; }
        void stop() override { started = false; }
        bool isStarted() const override { return started; }
    };
    ads->useJishaWall(nullptr, nullptr, nullptr);
    ads->setJishaWallFactory([] { return std::make_unique<Screen>(); });
    ads->_start_jishaWall();
    ASSERT_TRUE(ads->_is_disp_jishaWall());
    ads->_start_interAdMC(InterAdType::SCENE_CHANGE);
    EXPECT_FALSE(ads->_is_disp_jishaWall());
    // And the wall closes the interstitial in turn.
    ads->_start_jishaWall();
    EXPECT_FALSE(ads->_is_disp_interAdMC());
}

TEST_F(StaticInterstitial, TheResumeSwitchIsAPlainFlag)
{
    EXPECT_FALSE(ads->getChudanFukkiOn());
    ads->setChudanFukkiOn(true);
    EXPECT_TRUE(ads->getChudanFukkiOn());
    // The value set through the façade must also be what the clip itself reports.
    EXPECT_TRUE(mc->isEnabledChudanFukki());
}

} // namespace
