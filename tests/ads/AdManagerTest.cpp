/*
 * Checks the advert facade against a scripted native side: a test asks for an advert, sends the
 * events the SDK would send, runs frames and compares the results, the native calls and the state
 * of the game. Some rules recur: a video's result reaches its callback once, a refused request is
 * answered on a later frame, and the game stays paused while a video plays.
 */
#include "ads/FacadeFixture.h"
#include "ads/VideoAdResult.h"
#include "platform/Sprite.h"

#include <tuple>

namespace {

using Facade = adstest::FacadeFixture;
using MRec = std::tuple<double, int, int>;

TEST_F(Facade, NothingOfTheMediationRunsBeforeConsent)
{
    ads->setIDFA("");
    ads->showFooter();
    ads->showRectan();
    EXPECT_EQ(scope.built, 0);
    EXPECT_FALSE(ads->isReadyInterstitial());
    EXPECT_FALSE(ads->isReadyRewardedAd());
    EXPECT_FALSE(ads->isReadyInterAdRectan());
    // A request that cannot be served still gets its answer: nothing at once, then "failed" after
    // a frame, with the frame rate untouched.
    ads->playRewardedAd("FeverAgain", record());
    EXPECT_TRUE(results.empty());
    frame();
    EXPECT_EQ(results, (std::vector<std::string>{"failed"}));
    EXPECT_EQ(stage->frameRate(), rt::Stage::DEFAULT_FPS);

    // Consent starts the SDK with the id handed over before; what was asked for shows once it runs.
    ads->setConsent(true);
    ASSERT_EQ(scope.built, 1);
    native().send("didInitializeSdk", "");
    frame();
    EXPECT_TRUE(ads->isReadyInterAdRectan());
    // Clearing the calls makes the two counts below cover unHideAllAds alone.
    native().calls.clear();
    ads->unHideAllAds();
    EXPECT_EQ(native().count("TWKMaxShowBanner"), 1);
    EXPECT_EQ(native().count("TWKMaxShowMRec"), 1);
}

TEST_F(Facade, WithoutTheStaticInterstitialNoneShows)
{
    // Nothing was set up for this interstitial in the test, so the start reports false and nothing
    // counts as on display.
    EXPECT_FALSE(ads->_start_interAdMC(InterAdType::SCENE_CHANGE));
    EXPECT_FALSE(ads->_is_disp_interAdMC());
}

TEST_F(Facade, TheSameIdStartsTheSdkOnce)
{
    ads->setConsent(true);
    ads->setIDFA("abc");
    ads->setIDFA("abc");
    EXPECT_EQ(scope.built, 1);
    // Only the repeated id is ignored: a value other than "abc" builds the native side a second
    // time.
    ads->setIDFA("");
    EXPECT_EQ(scope.built, 2);
}

TEST_F(Facade, TheOneMRecMovesBetweenThePageAndTheInterstitialSlots)
{
    startSdk();
    auto& placeholder = stage->addChild(std::make_unique<rt::Sprite>());
    placeholder.graphics.beginFill(0xFFFFFF);
    placeholder.graphics.drawRect(0, 0, 300, 250);
    placeholder.x = 100;
    placeholder.y = 200;
    auto& frameDummy = stage->addChild(std::make_unique<rt::Sprite>());
    frameDummy.graphics.beginFill(0xFFFFFF);
    frameDummy.graphics.drawRect(0, 0, 500, 400);
    frameDummy.x = 70;
    frameDummy.y = 300;

    // Without any target yet the slot is at (0, 0), 0 wide.
    ads->showRectan();
    EXPECT_EQ(lastMRec(), MRec(0, 0, 0));
    ads->showRectan(&placeholder);
    // An MRec here is width, centre x, centre y. The 300 by 250 placeholder at (100, 200) has its
    // centre at 100 + 150 = 250 and 200 + 125 = 325.
    EXPECT_EQ(lastMRec(), MRec(300, 250, 325));
    // A placeholder drawn around its own origin is centred on what it draws, not on its origin.
    auto& centred = stage->addChild(std::make_unique<rt::Sprite>());
    centred.graphics.beginFill(0xFFFFFF);
    centred.graphics.drawRect(-150, -125, 300, 250);
    centred.x = 250;
    centred.y = 325;
    ads->showRectan(&centred);
    EXPECT_EQ(lastMRec(), MRec(300, 250, 325));

    // Hiding everything takes the MRec only; the banner stays.
    native().calls.clear();
    ads->hideAllAds();
    EXPECT_EQ(native().names(), (std::vector<std::string>{"TWKMaxHideMRec"}));

    ads->showInterAdRectan(&frameDummy);
    // The 500 by 400 frame at (70, 300) gives the centre 70 + 250 = 320 and 300 + 200 = 500.
    EXPECT_EQ(lastMRec(), MRec(500, 320, 500));
    // Closing the page slot while the interstitial is up keeps the MRec there.
    ads->closeRectan();
    // The one hide counted is that of hideAllAds above; closeRectan added none.
    EXPECT_EQ(native().count("TWKMaxHideMRec"), 1);
    EXPECT_EQ(lastMRec(), MRec(500, 320, 500));
    ads->showRectan(); // back at the page slot where it was last
    EXPECT_EQ(lastMRec(), MRec(300, 250, 325));
    // Closing the interstitial slot while a page MRec is set moves it back there.
    ads->showInterAdRectan();
    ads->closeInterAdRectan();
    EXPECT_EQ(lastMRec(), MRec(300, 250, 325));
    ads->closeRectan();
    // Neither slot is in use any more, so this close does hide the MRec, the second hide since the
    // calls were cleared.
    EXPECT_EQ(native().count("TWKMaxHideMRec"), 2);

    // Showing again prefers the interstitial slot and then shows nothing else.
    ads->showFooter();
    ads->showRectan();
    ads->showInterAdRectan();
    native().calls.clear();
    ads->unHideAllAds();
    // The footer and the page slot were asked for too, yet only the MRec is shown while the
    // interstitial slot is open.
    EXPECT_EQ(native().names(), (std::vector<std::string>{"TWKMaxShowMRec"}));
    EXPECT_EQ(lastMRec(), MRec(500, 320, 500));
    ads->closeInterAdRectan();
    native().calls.clear();
    ads->unHideAllAds();
    // With that slot closed, the same call brings back the banner and the page's MRec.
    EXPECT_EQ(native().names(), (std::vector<std::string>{"TWKMaxShowBanner", "TWKMaxShowMRec"}));
    EXPECT_EQ(lastMRec(), MRec(300, 250, 325));
}

TEST_F(Facade, ARewardedVideoPausesTheGameAndAnswersOnce)
{
    // Each case is the sequence of native events for one video, with the result and analytics it
    // must give. The reward event decides between finished and canceled: didHide alone is a video
    // closed early, and only the rewarded one is logged as RV-FeverAgain.
    struct Case {
        const char* name;
        std::vector<std::string> events;
        std::string result;
        std::vector<std::string> analytics;
    } cases[] = {
        {"watched", {"didRewardUser", "didHide"}, "finished", {"RV-FeverAgain"}},
        {"closed early", {"didHide"}, "canceled", {}},
        {"failed to display", {"didFailToDisplay"}, "failed", {}},
    };
    startSdk();
    for (const auto& c : cases) {
        results.clear();
        analytics.events.clear();
        loaded(true);
        ASSERT_TRUE(ads->isReadyRewardedAd());
        // Seven seconds go by so that the reading of 0 after the video shows a restart of the
        // reward clock.
        clock.advance(7000);
        ads->playRewardedAd("FeverAgain", record());
        // The game's own pause: frames stop and the app counts as suspended.
        EXPECT_EQ(stage->frameRate(), 0) << c.name;
        EXPECT_EQ(main->chudanFlg, 1) << c.name;
        EXPECT_TRUE(shori->chudanSystemFlg) << c.name;
        EXPECT_EQ(*ads->eventName(), "FeverAgain");
        // Frames alone must not bring an answer; only the events below do.
        frame(3);
        EXPECT_TRUE(results.empty()) << c.name;
        for (const auto& e : c.events)
            native().send(e, units.rewarded);
        frame();
        EXPECT_EQ(results, (std::vector<std::string>{c.result})) << c.name;
        EXPECT_EQ(stage->frameRate(), rt::Stage::DEFAULT_FPS) << c.name;
        EXPECT_EQ(main->chudanFlg, 0) << c.name;
        EXPECT_EQ(analytics.events, c.analytics) << c.name;
        EXPECT_EQ(ads->eventName(), nullptr);
        // Whatever the result, the reward clock starts again.
        EXPECT_EQ(ads->getLastRewardVideoSec(), 0) << c.name;
        // More frames must not deliver the result a second time.
        frame(5);
        EXPECT_EQ(results.size(), 1u) << c.name;
    }
}

TEST_F(Facade, AVideoInterstitialLeavesItsEndAndTheClockToTheSceneController)
{
    std::vector<std::string> hooks;
    ads->useInterAdMC([&](bool video, const std::string& w) { hooks.push_back((video ? "start video " : "start ") + w); },
                      [&](bool video, const std::string& w) { hooks.push_back((video ? "end video " : "end ") + w); });
    startSdk();
    loaded(false);
    clock.advance(40000);
    ads->playInterstitial("SceneChange", record(), "SceneChange");
    EXPECT_EQ(hooks, (std::vector<std::string>{"start video SceneChange"}));
    send("didHide", false);
    EXPECT_EQ(results, (std::vector<std::string>{"finished"}));
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"IS-SceneChange"}));
    EXPECT_EQ(hooks.size(), 1u);
    // The 40 seconds from before the video still count: didHide did not restart the clock, which
    // is left to resetInterAdCondition further down.
    EXPECT_EQ(ads->getLastInterSec(), 40);
    ads->callInterAdEndCallback();
    // The second call must run nothing: the end hook is used up by the first.
    ads->callInterAdEndCallback();
    EXPECT_EQ(hooks, (std::vector<std::string>{"start video SceneChange", "end video SceneChange"}));
    ads->addSceneChangeCnt();
    // The change count was raised just before, so that its reset to 0 can be seen.
    ads->resetInterAdCondition();
    EXPECT_EQ(ads->getLastInterSec(), 0);
    EXPECT_EQ(ads->getLastInterChangeCnt(), 0);
}

TEST_F(Facade, AVideoWhoseEndNeverComesResumesTheGameAfterTwoMinutes)
{
    startSdk();
    loaded(true);
    ads->playRewardedAd("LotsOfShari", record());
    // One second short of the limit the game must still be paused; the next second reaches it and
    // ends the video as a timeout, with no analytics event.
    clock.advance(AppLovinMax::VIDEO_TIMEOUT_MS - 1000);
    frame();
    EXPECT_EQ(stage->frameRate(), 0);
    clock.advance(1000);
    frame();
    EXPECT_EQ(results, (std::vector<std::string>{"timeout"}));
    EXPECT_EQ(stage->frameRate(), rt::Stage::DEFAULT_FPS);
    EXPECT_EQ(main->chudanFlg, 0);
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(Facade, ANewRequestWhileAVideoPlaysEndsThatVideoFirst)
{
    startSdk();
    loaded(true);
    loaded(false);
    ads->playRewardedAd("PremiumGacha", record("gacha"));
    // Both videos are loaded, so this request can be served: the rewarded one is given up as
    // canceled and the interstitial plays. The frame rate stays 0 because a video is still on.
    ads->playInterstitial("SceneChange", record("scene"), "SceneChange");
    // The first video ends (unrewarded), answered on a later frame; the second one plays.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(ads->isPlayingInterstitial());
    EXPECT_EQ(native().count("TWKMaxShowInterstitialAd"), 1);
    EXPECT_EQ(stage->frameRate(), 0);
    frame();
    EXPECT_EQ(results, (std::vector<std::string>{"gacha:canceled"}));
    // A late end of the first video is not the second one's.
    send("didHide", true);
    // Still only the gacha answer: the event was sent for the rewarded video, while the
    // interstitial is the one playing.
    EXPECT_EQ(results.size(), 1u);
    send("didHide", false);
    EXPECT_EQ(results, (std::vector<std::string>{"gacha:canceled", "scene:finished"}));
    EXPECT_EQ(stage->frameRate(), rt::Stage::DEFAULT_FPS);
}

TEST_F(Facade, ARefusedVideoAnswersFailedOnALaterFrameWithoutAPause)
{
    startSdk();
    // No video was loaded before this, so the request is refused.
    ads->playRewardedAd("MassFestival", record());
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(stage->frameRate(), rt::Stage::DEFAULT_FPS);
    EXPECT_EQ(main->chudanFlg, 0);
    frame();
    EXPECT_EQ(results, (std::vector<std::string>{"failed"}));
}

TEST_F(Facade, ARefusalWhileTheAppIsAwayDoesNotWakeIt)
{
    startSdk();
    // Suspends the app before the request; the refusal must leave that suspension alone, since no
    // video paused the game.
    shori->deactivate(false);
    ASSERT_EQ(main->chudanFlg, 1);
    ads->playRewardedAd("MassFestival", record());
    frame();
    EXPECT_EQ(results, (std::vector<std::string>{"failed"}));
    EXPECT_EQ(main->chudanFlg, 1);
}

// An own-advert screen that records its starts and stops.
struct FakeScreen : JishaScreen {
    // Points at the test's list, which both screens share, so that their starts and stops come out
    // in one order.
    std::vector<std::string>* log;
    std::string name;
    bool started = false;
    FakeScreen(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void _start() override
    {
        started = true;
        log->push_back("start " + name);
    }
    void stop() override
    {
        started = false;
        log->push_back("stop " + name);
    }
    bool isStarted() const override { return started; }
};

TEST_F(Facade, OwnAdvertsAndVideosExcludeEachOther)
{
    std::vector<std::string> log;
    ads->setJishaZengamenFactory([&] { return std::make_unique<FakeScreen>(&log, "zengamen"); });
    ads->setJishaWallFactory([&] { return std::make_unique<FakeScreen>(&log, "wall"); });
    // Not enabled yet: nothing starts and nothing is counted.
    ads->_start_jishaZengamen();
    EXPECT_EQ(ads->zengamenCnt, 0);
    ads->useJishaZengamen();
    ads->useJishaWall(nullptr, nullptr, nullptr);
    ads->_start_jishaZengamen();
    EXPECT_EQ(ads->zengamenCnt, 1);
    EXPECT_TRUE(ads->_is_disp_jishaZengamen());
    ads->_start_jishaWall();
    // The wall's start must have stopped the other screen; the test does not stop it by hand.
    EXPECT_FALSE(ads->_is_disp_jishaZengamen());
    EXPECT_TRUE(ads->_is_disp_jishaWall());
    startSdk();
    loaded(true);
    ads->playRewardedAd("PremiumGacha", record());
    // The video takes the wall down in the same way, so the log ends with the wall's stop.
    EXPECT_FALSE(ads->_is_disp_jishaWall());
    EXPECT_EQ(log, (std::vector<std::string>{"start zengamen", "stop zengamen", "start wall", "stop wall"}));
    send("didHide", true);
    ads->_start_jishaZengamen();
    // The count was already above 0 before this, so the 0 comes from reset.
    ads->reset();
    EXPECT_EQ(ads->zengamenCnt, 0);
}

} // namespace
