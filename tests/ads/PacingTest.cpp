#include "ads/AdManager.h"
#include "ads/BaseInterAdMC.h"
#include "ads/FacadeFixture.h"
#include "app/AppStartup.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/overlay/NativeOverlay.h"
#include "platform/services/MaxStandIn.h"
#include "save/MySqlLite.h"
#include "shell/SceneController.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"
#include "state/StatesManager.h"
#include "support/EndTest.h"

#include "platform/services/TempFolder.h"

namespace {

// The whole game on the virtual clock with the advert stand-in, the player's consent given and a
// sushi past the level from which interstitials are shown.
struct Pacing : ::testing::Test {
    rt::VirtualClock clock;
    nltest::TempFolder dir;
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;
    adstest::AnalyticsRecorder analytics;

    void SetUp() override
    {
        rt::setClock(&clock);
        rt::MaxStandIn::resetBehaviour();
        OSInfo::resetCache();
        rt::Paths::setAppStorageDir(dir.path());
        rt::Paths::setInstallDir(NL_BINARY_DIR);
    }
    void TearDown() override
    {
        if (main)
            main->analytics = nullptr;
        stage.reset();
        rt::Application::instance().resetState();
        rt::MaxStandIn::resetBehaviour();
        rt::Scheduler::instance().clearAll();
        rt::setClock(nullptr);
    }
    void boot()
    {
        adstest::storeConsentOfAnEarlierRun();
        stage = std::make_unique<rt::Stage>();
        main = &stage->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main);
        AppStartup::start(*main);
        main->analytics = &analytics;
        waitFor(main->scenes.title);
        main->stm->states().newestSushiNo(5);
        frames(48); // the SDK comes up and its first videos load
        ASSERT_TRUE(ads().isReadyInterAdRectan());
    }
    AdManager& ads() { return *main->adManager; }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    }
    // Runs frames until the scene has started (videos and interstitials on the way included).
    void waitFor(const SceneClass* cls, int limit = 2000, std::source_location where = std::source_location::current())
    {
        for (int i = 0; i < limit; ++i) {
            if (main->sceneController->currentClass() == cls && main->sceneController->isStarted() &&
                !ads().isPlayingInterstitial() && !ads()._is_disp_interAdMC())
                return;
            frames(1);
        }
        nltest::endTest(cls->name + " did not start in " + std::to_string(limit) + " frames", where);
    }
    // Changes scene and tells whether a video interstitial was shown on the way.
    bool change(const SceneClass* to)
    {
        size_t before = analytics.events.size();
        main->sceneController->toScene(*to);
        waitFor(to);
        return analytics.events.size() > before && analytics.events.back() == "IS-SceneChange";
    }
};

TEST_F(Pacing, FirstEligibleChangeThenThirtySecondsOrEverySixthQuizQuestion)
{
    boot();
    const SceneClass* title = main->scenes.title;
    const SceneClass* quiz = main->scenes.quiz;
    EXPECT_FALSE(change(quiz));  // never from the title into the quiz
    EXPECT_TRUE(change(title));  // the first eligible change of the run
    EXPECT_LT(ads().getLastInterSec(), 30);
    EXPECT_FALSE(change(quiz));
    main->quizAdCounter = 1;
    EXPECT_FALSE(change(quiz));
    main->quizAdCounter = 6;
    EXPECT_TRUE(change(quiz));
    EXPECT_EQ(main->quizAdCounter, 0);
    main->quizAdCounter = 6;
    EXPECT_FALSE(change(title)); // the sixth question counts from quiz to quiz only
    EXPECT_FALSE(change(quiz));
    frames(24 * 31);
    EXPECT_GE(ads().getLastInterSec(), 30);
    EXPECT_TRUE(change(title));
    EXPECT_EQ(main->quizAdCounter, 0);
    // Into the main game from the title never shows one.
    frames(24 * 31);
    EXPECT_FALSE(change(main->scenes.game));
}

TEST_F(Pacing, AFinishedVideoStartsTheThirtySecondsAgain)
{
    boot();
    const SceneClass* quiz = main->scenes.quiz;
    EXPECT_FALSE(change(quiz));
    // Well past the first 30 s of the run, the first eligible change shows a video.
    frames(24 * 31);
    main->quizAdCounter = 1;
    ASSERT_TRUE(change(quiz));
    EXPECT_LT(ads().getLastInterSec(), 30);
    // From the end of that video, quiz to quiz shows none for 30 s (outside the sixth question)...
    main->quizAdCounter = 1;
    EXPECT_FALSE(change(quiz));
    frames(24 * 20);
    main->quizAdCounter = 1;
    EXPECT_FALSE(change(quiz));
    // ... and one again once they have passed.
    frames(24 * 11);
    main->quizAdCounter = 1;
    EXPECT_TRUE(change(quiz));
}

TEST_F(Pacing, EveryChangeFromAStartedSceneIsCountedUntilAVideoInterstitialEnds)
{
    boot();
    EXPECT_EQ(ads().getLastInterChangeCnt(), 0) << "the first scene of the run has none before it";
    EXPECT_FALSE(change(main->scenes.quiz));
    EXPECT_EQ(ads().getLastInterChangeCnt(), 1);
    EXPECT_TRUE(change(main->scenes.title));
    EXPECT_EQ(ads().getLastInterChangeCnt(), 0) << "the video's end starts the count again";
    EXPECT_FALSE(change(main->scenes.game));
    EXPECT_FALSE(change(main->scenes.game)) << "a reload of the same scene is a change too";
    EXPECT_FALSE(change(main->scenes.title));
    EXPECT_EQ(ads().getLastInterChangeCnt(), 3);
}

TEST_F(Pacing, AVideoThatFailsGivesWayToTheStaticInterstitialWithTheSoundMuted)
{
    rt::MaxStandIn::behaviour().failDisplay = true;
    boot();
    main->sceneController->toScene(*main->scenes.quiz);
    waitFor(main->scenes.quiz);
    main->sceneController->toScene(*main->scenes.title);
    bool shown = false;
    for (int i = 0; i < 600 && !shown; ++i) {
        frames(1);
        shown = ads()._is_disp_interAdMC();
    }
    ASSERT_TRUE(shown);
    EXPECT_TRUE(main->soundMaster->sm->isMutedFromSystem());
    // The curtain stays closed and the title waits until the interstitial goes.
    frames(48);
    EXPECT_FALSE(main->sceneController->isStarted());
    ads().interAdMC()->onCloseButton();
    waitFor(main->scenes.title);
    EXPECT_FALSE(main->soundMaster->sm->isMutedFromSystem());
    EXPECT_TRUE(analytics.events.empty());
    // Only a video restarts the interstitial clock.
    EXPECT_GE(ads().getLastInterSec(), 2);
}

TEST_F(Pacing, WithoutConsentNoAdvertEverShows)
{
    stage = std::make_unique<rt::Stage>();
    main = &stage->addChild(std::make_unique<Main>());
    AppStartup::registerAll(*main);
    AppStartup::start(*main);
    main->analytics = &analytics;
    waitFor(main->scenes.title);
    main->stm->states().newestSushiNo(5);
    frames(48);
    EXPECT_EQ(ads().maxAd().extension(), nullptr);
    main->sceneController->toScene(*main->scenes.quiz);
    waitFor(main->scenes.quiz);
    main->sceneController->toScene(*main->scenes.title);
    for (int i = 0; i < 200; ++i) {
        frames(1);
        ASSERT_FALSE(ads()._is_disp_interAdMC());
        ASSERT_FALSE(ads().isPlayingInterstitial());
    }
    EXPECT_TRUE(rt::NativeOverlay::instance().views().empty());
}

} // namespace

namespace {

TEST_F(Pacing, TheInterstitialTriggersWorkInTheMainGameOnly)
{
    boot();
    BaseInterAdMC& mc = *ads().interAdMC();
    // A fresh install has never started the main game: both triggers are off.
    EXPECT_FALSE(mc.isEnabledHouchi());
    EXPECT_FALSE(ads().getChudanFukkiOn());
    main->sceneController->toScene(*main->scenes.game);
    waitFor(main->scenes.game);
    EXPECT_TRUE(mc.isEnabledHouchi());
    EXPECT_TRUE(ads().getChudanFukkiOn());
    EXPECT_EQ(main->so->data["op"].toInt(), 1);
    for (const SceneClass* to : {main->scenes.title, main->scenes.quiz}) {
        main->sceneController->toScene(*to);
        waitFor(to);
        EXPECT_FALSE(mc.isEnabledHouchi()) << to->name;
        EXPECT_FALSE(ads().getChudanFukkiOn()) << to->name;
    }
}

} // namespace

namespace {

TEST_F(Pacing, AResumeTheSystemCausedShowsTheInterstitialAndAVideosOwnPauseDoesNot)
{
    boot();
    main->sceneController->toScene(*main->scenes.game);
    waitFor(main->scenes.game);
    frames(24); // the curtain has gone
    auto& app = rt::Application::instance();
    app.notifyDeactivate();
    frames(24);
    app.notifyActivate();
    frames(1);
    ASSERT_TRUE(ads()._is_disp_interAdMC());
    ads().interAdMC()->onCloseButton();

    std::vector<std::string> results;
    frames(48);
    ASSERT_TRUE(ads().isReadyRewardedAd());
    ads().playRewardedAd("LotsOfShari", [&](const std::string& r) { results.push_back(r); });
    EXPECT_EQ(main->chudanFlg, 1);
    for (int i = 0; i < 200 && results.empty(); ++i)
        frames(1);
    EXPECT_EQ(results, (std::vector<std::string>{"finished"}));
    EXPECT_EQ(main->chudanFlg, 0);
    frames(2);
    EXPECT_FALSE(ads()._is_disp_interAdMC());
    EXPECT_EQ(analytics.events.back(), "RV-LotsOfShari");
}

} // namespace
