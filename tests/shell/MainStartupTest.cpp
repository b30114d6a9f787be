/*
 * Runs the real start-up against temporary storage and checks the keys it saves, the scene it
 * reaches, the screen it stops on when tables are missing, and when an interstitial may be shown.
 * Booting builds a stage with a Main, registers the services and starts them; the rest of the
 * start-up happens during the frames that a test then runs. Since the directory survives until
 * TearDown, a test can shut down and boot again to play a second launch on the same save.
 */
#include "app/AppServices.h"
#include "app/AppStartup.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "sound/MySound.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"
#include "sound/SoundMaster_capsule.h"
#include "state/StatesManager.h"
#include "game/GameScene.h"
#include "quiz/QuizScene.h"
#include "title/KiwamiScene.h"
#include "title/TitleScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

struct StartUp : ::testing::Test {
    rt::VirtualClock clock;
    std::filesystem::path dir;
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;

    void SetUp() override
    {
        rt::setClock(&clock);
        dir = std::filesystem::temp_directory_path() / ("nl-start-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rt::Paths::setAppStorageDir(dir.string());
        rt::Paths::setInstallDir(NL_BINARY_DIR);
    }
    void TearDown() override
    {
        stage.reset();
        rt::Application::instance().resetState();
        // One test points the assets at a copy inside dir, so the path is restored before that
        // directory is deleted.
        rt::Paths::setAssetsDir(NL_SOURCE_DIR "/assets");
        rt::setClock(nullptr);
        rt::Scheduler::instance().clearAll();
        std::filesystem::remove_all(dir);
    }
    // Registration comes before the start, which works with what was registered. A second call
    // needs shutdown first, so that the old Main is gone.
    void boot()
    {
        stage = std::make_unique<rt::Stage>();
        main = &stage->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main);
        AppStartup::start(*main);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    }
    void shutdown()
    {
        stage.reset();
        main = nullptr;
    }
    // A missing key gives -999, which no expected value uses, so it cannot be mistaken for a
    // stored 0.
    int key(const std::string& k) const
    {
        auto it = main->so->data.find(k);
        return it == main->so->data.end() ? -999 : it->second.toInt();
    }
};

TEST_F(StartUp, AFreshInstallWritesTheFirstRunKeysAndReachesTheTitle)
{
    boot();
    for (auto [k, v] : std::vector<std::pair<std::string, int>>{
             {"ini", 1}, {"op", 0}, {"ed", 0}, {"review", 0}, {"soundNg", 0}, {"ad_start", 0}, {"ini2", 1}, {"seNg", 0}, {"bgmNg", 0}})
        EXPECT_EQ(key(k), v) << k;
    // Both switches are stored as 0, and offFlg 0 shows that this reached the effects and the
    // music.
    EXPECT_EQ(main->soundMaster->sm->getSE("11")->offFlg, 0);
    EXPECT_EQ(main->soundMaster->sm->getBGM("2")->offFlg, 0);
    ASSERT_NE(main->stm, nullptr);
    // The game state is created just before the first scene is built, not during the start-up.
    EXPECT_TRUE(MySqlLite::getLocal("gameMain").data.empty());
    EXPECT_FALSE(main->sceneController->currentSceneObject());
    // Twelve frames are half a second of virtual time, enough for the deferred part to run and the
    // first scene to start.
    frames(12);
    EXPECT_EQ(main->sceneController->currentClass(), &TitleScene::sceneClass());
    EXPECT_TRUE(main->sceneController->isStarted());
    // The game state was created and saved by the deferred start-up.
    EXPECT_FALSE(MySqlLite::getLocal("gameMain").data.empty());
}

TEST_F(StartUp, AnUpgradeCopiesTheOldSoundSwitchIntoBothNewOnes)
{
    boot();
    // Nulling the three newer keys gives the save the shape it had with a single sound switch,
    // here set to 1.
    main->so->data["ini2"] = SaveValue::null();
    main->so->data["seNg"] = SaveValue::null();
    main->so->data["bgmNg"] = SaveValue::null();
    main->so->data["soundNg"] = SaveValue(1);
    // Written out before the shutdown, because the next boot has to find these values in the save.
    main->so->flush();
    shutdown();
    boot();
    EXPECT_EQ(key("seNg"), 1);
    EXPECT_EQ(key("bgmNg"), 1);
    EXPECT_EQ(main->soundMaster->sm->getSE("11")->offFlg, 1);
    EXPECT_EQ(main->soundMaster->sm->getBGM("2")->offFlg, 1);
}

TEST_F(StartUp, EdgeOffsetsFollowTheVisibleAreaWithinTheirBounds)
{
    boot();
    struct Case {
        int w, h, stdX, stdY;
    };
    // The offset is half the difference from 640 by 1120: (640 - 840) / 2 = -100 and (1120 - 1270)
    // / 2 = -75. A width of 1000 would give -180 and is held at -120.
    for (auto c : {Case{840, 1120, -100, 0}, Case{1000, 1120, -120, 0}, Case{640, 1270, 0, -75}, Case{640, 1120, 0, 0}}) {
        main->displayWidth = c.w;
        main->displayHeight = c.h;
        main->computeEdgeOffsets();
        EXPECT_EQ(main->stdX, c.stdX) << c.w;
        EXPECT_EQ(main->stdY, c.stdY) << c.h;
    }
}

TEST_F(StartUp, MissingTablesStopOnABlockingScreenAndSaveNoGame)
{
    // A private copy is damaged, so the source assets stay intact for the other tests.
    auto assets = dir / "assets";
    std::filesystem::copy(NL_SOURCE_DIR "/assets", assets, std::filesystem::copy_options::recursive);
    // Truncating leaves the table present but empty, so the start-up meets a file without rows
    // instead of a missing path.
    std::ofstream(assets / "textfile" / "LvTable.txt", std::ios::trunc).close();
    rt::Paths::setAssetsDir(assets.string());
    boot();
    frames(12);
    EXPECT_EQ(main->stm, nullptr);
    EXPECT_TRUE(MySqlLite::getLocal("gameMain").data.empty());
    // Main is a child of the stage too, so a visible child other than main is taken as the
    // blocking screen.
    bool screen = false;
    for (auto& c : stage->children())
        if (c.get() != main && c->visible)
            screen = true;
    EXPECT_TRUE(screen);
}

TEST_F(StartUp, InterstitialPacingFollowsTheRulesInOrder)
{
    boot();
    frames(12);
    const SceneClass* title = &TitleScene::sceneClass();
    const SceneClass* game = &GameScene::sceneClass();
    const SceneClass* quiz = &QuizScene::sceneClass();
    const SceneClass* kiwami = &KiwamiScene::sceneClass();
    // The cast is to a reference, so a service object of another type throws here instead of
    // giving a null pointer.
    InterAdPacing& pacing = dynamic_cast<AppServices&>(*main->services()).pacing();
    main->stm->states().newestSushiNo(2);
    EXPECT_FALSE(pacing.interAdCheckCallback(game, game)); // the newest sushi is below 3
    main->stm->states().newestSushiNo(3);
    struct Case {
        const SceneClass* before;
        const SceneClass* next;
    };
    // With the newest sushi at 3 that rule no longer refuses, so these pairs are turned down for
    // other reasons.
    for (auto c : {Case{nullptr, game}, Case{title, quiz}, Case{game, title}, Case{game, kiwami}, Case{title, game}})
        EXPECT_FALSE(pacing.interAdCheckCallback(c.before, c.next));
    // The wait after a cancel is 20000 ms and inclusive: at 19999 ms the answer is still no.
    main->adInterCancelTime = main->getGameTime() - 19999;
    EXPECT_FALSE(pacing.interAdCheckCallback(game, game));
    main->adInterCancelTime = main->getGameTime() - 20000;
    // Music has to be playing so that the fade started by an allowed advert can be seen.
    main->soundMaster_capsule->playFadeBGM(2);
    ASSERT_EQ(main->soundMaster->sm->nowBGM(), "2");
    main->quizAdCounter = 4;
    EXPECT_TRUE(pacing.interAdCheckCallback(quiz, title)); // the first allowed one, however soon
    EXPECT_EQ(main->quizAdCounter, 0);
    // Thirty frames are 1250 ms, which covers the fade yet stays well inside the 30 seconds that
    // the next check relies on.
    frames(30); // the music fades out over a second
    EXPECT_EQ(main->soundMaster->sm->nowBGM(), "");
    EXPECT_FALSE(pacing.interAdCheckCallback(game, game)); // under 30 s since the clock started
    // From quiz to quiz the counter decides, even inside the 30 seconds: 6 and 0 allow the advert,
    // 5 does not.
    for (auto [counter, want] : std::vector<std::pair<int, bool>>{{6, true}, {5, false}, {0, true}}) {
        main->quizAdCounter = counter;
        EXPECT_EQ(pacing.interAdCheckCallback(quiz, quiz), want) << counter;
    }
    clock.advance(30000);
    EXPECT_TRUE(pacing.interAdCheckCallback(game, game));
    // Four calls above answered true and the count is 2, so it is not a plain tally of the allowed
    // adverts.
    EXPECT_EQ(pacing.interDispCnt(), 2);
}

} // namespace
