/*
 * Drives the fever introductions, the fever offer and the fever result through a real popup
 * manager, with advert, share, sound and analytics calls recorded. The fixture registers the
 * popups in a test scene, and each test sets values, opens a popup, steps frames, taps parts and
 * then reads the popup, the saved state or the recorders. Several checks compare a shared trail in
 * which closing hooks, events and sounds are written in the order they happen. Steps are exact: a
 * popup needs 12 of them to open, and the result's buttons appear at fixed counts after that.
 */
#include "FeatureSupport.h"

#include "ads/VideoAdResult.h"
#include "ads/VideoRewardFailPop.h"
#include "game/fever/FeverScoreBoard.h"
#include "platform/BitmapData.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/FeverResultPop.h"
#include "popups/FeverRewardPop.h"
#include "popups/IntroPops.h"
#include "shell/AnalyticsService.h"
#include "shell/MyUtil.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
// Ordinary events are dropped here, so a comparison with the list sees nothing but the events sent
// through sendEventUnique.
struct RecordingAnalytics final : AnalyticsService {
    std::vector<std::string> unique;
    void sendEvent(const std::string&) override {}
    void sendEventUnique(const std::string& name) override { unique.push_back(name); }
};

// The popup pointers are borrowed from the scene and are set again whenever enterScene runs, so a
// test must not keep one from before that call.
struct FeverPops : FeatureFixture {
    FeverInitPop* feverInit = nullptr;
    GachaInitPop* gachaInit = nullptr;
    FeverRewardPop* reward = nullptr;
    FeverResultPop* result = nullptr;
    VideoRewardFailPop* fail = nullptr;
    RecordingAnalytics analytics;
    std::vector<std::string> events;

    void SetUp() override
    {
        FeatureFixture::SetUp();
        // The recorder is in place before the scene is entered, so whatever the popups report from
        // their registration onwards goes to it.
        main->analytics = &analytics;
        enterScene();
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture and main holds a bare pointer to it, so the
        // pointer is taken back before the base class tears the game down.
        main->analytics = nullptr;
        FeatureFixture::TearDown();
    }
    void enterScene()
    {
        enter([this](PopTestScene& s) {
            auto& pm = *s.popupManager;
            feverInit = pm.regist<FeverInitPop>(0);
            gachaInit = pm.regist<GachaInitPop>(0);
            reward = pm.regist<FeverRewardPop>(0);
            result = pm.regist<FeverResultPop>(0);
            fail = pm.regist<VideoRewardFailPop>(0);
            RewardedVideo::setFailNotice<VideoRewardFailPop>();
        });
        // The type is captured by value and points to a string literal, so it stays valid after
        // the loop. Writing it to the trail puts it in sequence with the hook and the sound.
        for (const char* type : {"EVENT_OK", "EVENT_CANCEL"})
            reward->addEventListener(type, [this, type](rt::Event&) {
                events.push_back(type);
                trail.push_back(type);
            }, *main);
    }
    // Opens the result with these values and runs its 12 opening steps.
    void openResult(double score, bool over = false)
    {
        // The values go in before the popup opens, because the texts and the board are filled by
        // the time openPopUp returns.
        result->score = score;
        result->rotateCnt = 42;
        result->topSpeed = 187;
        result->topSpeedOver = over;
        // The share test compares this pointer with the shared picture, so it must be the very
        // object handed over and not an equal bitmap.
        result->captureBd = std::make_shared<rt::BitmapData>(600, 600, false, 0xFFFFFFFF);
        popups().openPopUp<FeverResultPop>();
        frame(12);
        ASSERT_EQ(result->stat, PopUp::STAT_OPENED);
    }
    rt::DisplayObject& part(const std::string& path) { return *result->findPart(path); }
    // Reads the part's own flag only; a part inside a hidden parent can still count as shown.
    bool shown(const std::string& path) { return part(path).visible; }
    // Runs until the reward button shows (36 steps after the opening) and taps it.
    void tapReward()
    {
        // The limit of 40 ends the loop if the button never appears. Right after openResult it
        // runs 36 frames; with the button already visible it runs none.
        for (int i = 0; i < 40 && !shown("reward_btn"); ++i)
            frame();
        ASSERT_TRUE(shown("reward_btn"));
        tapAndStep(part("reward_btn"));
    }
    static std::string tail() { return "\nNabelune\nApps→" + MyUtil::getShareUrl() + "\n#SUSHI"; }
};
} // namespace

TEST_F(FeverPops, IntroductionsReportThemselvesAndAreMarkedSeenAsTheyClose)
{
    struct Case {
        IntroPop* pop;
        const char* event;
        // The flag is a function so that it is read at the moment of each check; a plain value
        // would be fixed when the table is built, before anything has opened.
        std::function<int32_t()> flag;
    } cases[] = {
        {feverInit, "OpenFever", [this] { return st().feverInitPopDispFlg(); }},
        {gachaInit, "OpenGacha", [this] { return st().gachaInitPopDispFlg(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        analytics.unique.clear();
        // The table holds the base pointer while openPopUp is chosen by concrete type, so the
        // popup is told to open itself.
        c.pop->_open();
        EXPECT_EQ(analytics.unique, std::vector<std::string>{c.event});
        frame(12);
        EXPECT_EQ(c.flag(), 0) << "not before it closes";
        tapAndStep(*c.pop->findPart("close_btn"));
        EXPECT_EQ(c.pop->stat, PopUp::STAT_CLOSING);
        EXPECT_EQ(c.flag(), 1);
        EXPECT_EQ(saved(c.event == std::string("OpenFever") ? "feverInitPopDispFlg" : "gachaInitPopDispFlg"), "1");
        // Lets the closing finish before the next introduction opens.
        frame(10);
    }
    // Two introductions with one tap each give two sounds, so opening makes no button sound of its
    // own.
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 2);
}

TEST_F(FeverPops, TheFeverOfferSaysWhichAnswerAfterItStartedClosing)
{
    traceClosing<FeverRewardPop>("hook");
    struct Case {
        const char* button;
        const char* event;
    } cases[] = {{"_in.ok_btn", "EVENT_OK"}, {"close_btn", "EVENT_CANCEL"}};
    for (const Case& c : cases) {
        popups().openPopUp<FeverRewardPop>();
        frame(12);
        // Cleared after the opening, so the comparison below holds only what the tap caused.
        trail.clear();
        tapAndStep(*reward->findPart(c.button));
        // The hook comes first, so a listener for either answer already finds the popup closing;
        // the sound follows last.
        EXPECT_EQ(trail, (std::vector<std::string>{"hook", c.event, "se:" + std::to_string(SOUND_ID::SYSTEM_BUTTON)}));
        frame(10);
    }
}

TEST_F(FeverPops, TheResultShowsTheFeverAndItsButtonsComeInTurn)
{
    // Both passes use the same popup object, so the second one also shows that the buttons
    // revealed by the first are hidden again and that the over mark follows the new value.
    for (bool over : {false, true}) {
        SCOPED_TRACE(over);
        result->score = 1234567;
        result->rotateCnt = 42;
        result->topSpeed = 187;
        result->topSpeedOver = over;
        popups().openPopUp<FeverResultPop>();
        EXPECT_DOUBLE_EQ(result->part<FeverScoreBoard>("feverScore_board").money(), 1234567);
        EXPECT_EQ(result->part<rt::TextField>("rotateCnt_text").text(), "42");
        EXPECT_EQ(result->part<rt::TextField>("topSpeed_text").text(), "187 rpm");
        EXPECT_EQ(shown("over_mark"), over);
        for (const char* c : {"reward_btn", "double_mark", "close_btn", "share_btn", "insta_btn", "waku"})
            EXPECT_FALSE(shown(c)) << c;
        // The timeline rests on frame 1 while the popup opens and stands on frame 2 once it is
        // open, which the check after the 12 steps confirms.
        EXPECT_EQ(result->part<rt::MovieClip>("waku").currentFrame(), 1);
        frame(12);
        ASSERT_EQ(result->stat, PopUp::STAT_OPENED);
        for (const char* c : {"share_btn", "insta_btn", "waku"})
            EXPECT_EQ(result->part<rt::MovieClip>(c).currentFrame(), 2) << c;
        // The count starts at the opened state: 35 steps are one too few and the 36th shows the
        // button. The same again for the close button gives 36 + 36 = 72.
        frame(35);
        EXPECT_FALSE(shown("reward_btn"));
        frame();
        EXPECT_TRUE(shown("reward_btn")) << "36 steps after the opening";
        frame(35);
        EXPECT_FALSE(shown("close_btn"));
        frame();
        EXPECT_TRUE(shown("close_btn")) << "72 steps after the opening";
        result->_close();
        frame(10);
    }
}

TEST_F(FeverPops, AWatchedVideoDoublesTheScoreOnceAndHoldsOffTheInterstitial)
{
    struct Case {
        double score;
        const char* board;
    } cases[] = {{1500, "3.000A"}, {0, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        openResult(c.score);
        tapReward();
        ASSERT_EQ(ads.played, std::vector<std::string>{"DoubleRewardsFever"});
        // Zeroed first, so the time found below can only have been set by the answer.
        main->adInterCancelTime = 0;
        ads.answer(VideoAdResult::FINISHED);
        EXPECT_DOUBLE_EQ(result->score, c.score * 2);
        EXPECT_FALSE(shown("reward_btn"));
        EXPECT_TRUE(shown("double_mark"));
        EXPECT_DOUBLE_EQ(result->part<FeverScoreBoard>("feverScore_board").money(), c.score * 2);
        // No frame runs between the answer and this line, so the two times can be compared
        // exactly.
        EXPECT_DOUBLE_EQ(main->adInterCancelTime, main->getGameTime());
        // Even a way back to the button would not pay again in this showing.
        part("reward_btn").visible = true;
        tapAndStep(part("reward_btn"));
        EXPECT_EQ(ads.played.size(), 1u);
        EXPECT_DOUBLE_EQ(result->score, c.score * 2);
        // The next pass expects a list with exactly one entry, so this one's must go.
        ads.played.clear();
        result->_close();
        frame(10);
    }
}

TEST_F(FeverPops, OnlyAFinishedVideoPaysAndAFailureOpensTheNotice)
{
    // A null word means that no video is ready: nothing is played, so there is nothing to answer.
    // A cancelled video differs from a failed one only in that no notice opens.
    struct Case {
        bool ready;
        const char* word;
        bool notice;
        bool tryAgain;
    } cases[] = {
        {true, VideoAdResult::CANCELED, false, true},
        {true, VideoAdResult::FAILED, true, true},
        {true, VideoAdResult::TIMEOUT, true, true},
        {false, nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word ? c.word : "not ready");
        ads.ready = c.ready;
        ads.played.clear();
        openResult(1000);
        tapReward();
        if (c.word)
            ads.answer(c.word);
        EXPECT_EQ(ads.played.size(), c.ready ? 1u : 0u);
        EXPECT_DOUBLE_EQ(result->score, 1000);
        EXPECT_TRUE(shown("reward_btn"));
        EXPECT_FALSE(shown("double_mark"));
        EXPECT_EQ(fail->_isActive(), c.notice);
        // The notice stands in front and the result takes no taps behind it, so it has to open
        // fully and close before the second try.
        if (c.notice) {
            frame(12);
            fail->_close();
            frame(10);
        }
        ads.ready = true;
        tapAndStep(part("reward_btn"));
        // The second try adds one to the first count: 1 + 1 = 2 where a video had played, 0 + 1 =
        // 1 where none was ready.
        EXPECT_EQ(ads.played.size(), c.ready ? 2u : 1u) << "the offer can be tried again";
        ads.answer(VideoAdResult::FINISHED);
        EXPECT_DOUBLE_EQ(result->score, 2000);
        result->_close();
        frame(10);
    }
}

TEST_F(FeverPops, AResultForAPopupThatHasClosedIsDropped)
{
    openResult(1000);
    tapReward();
    // The reward button came at step 36, so 40 more steps pass step 72, where the close button
    // appears. The popup keeps stepping while the video is unanswered.
    frame(40);
    tapAndStep(part("close_btn"));
    ASSERT_EQ(result->stat, PopUp::STAT_CLOSING);
    ads.answer(VideoAdResult::FINISHED);
    EXPECT_DOUBLE_EQ(result->score, 1000);
    EXPECT_FALSE(shown("double_mark"));
}

TEST_F(FeverPops, TheResultSharesLapsAndTopSpeedWithTheBlendedPicture)
{
    openResult(99999);
    // The share buttons are hidden as the popup opens and need some steps before they take a tap.
    frame(14);
    tapAndStep(part("share_btn"));
    ASSERT_EQ(share.texts.size(), 1u);
    EXPECT_EQ(share.texts[0], "Cosmic Spin\nRotations: 42 Top Speed: 187" + tail());
    // Compares pointers, so the picture shared is the one given to the popup and not a copy.
    EXPECT_EQ(share.pictures[0], result->captureBd);
    EXPECT_EQ(share.links[0], MyUtil::getShareUrl());
    st().imTimetraveler(1);
    tapAndStep(part("share_btn"));
    EXPECT_EQ(share.texts[1], share.texts[0]) << "no mark of time travel here";
    tapAndStep(part("insta_btn"));
    EXPECT_EQ(share.imageShares, 1);
    EXPECT_EQ(share.pictures.back(), result->captureBd);
}

TEST_F(FeverPops, OnAndroidTheImageShareStaysHidden)
{
    main->setOsTypeFromManufacturer("Android");
    // SetUp has already entered a scene under the other setting, so the scene is entered again
    // after the change and the fixture's pointers are renewed.
    enterScene();
    openResult(100);
    frame(40);
    EXPECT_FALSE(shown("insta_btn"));
    // The tap goes to the hidden button as well, since invisibility alone would not prove that it
    // does nothing.
    tapAndStep(part("insta_btn"));
    EXPECT_EQ(share.imageShares, 0);
}

TEST_F(FeverPops, TheMRecShowsOnItsFrameOnlyWhileInFrontAndClosingTakesItDown)
{
    traceClosing<FeverResultPop>("hook");
    openResult(100);
    // The timelines stand on frame 2 once the popup is open, so six steps reach frame 8 and the
    // seventh reaches frame 9, where the advert is called.
    frame(6);
    EXPECT_EQ(ads.count("show"), 0);
    frame();
    EXPECT_EQ(ads.count("show:ad_dummy"), 1) << "the advert frame's call on its 9th frame";
    popups().openPopUp<VideoRewardFailPop>();
    // The advert goes as soon as another popup takes the front, with no frame in between.
    EXPECT_EQ(ads.calls.back(), "close");
    frame(12);
    fail->_close();
    frame(8);
    // A search from position 0 that returns 0 means the call begins with this text, whatever
    // follows it.
    EXPECT_EQ(ads.calls.back().rfind("show:ad_dummy", 0), 0u) << "back in front";
    frame(72);
    trail.clear();
    tapAndStep(part("close_btn"));
    // The advert is taken down before the sound and the hook. Here the sound precedes the hook,
    // the reverse of the fever offer above.
    EXPECT_EQ(trail, (std::vector<std::string>{"close", "se:" + std::to_string(SOUND_ID::SYSTEM_BUTTON), "hook", "footer"}));
}
