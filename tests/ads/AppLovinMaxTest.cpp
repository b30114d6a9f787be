/*
 * Checks the advert controller against a scripted native extension on simulated time. A test sends
 * native event codes such as didLoad or didHide, runs the frame loop so that the controller
 * handles them, then compares the native calls made and the words logged by the hooks. The order
 * matters: setIDFA builds the native binding, didInitializeSdk sets up the ad units, and a video
 * plays once its kind is loaded.
 */
#include "ads/AppLovinMax.h"
#include "ads/ScriptedMax.h"
#include "ads/VideoAdResult.h"
#include "platform/DeviceProfile.h"
#include "platform/services/FrameLoop.h"
#include "shell/AppConfig.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/OSInfo.h"

#include <gtest/gtest.h>

namespace {

using adstest::ScriptedMax;

// Puts the callbacks into one list in the order they come, so a test can check their order and
// also that nothing further was called.
struct Recorder : AdManagerHooks {
    std::vector<std::string> log;
    void willPlayInterstitialCallback() override { log.push_back("willPlayInterstitial"); }
    void willPlayRewardedAdCallback() override { log.push_back("willPlayRewarded"); }
    void finishedInterstitialCallback(const std::string& r) override { log.push_back("interstitial:" + r); }
    void finishedRewardedAdCallback(const std::string& r) override { log.push_back("rewarded:" + r); }
    void tapVideoAdCallback() override { log.push_back("tap"); }
};

// Builds the controller on a bare application object. It reports into hooks for as long as it
// lives, so hooks has to outlive max.
struct Controller : nltest::FrameLoop {
    adstest::ScriptedMaxScope scope;
    std::unique_ptr<Main> main;
    Recorder hooks;
    std::unique_ptr<AppLovinMax> max;
    const AppConfig::AdUnits& units = AppConfig::instance().androidAdUnits;

    void SetUp() override
    {
        FrameLoop::SetUp();
        // The device is chosen and the cached OS answers are dropped before the controller is
        // built, because on a desktop profile it never starts the SDK.
        rt::DeviceProfile::setCurrent(*rt::DeviceProfile::named("android"));
        OSInfo::resetCache();
        main = std::make_unique<Main>();
        max = std::make_unique<AppLovinMax>(hooks);
    }
    void TearDown() override
    {
        // The controller goes first, while the application object still exists; the default
        // profile then comes back so that later tests do not run as Android.
        max.reset();
        main.reset();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::defaultProfile());
        OSInfo::resetCache();
        FrameLoop::TearDown();
    }
    // Usable once setIDFA has built a binding; before that there is no native half.
    ScriptedMax& native() { return *scope.native; }
    // The SDK started and initialised, both videos' first loads under way.
    void start()
    {
        max->setIDFA("");
        native().send("didInitializeSdk", "");
        frames(0);
        ASSERT_TRUE(max->isInitializedSDK());
    }
    // Sets the native flag before sending the event, so the extension already answers loaded when
    // the controller handles didLoad in frames(0).
    void loaded(bool rewarded)
    {
        (rewarded ? native().rewardedLoaded : native().interstitialLoaded) = true;
        native().send("didLoad", rewarded ? units.rewarded : units.interstitial);
        frames(0);
    }
    // An event waits until the frame loop runs; frames(0) delivers it without waiting out any
    // timer.
    void send(const std::string& code, const std::string& unit)
    {
        native().send(code, unit);
        frames(0);
    }
};

TEST_F(Controller, StartsTheSdkOnTheIdAndSetsUpEveryUnitWhenItIsReady)
{
    EXPECT_FALSE(max->isReadyInterstitial());
    EXPECT_EQ(scope.built, 0);
    // An empty id (the lookup failed) starts the SDK like any other.
    max->setIDFA("");
    ASSERT_EQ(scope.built, 1);
    EXPECT_EQ(native().names(), (std::vector<std::string>{"TWKMaxInitializeSdk"}));
    EXPECT_FALSE(max->isReadyMRec());
    native().send("didInitializeSdk", "");
    frames(0);
    // The full list pins the order: both videos start loading as soon as they are set up, while
    // the banner and the MRec are created and hidden at once.
    EXPECT_EQ(native().names(),
              (std::vector<std::string>{"TWKMaxInitializeSdk", "TWKMaxInitInterstitialAd", "TWKMaxLoadInterstitialAd",
                                        "TWKMaxInitRewardedAd", "TWKMaxLoadRewardedAd", "TWKMaxCreateBanner",
                                        "TWKMaxHideBanner", "TWKMaxCreateMRec", "TWKMaxHideMRec"}));
    EXPECT_EQ(rt::extensionText(native().last("TWKMaxCreateBanner")->args[1]), "bottom_center");
    EXPECT_EQ(rt::extensionText(native().last("TWKMaxInitRewardedAd")->args[0]), units.rewarded);
    // The MRec counts as ready before any of it has loaded; the banner only once loaded.
    EXPECT_TRUE(max->isReadyMRec());
    EXPECT_FALSE(max->isReadyBanner());
    send("didLoad", units.banner);
    EXPECT_TRUE(max->isReadyBanner());

    // A second id starts again on a fresh binding.
    max->setIDFA("another");
    EXPECT_EQ(scope.built, 2);
    EXPECT_FALSE(max->isInitializedSDK());
}

TEST_F(Controller, NothingWorksOnADesktopOrWithoutAnId)
{
    EXPECT_FALSE(max->isReadyRewardedAd());
    max->playRewardedAd();
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"rewarded:failed"}));
    max->showBanner();
    max->showMRec(600, 320, 560);
    EXPECT_EQ(scope.built, 0);

    rt::DeviceProfile::setCurrent(*rt::DeviceProfile::named("linux"));
    OSInfo::resetCache();
    AppLovinMax desktop(hooks);
    desktop.setIDFA("id");
    EXPECT_EQ(scope.built, 0);
    EXPECT_FALSE(desktop.isReadyInterstitial());
    EXPECT_FALSE(desktop.isReadyMRec());
}

TEST_F(Controller, FailedLoadsRetryAfterGrowingDelaysAndASuccessStartsOver)
{
    start();
    // The delay doubles from 2000 ms with each failure in a row and stays at 16000 from the fourth
    // on.
    const double expected[] = {2000, 4000, 8000, 16000, 16000, 16000};
    for (double delay : expected) {
        send("didFailToLoad", units.interstitial);
        ASSERT_TRUE(max->retryTimerRunning(false));
        EXPECT_EQ(max->retryDelay(false), delay);
        int loads = native().count("TWKMaxLoadInterstitialAd");
        // Nothing reloads while the timer runs, not even a ready test.
        EXPECT_FALSE(max->isReadyInterstitial());
        // Stops 100 ms short of the delay, then goes 100 ms past it: for 2000 that is 1900 with no
        // new load and 2100 with exactly one.
        frames(delay - 100);
        EXPECT_EQ(native().count("TWKMaxLoadInterstitialAd"), loads);
        frames(200);
        EXPECT_EQ(native().count("TWKMaxLoadInterstitialAd"), loads + 1) << delay;
    }
    loaded(false);
    EXPECT_EQ(max->retryAttempt(false), 0);
    native().interstitialLoaded = false;
    // Called for its side effect: finding nothing loaded, it starts a load, which the next event
    // fails. The delay is 2000 again because the didLoad before it reset the attempt count.
    max->isReadyInterstitial();
    send("didFailToLoad", units.interstitial);
    EXPECT_EQ(max->retryDelay(false), 2000);
}

TEST_F(Controller, LoadsPutOffWhileSuspendedStartAtTheResume)
{
    start();
    // A chudanFlg of 1 counts as suspended: the failure starts no timer and adds no attempt, and
    // the load is owed until onActivate.
    main->chudanFlg = 1;
    send("didFailToLoad", units.rewarded);
    EXPECT_FALSE(max->retryTimerRunning(true));
    EXPECT_EQ(max->retryAttempt(true), 0);
    int loads = native().count("TWKMaxLoadRewardedAd");
    main->chudanFlg = 0;
    max->onActivate();
    EXPECT_EQ(native().count("TWKMaxLoadRewardedAd"), loads + 1);

    // A retry that falls due while suspended waits for the resume too.
    send("didFailToLoad", units.rewarded);
    main->chudanFlg = 1;
    // The 2000 ms timer runs out here while suspended, so the count stays at loads + 1 until
    // onActivate makes the owed load.
    frames(2100);
    EXPECT_EQ(native().count("TWKMaxLoadRewardedAd"), loads + 1);
    main->chudanFlg = 0;
    max->onActivate();
    EXPECT_EQ(native().count("TWKMaxLoadRewardedAd"), loads + 2);
}

TEST_F(Controller, ARetryForAKindLoadedMeanwhileDoesNothing)
{
    start();
    send("didFailToLoad", units.interstitial);
    // The flag changes without a didLoad event. The timer runs out at 2000 ms, finds the video
    // loaded and asks for nothing; the attempt count stays 1, since its reset comes with the
    // event.
    native().interstitialLoaded = true;
    int loads = native().count("TWKMaxLoadInterstitialAd");
    frames(2100);
    EXPECT_EQ(native().count("TWKMaxLoadInterstitialAd"), loads);
    EXPECT_EQ(max->retryAttempt(false), 1);
}

TEST_F(Controller, AReadyTestStartsOneLoadAtATime)
{
    start();
    loaded(true);
    native().rewardedLoaded = false;
    send("didHide", units.rewarded); // nothing plays: no effect
    int loads = native().count("TWKMaxLoadRewardedAd");
    // The first test finds nothing loaded and starts a load; the second comes while that load is
    // under way and adds none.
    EXPECT_FALSE(max->isReadyRewardedAd());
    EXPECT_EQ(native().count("TWKMaxLoadRewardedAd"), loads + 1);
    EXPECT_FALSE(max->isReadyRewardedAd());
    EXPECT_EQ(native().count("TWKMaxLoadRewardedAd"), loads + 1);
    loaded(true);
    EXPECT_TRUE(max->isReadyRewardedAd());
}

TEST_F(Controller, ARewardedVideoEndsWithTheWordItsEventsEarn)
{
    // What came before didHide settles the word: a reward or a click gives finished, neither gives
    // canceled. didFailToDisplay ends the video by itself with failed.
    struct Case {
        const char* name;
        std::vector<std::string> events;
        std::string result;
    } cases[] = {
        {"rewarded", {"didDisplay", "didRewardUser", "didHide"}, "finished"},
        {"clicked and closed early", {"didDisplay", "didClick", "didHide"}, "finished"},
        {"closed early", {"didDisplay", "didHide"}, "canceled"},
        {"failed to display", {"didFailToDisplay"}, "failed"},
    };
    start();
    for (const auto& c : cases) {
        loaded(true);
        hooks.log.clear();
        max->playRewardedAd();
        EXPECT_EQ(hooks.log, (std::vector<std::string>{"willPlayRewarded"})) << c.name;
        EXPECT_TRUE(max->isPlayingVideoAd());
        EXPECT_EQ(native().calls.back().function, "TWKMaxShowRewardedAd");
        native().rewardedLoaded = false;
        // Sent without running frames in between, so the events are handled together in the single
        // frames(0) below. Counting the loads just before it ties the new load to the video's end.
        for (const auto& e : c.events)
            native().send(e, units.rewarded);
        int loads = native().count("TWKMaxLoadRewardedAd");
        frames(0);
        EXPECT_FALSE(max->isPlayingVideoAd()) << c.name;
        EXPECT_EQ(hooks.log.back(), "rewarded:" + c.result) << c.name;
        // Every end asks for the next video.
        EXPECT_EQ(native().count("TWKMaxLoadRewardedAd"), loads + 1) << c.name;
    }
}

TEST_F(Controller, AnInterstitialThatClosesHasFinishedEvenWhenClicked)
{
    start();
    loaded(false);
    max->playInterstitial();
    send("didClick", units.interstitial);
    send("didHide", units.interstitial);
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"willPlayInterstitial", "tap", "interstitial:finished"}));
}

TEST_F(Controller, RefusedPlayRequestsAnswerFailedWithoutPausingOrShowing)
{
    // Not initialised, then not loaded.
    max->playInterstitial();
    start();
    max->playInterstitial();
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"interstitial:failed", "interstitial:failed"}));
    EXPECT_EQ(native().count("TWKMaxShowInterstitialAd"), 0);

    // Another video is playing: it goes on and its own end still arrives.
    loaded(false);
    loaded(true);
    max->playRewardedAd();
    hooks.log.clear();
    // Both kinds are loaded, so the refusal comes from the video that is playing. The log was
    // cleared after that one started, so a single entry also shows that no willPlay call was made.
    max->playInterstitial();
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"interstitial:failed"}));
    EXPECT_TRUE(max->isPlayingVideoAd());
    send("didRewardUser", units.rewarded);
    send("didHide", units.rewarded);
    EXPECT_EQ(hooks.log.back(), "rewarded:finished");
}

TEST_F(Controller, EventsOfOtherUnitsOrOfAVideoNotPlayingEndNothing)
{
    start();
    loaded(true);
    max->playRewardedAd();
    hooks.log.clear();
    // An end of some other unit, and a late end of the interstitial kind, leave the video playing.
    send("didHide", "0000000000000000");
    send("didHide", units.interstitial);
    send("didFailToDisplay", units.interstitial);
    EXPECT_TRUE(max->isPlayingVideoAd());
    EXPECT_TRUE(hooks.log.empty());
    send("didHide", units.rewarded);
    EXPECT_EQ(hooks.log, (std::vector<std::string>{"rewarded:canceled"}));
}

TEST_F(Controller, AVideoWhoseEndNeverComesTimesOut)
{
    start();
    loaded(true);
    max->playRewardedAd();
    frames(AppLovinMax::VIDEO_TIMEOUT_MS - 500);
    EXPECT_TRUE(max->isPlayingVideoAd());
    frames(600);
    EXPECT_FALSE(max->isPlayingVideoAd());
    EXPECT_EQ(hooks.log.back(), "rewarded:timeout");
    // Its end arriving after all changes nothing.
    send("didHide", units.rewarded);
    EXPECT_EQ(hooks.log.back(), "rewarded:timeout");
    EXPECT_EQ(std::count(hooks.log.begin(), hooks.log.end(), "rewarded:timeout"), 1);

    // A video that ends in time is not timed out later.
    loaded(true);
    max->playRewardedAd();
    send("didHide", units.rewarded);
    hooks.log.clear();
    // Runs past a full time limit after the end; a timer left running would log a second result
    // here.
    frames(AppLovinMax::VIDEO_TIMEOUT_MS + 100);
    EXPECT_TRUE(hooks.log.empty());
}

TEST_F(Controller, EndingThePlayingVideoGivesTheWordOfAClose)
{
    start();
    loaded(true);
    max->playRewardedAd();
    // Ends the video as a didHide would: without a reward the word is canceled, with one it is
    // finished.
    max->endPlayingVideo();
    EXPECT_EQ(hooks.log.back(), "rewarded:canceled");
    loaded(true);
    max->playRewardedAd();
    send("didRewardUser", units.rewarded);
    max->endPlayingVideo();
    EXPECT_EQ(hooks.log.back(), "rewarded:finished");
    max->endPlayingVideo();
    EXPECT_EQ(std::count(hooks.log.begin(), hooks.log.end(), "rewarded:finished"), 1);
}

TEST_F(Controller, BannerAndMRecCallsNameTheirUnits)
{
    start();
    max->showBanner();
    max->hideMRec();
    EXPECT_EQ(rt::extensionText(native().last("TWKMaxShowBanner")->args[0]), units.banner);
    EXPECT_EQ(rt::extensionText(native().last("TWKMaxHideMRec")->args[0]), units.mrec);
}

TEST_F(Controller, TheMRecIsPlacedInNativePixels)
{
    // The request is 600 wide around 320, 560, the middle of a 640 x 1120 stage. On Android the
    // scale is 1080 / 640 = 1.6875, so the width is 1012.5, and y is half the window, 2274 / 2 =
    // 1137, not half the 2400 screen. On ios y is 1265, one below 2532 / 2 = 1266, so a change in
    // rounding shows up here.
    struct Case {
        const char* device;
        int screenW, screenH, windowW, windowH;
        double width;
        std::int32_t x, y;
    } cases[] = {
        {"ios", 1170, 2532, 1170, 2532, 1096.875, 585, 1265},
        {"android", 1080, 2400, 1080, 2274, 1012.5, 540, 1137},
    };
    for (const auto& c : cases) {
        rt::DeviceProfile d = *rt::DeviceProfile::named(c.device);
        d.screenWidth = c.screenW;
        d.screenHeight = c.screenH;
        rt::DeviceProfile::setCurrent(d);
        OSInfo::resetCache();
        MainShori::VisibleArea v = MainShori::computeVisibleArea(c.screenW, c.screenH);
        // toNative is static and works from shared layout values, so they are filled in by hand:
        // the visible area from the screen size, the stage from the window size.
        main->displayWidth = v.displayWidth;
        MainShori::originalDisplayWidth = v.originalDisplayWidth;
        MainShori::originalDisplayHeight = v.originalDisplayHeight;
        MainShori::screenScale = v.screenScale;
        MainShori::STAGE_WIDTH = c.windowW;
        MainShori::STAGE_HEIGHT = c.windowH;
        AppLovinMax::NativePlacement p = AppLovinMax::toNative(600, 320, 560);
        EXPECT_DOUBLE_EQ(p.width, c.width) << c.device;
        EXPECT_EQ(p.x, c.x) << c.device;
        EXPECT_EQ(p.y, c.y) << c.device;
    }
    // The MainShori values are static and outlive the fixture, so they go back to a plain 640 x
    // 1120 layout for later tests.
    MainShori::VisibleArea v = MainShori::computeVisibleArea(640, 1120);
    MainShori::originalDisplayWidth = v.originalDisplayWidth;
    MainShori::originalDisplayHeight = v.originalDisplayHeight;
    MainShori::screenScale = v.screenScale;
    MainShori::STAGE_WIDTH = 640;
    MainShori::STAGE_HEIGHT = 1120;
}

} // namespace
