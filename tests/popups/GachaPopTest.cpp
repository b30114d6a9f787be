/*
 * Checks the gacha menu and the premium offer it owns: which button is usable, what a tap grants
 * and when each wait starts. The fixture opens the menu, and for the offer also sets the pull
 * count and taps the free run button, clearing the trail each time so that a test sees only its
 * own taps. Results are read from the saved counters and times and from the trail, where the
 * closing hook, the menu's events and sounds keep their order. Times are in milliseconds of game
 * time, which moves with each frame and with the test clock.
 */
#include "FeatureSupport.h"

#include "ads/VideoAdResult.h"
#include "ads/VideoRewardFailPop.h"
#include "platform/TextField.h"
#include "popups/GachaPop.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
// The offer is not registered here; it is reached through the menu that owns it, and so it opens
// and closes without the menu leaving its opened state.
struct Gacha : FeatureFixture {
    GachaPop* pop = nullptr;
    VideoRewardFailPop* fail = nullptr;

    void SetUp() override
    {
        FeatureFixture::SetUp();
        enter([this](PopTestScene& s) {
            pop = s.popupManager->regist<GachaPop>(0);
            fail = s.popupManager->regist<VideoRewardFailPop>(0);
            RewardedVideo::setFailNotice<VideoRewardFailPop>();
        });
        for (const std::string& type : {GachaPop::EVENT_REN_BTN, GachaPop::EVENT_PLATE_BTN})
            pop->addEventListener(type, [this, type](rt::Event&) { trail.push_back(type); }, *main);
        traceClosing<GachaPop>("hook");
    }
    double now() const { return main->getGameTime(); }
    void openMenu()
    {
        popups().openPopUp<GachaPop>();
        frame(12);
        ASSERT_EQ(pop->stat, PopUp::STAT_OPENED);
        trail.clear();
    }
    GachaRewardKanyuuPop& offer() { return pop->rewardKanyuuPop(); }
    rt::DisplayObject& part(const std::string& path) { return *pop->findPart(path); }
    std::string text(const std::string& path) { return pop->part<rt::TextField>(path).text(); }
    void openOffer()
    {
        // Two is the smallest number of pulls for which the offer comes up. The free run's wait
        // must also be over, or the tapped button is disabled.
        st().gachaNormalCnt(2);
        openMenu();
        tapAndStep(part("_in.gachaRen_btn"));
        frame(12);
        ASSERT_EQ(offer().stat, PopUp::STAT_OPENED);
        trail.clear();
    }
    static std::string se() { return "se:" + std::to_string(SOUND_ID::SYSTEM_BUTTON); }
};
} // namespace

TEST_F(Gacha, ThePlateGachaNeedsFivePoints)
{
    struct Case {
        int points;
        bool enabled;
    } cases[] = {{4, false}, {5, true}, {12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        st().gachaPoint(c.points);
        openMenu();
        EXPECT_EQ(text("_in.plates_mc.num_text"), std::to_string(c.points));
        EXPECT_EQ(text("_in.plates_mc.tanni_text"), "5");
        EXPECT_DOUBLE_EQ(part("_in.gachaPlate_btn").alpha, c.enabled ? 1 : 0.5);
        // Tapped in the disabled case too, so that the half transparent button is shown to do
        // nothing and not merely to look different.
        tapAndStep(part("_in.gachaPlate_btn"));
        if (c.enabled) {
            EXPECT_EQ(trail, (std::vector<std::string>{"hook", GachaPop::EVENT_PLATE_BTN, se()}));
            EXPECT_EQ(st().gachaPoint(), c.points) << "the machine takes the points";
        } else {
            EXPECT_TRUE(trail.empty());
            // A refused tap leaves the menu open, so it is closed by hand; an accepted one has
            // already started the closing. Either way the ten frames below finish it.
            pop->_close();
        }
        frame(10);
    }
}

TEST_F(Gacha, TheFixedTextsNameTheRulesInMinutes)
{
    // The menu is not opened first: these texts are in place as soon as the popup has been
    // registered.
    EXPECT_EQ(text("_in.ren_setsumei_mc.minutes_text"), "5");
    EXPECT_EQ(text("_in.ren_setsumei_mc.time_text"), "3");
    EXPECT_EQ(text("_in.detail_mc.shari_time_text"), "1 minutes,");
    EXPECT_EQ(text("_in.detail_mc.rarePlate_time_text"), "(30 minutes)");
}

TEST_F(Gacha, TheFreeRunCountsDownInWholeSecondsUntilFiveMinutesHavePassed)
{
    struct Case {
        double ago;
        const char* shown;
        double gauge;
    } cases[] = {
        {0, "05:00", 105},
        {100000, "03:20", 70},
        {100999, "03:19", 105 * 199001 / 300000.0},
        {299500, "00:00", 105 * 500 / 300000.0},
    };
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago);
        // More than a second at once: the next frame refreshes, at a time known now.
        double refresh = now() + 1001 + 1000.0 / 24;
        st().lastGachaRenTime(refresh - c.ago);
        clock.advance(1001);
        frame();
        // Confirms the predicted time; if it were off, the texts and the gauge below would be
        // measured from the wrong moment.
        ASSERT_DOUBLE_EQ(now(), refresh);
        EXPECT_TRUE(part("_in.ren_time_mc").visible);
        EXPECT_FALSE(part("_in.ren_setsumei_mc").visible);
        EXPECT_DOUBLE_EQ(part("_in.gachaRen_btn").alpha, 0.5);
        EXPECT_FALSE(part("_in.gachaRen_btn").mouseEnabled);
        EXPECT_EQ(text("_in.ren_time_mc.time_text"), c.shown);
        EXPECT_NEAR(part("_in.ren_time_mc.time_gauge._in").width(), c.gauge, 1e-6);
    }
    // The last case stood at 299500 ms. Another 1001 ms and one frame make about 300543, just past
    // the 300000 of the wait.
    clock.advance(1001);
    frame();
    EXPECT_TRUE(part("_in.ren_setsumei_mc").visible) << "five minutes after the last grant";
    EXPECT_FALSE(part("_in.ren_time_mc").visible);
    EXPECT_TRUE(part("_in.gachaRen_btn").mouseEnabled);
    EXPECT_DOUBLE_EQ(part("_in.gachaRen_btn").alpha, 1);
}

TEST_F(Gacha, AFirstGameHasTheFreeRunAtOnce)
{
    // A grant time of 0 needs no special case: it lies so far back that the wait is long over.
    ASSERT_EQ(st().lastGachaRenTime(), 0);
    openMenu();
    EXPECT_TRUE(part("_in.ren_setsumei_mc").visible);
    EXPECT_DOUBLE_EQ(part("_in.gachaRen_btn").alpha, 1);
}

TEST_F(Gacha, TheFreeRunOrThePremiumOfferByPullsMadeAndTheLastPremiumReward)
{
    struct Case {
        int pulls;
        double premiumAgo;
        bool offered;
    } cases[] = {
        {0, 1e12, false},
        {1, 1e12, false},
        {2, 900000, true},
        {2, 899000, false},
        {7, 1e12, true},
    };
    for (const Case& c : cases) {
        // Joins both inputs into one number so that a failure shows which case it was, as two
        // cases can share a pull count.
        SCOPED_TRACE(c.pulls * 1e13 + c.premiumAgo);
        st().gachaNormalCnt(c.pulls);
        st().lastGachaPremiumRewardTime(now() - c.premiumAgo);
        // A grant in the case before has started the five minute wait, so it is reset; otherwise
        // the button would be disabled here.
        st().lastGachaRenTime(0);
        // Starting with one pull left shows that a grant adds its three, 1 + 3 = 4, and does not
        // overwrite the count.
        st().gachaRenNokori(1);
        openMenu();
        tapAndStep(part("_in.gachaRen_btn"));
        EXPECT_EQ(offer()._isActive(), c.offered);
        if (c.offered) {
            // There is no hook in the trail, because the menu stays open under the offer.
            EXPECT_EQ(trail, std::vector<std::string>{se()});
            EXPECT_EQ(st().gachaRenNokori(), 1);
            // The offer and the menu are separate popups, so both are closed before the next case.
            offer()._close();
            pop->_close();
        } else {
            EXPECT_EQ(trail, (std::vector<std::string>{"hook", GachaPop::EVENT_REN_BTN, se()}));
            EXPECT_EQ(st().gachaRenNokori(), 4);
            EXPECT_DOUBLE_EQ(st().lastGachaRenTime(), now());
            EXPECT_EQ(saved("gachaRenNokori"), "4");
        }
        frame(10);
    }
}

TEST_F(Gacha, TakingTheFreeRunInsteadGrantsItAndClosingTheOfferGrantsNothing)
{
    openOffer();
    tapAndStep(*offer().findPart("_in.normal_btn"));
    EXPECT_EQ(trail, (std::vector<std::string>{"hook", GachaPop::EVENT_REN_BTN, se()})) << "the offer's sound only";
    EXPECT_EQ(st().gachaRenNokori(), 3);
    EXPECT_EQ(st().gachaPremiumNokori(), 0);
    frame(10);

    // The grant above started the wait, and the offer is reached through the button that this wait
    // disables.
    st().lastGachaRenTime(0);
    openOffer();
    rt::DisplayObject& close = *offer().findPart("close_btn");
    double scale = close.scaleX;
    // The bounds are in stage coordinates, which is what a queued pointer needs, and their middle
    // is sure to be inside the button.
    rt::Rectangle r = close.getBounds(stage_.get());
    stage_->queuePointer(rt::Stage::PointerAction::Down, r.x + r.width / 2, r.y + r.height / 2);
    // Only the press has been queued so far, so a closing offer here proves that this button does
    // not wait for the release.
    frame(2);
    EXPECT_EQ(offer().stat, PopUp::STAT_CLOSING) << "on the press itself";
    EXPECT_DOUBLE_EQ(close.scaleX, scale) << "without shrinking";
    stage_->queuePointer(rt::Stage::PointerAction::Up, r.x + r.width / 2, r.y + r.height / 2);
    frame(10);
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENED) << "the menu stays";
    // Still the three from the first half of the test; closing the offer added none.
    EXPECT_EQ(st().gachaRenNokori(), 3);
    EXPECT_EQ(trail, std::vector<std::string>{se()});
}

TEST_F(Gacha, APremiumVideoGrantsThreePremiumPullsOnceAndStartsTheFreeRunsWait)
{
    openOffer();
    tapAndStep(*offer().findPart("_in.ok_btn"));
    ASSERT_EQ(ads.played, std::vector<std::string>{"PremiumGacha"});
    EXPECT_EQ(trail, (std::vector<std::string>{se(), se()})) << "the offer's and the menu's";
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENED);
    trail.clear();
    // Time passes while the video runs, so the checks on the saved times below tell the moment of
    // the answer from the moment of the tap.
    clock.advance(30000);
    ads.answer(VideoAdResult::FINISHED);
    // No sound in this list: the answer closes the menu, not a tap.
    EXPECT_EQ(trail, (std::vector<std::string>{"hook", GachaPop::EVENT_REN_BTN}));
    EXPECT_EQ(st().gachaPremiumNokori(), 3);
    EXPECT_EQ(st().gachaRenNokori(), 0) << "no free pulls with it";
    EXPECT_DOUBLE_EQ(st().lastGachaPremiumRewardTime(), now());
    // The free run's wait starts along with the premium one although no free pulls were given, so
    // the two cannot be taken one after the other.
    EXPECT_DOUBLE_EQ(st().lastGachaRenTime(), now());
    EXPECT_EQ(saved("gachaPremiumNokori"), "3");
}

TEST_F(Gacha, ACanceledPremiumVideoLeavesTheMenuAsItWasAndAFailedOneOpensTheNotice)
{
    struct Case {
        const char* word;
        bool notice;
    } cases[] = {{VideoAdResult::CANCELED, false}, {VideoAdResult::FAILED, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ads.played.clear();
        openOffer();
        tapAndStep(*offer().findPart("_in.ok_btn"));
        ads.answer(c.word);
        EXPECT_EQ(fail->_isActive(), c.notice);
        EXPECT_EQ(st().gachaPremiumNokori(), 0);
        EXPECT_EQ(st().gachaRenNokori(), 0);
        // A notice in front would keep the menu from taking the next tap.
        if (c.notice) {
            frame(12);
            fail->_close();
        }
        frame(10);
        EXPECT_EQ(pop->stat, PopUp::STAT_OPENED);
        // The button is still usable, so neither outcome started the wait.
        EXPECT_TRUE(part("_in.gachaRen_btn").mouseEnabled);
        tapAndStep(part("_in.gachaRen_btn"));
        EXPECT_TRUE(offer()._isActive()) << "offered again";
        offer()._close();
        pop->_close();
        frame(10);
    }
}

TEST_F(Gacha, WhileTheOfferIsUpTheMenuTakesNoTaps)
{
    // Ten points are enough for the plate button, so only the open offer can be what stops the
    // tap.
    st().gachaPoint(10);
    openOffer();
    // Even a tap that reaches the menu's own button past the offer's backdrop.
    offer().findPart("dim")->visible = false;
    offer().findPart("_in")->visible = false;
    tapAndStep(part("_in.gachaPlate_btn"));
    // Two more frames give a delayed reaction the chance to show itself.
    frame(2);
    EXPECT_TRUE(trail.empty());
    EXPECT_EQ(pop->stat, PopUp::STAT_OPENED);
}
