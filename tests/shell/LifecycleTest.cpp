/*
 * Checks how the visible area is sized, how OS version texts compare, and what suspending and
 * resuming does to the running app. The lifecycle tests share a fixture with a real stage and
 * Main, a temporary save directory and a hand-driven clock, so a long absence is a single clock
 * step. Control enters through MainShori's deactivate and activate or the application's
 * notifications, and results are read from Main's flags, the stage, the scene controller or a call
 * log. Locals that a test plugs into Main by raw pointer have to be unplugged before the test body
 * ends.
 */
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "save/MySqlLite.h"
#include "shell/AdvertService.h"
#include "shell/MainShori.h"
#include "shell/MyClickManager.h"
#include "shell/Main.h"
#include "shell/IFScene.h"
#include "shell/OSInfo.h"
#include "shell/ShareService.h"
#include "shell/SoundService.h"
#include "shell/SceneController.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(VisibleArea, FollowsTheScreenAspectAndTheHeightCap)
{
    struct Case {
        int w, h, displayWidth, displayHeight;
    };
    // A screen wider than 640:1120 keeps the height of 1120 and widens: 1120 * 1536 / 2048 = 840.
    // A taller one keeps the width of 640 and grows in height, with the fraction dropped: 640 *
    // 1920 / 1080 = 1137.8 gives 1137.
    const Case cases[] = {
        {1536, 2048, 840, 1120},  // relatively wider
        {1125, 2436, 640, 1270},  // taller: 1385 held at 1270
        {640, 1120, 640, 1120},   // the stage's own proportions
        {1280, 2240, 640, 1120},
        {1080, 2400, 640, 1270},  // 1422 held
        {1080, 1920, 640, 1137},
    };
    for (const auto& c : cases) {
        auto v = MainShori::computeVisibleArea(c.w, c.h);
        EXPECT_EQ(v.displayWidth, c.displayWidth) << c.w << "x" << c.h;
        EXPECT_EQ(v.displayHeight, c.displayHeight) << c.w << "x" << c.h;
    }
    // The height before the cap stays readable: 640 * 2436 / 1125 = 1385.8, cut to 1385, while
    // displayHeight is held at 1270.
    EXPECT_EQ(MainShori::computeVisibleArea(1125, 2436).originalDisplayHeight, 1385);
}

TEST(OSVersion, ComparesTheFirstThreeDottedParts)
{
    struct Case {
        const char* a;
        const char* b;
        int want;
    };
    // Parts compare as numbers, so 10 beats 9. A missing part counts as 0, a fourth part is
    // ignored, "9beta" reads as 9, and a part with no leading digits reads as 0.
    const Case cases[] = {
        {"14.5", "14.5.0", 0}, {"14.10", "14.9", 1}, {"14.4.9", "14.5", -1}, {"14.5.1.7", "14.5.1", 0},
        {"abc", "0.0.0", 0},   {"17.2", "14.5", 1},  {"9beta.1", "9.1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OSInfo::compOSVer(c.a, c.b), c.want) << c.a << " vs " << c.b;
}

TEST(OSVersion, TheRunningVersionComesFromTheDeviceAndAndroidRefusesToCompare)
{
    // The profile is process-wide, so the test puts the old one back at the end. OSInfo caches
    // what it read, which is why a resetCache follows each profile change, the last one included.
    auto keep = rt::DeviceProfile::current();
    rt::DeviceProfile::setCurrent(*rt::DeviceProfile::named("ios"));
    OSInfo::resetCache();
    EXPECT_EQ(OSInfo::osName(), "ios");
    EXPECT_EQ(OSInfo::osVer(), "17.2");
    bool ok = false;
    // The result is the sign of running version against argument, 17.2 over 14.5 here, and ok
    // tells whether a comparison was possible.
    EXPECT_EQ(OSInfo::compCurrentOSVer("14.5", &ok), 1);
    EXPECT_TRUE(ok);
    rt::DeviceProfile::setCurrent(*rt::DeviceProfile::named("android"));
    OSInfo::resetCache();
    EXPECT_EQ(OSInfo::osName(), "android");
    // The returned number is ignored because it means nothing when ok is false. ok is still true
    // from the earlier call, so finding it false proves that this call wrote it.
    OSInfo::compCurrentOSVer("14.5", &ok);
    EXPECT_FALSE(ok);
    rt::DeviceProfile::setCurrent(keep);
    OSInfo::resetCache();
}

namespace {
// A scene whose hooks do nothing, so the reboot test can run the scene controller's switching
// without building a real title.
class TitleStandIn : public rt::Sprite, public IFScene {
public:
    void _start() override {}
    void play_loop() override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}
};

using Log = std::vector<std::string>;

// The sound and the adverts as the lifecycle reaches them, recorded in one log.
struct RecordingSound : SoundService {
    explicit RecordingSound(Log& l) : log(l) {}
    // Held by reference: both recorders append to the same vector, which makes the order between
    // sound calls and advert calls visible.
    Log& log;
    void chudanBGM() override { log.push_back("sound:chudanBGM"); }
    void chudanSEAll() override { log.push_back("sound:chudanSEAll"); }
    void rePlayBGM() override { log.push_back("sound:rePlayBGM"); }
    void rePlaySEAll() override { log.push_back("sound:rePlaySEAll"); }
    void stopBGM() override { log.push_back("sound:stopBGM"); }
    void stopSEAll() override { log.push_back("sound:stopSEAll"); }
    void stopAllOutput() override { log.push_back("sound:stopAllOutput"); }
    void startAllOutput() override { log.push_back("sound:startAllOutput"); }
    void no_play_del_all() override { log.push_back("sound:no_play_del_all"); }
};

struct RecordingAdverts : AdvertService {
    explicit RecordingAdverts(Log& l) : log(l) {}
    Log& log;
    void addSceneChangeCnt() override { log.push_back("ads:count"); }
    // Scene-change interstitials are never ready here, so none of them can get mixed into the
    // lifecycle log.
    bool isReadySceneChangeInterstitial() override { return false; }
    bool isShowingInterstitial() const override { return false; }
    void keepInterstitialOnTop() override {}
    bool startSceneChangeInterstitial() override { return false; }
    void hideAllAds() override { log.push_back("ads:hideAllAds"); }
    void unHideAllAds() override { log.push_back("ads:unHideAllAds"); }
    void closeAllAdsAndJisha() override { log.push_back("ads:closeAllAdsAndJisha"); }
    void reset() override { log.push_back("ads:reset"); }
    void onActivate() override { log.push_back("ads:onActivate"); }
    void setIDFA(const std::string& idfa) override { log.push_back("ads:setIDFA " + idfa); }
    // The resume interstitial always claims to be ready. Its absence after a reboot is therefore
    // the lifecycle's decision and not a lack of adverts.
    bool isReadyResumeInterstitial() override { return true; }
    void startResumeInterstitial() override { log.push_back("ads:startResumeInterstitial"); }
};

// The stage owns main, which is a plain pointer into it, while the fixture owns shori and lends it
// to main.
struct Lifecycle : ::testing::Test {
    rt::VirtualClock clock;
    std::filesystem::path dir;
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;
    std::unique_ptr<MainShori> shori;

    void SetUp() override
    {
        // The virtual clock goes in before Main is built, because Main takes its activate time
        // from whichever clock is current.
        rt::setClock(&clock);
        // The process id keeps test processes running side by side out of each other's saves, and
        // the removal below clears leftovers of an earlier run with the same id.
        dir = std::filesystem::temp_directory_path() / ("nl-life-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rt::Paths::setAppStorageDir(dir.string());
        rt::Paths::setInstallDir(NL_BINARY_DIR);
        stage = std::make_unique<rt::Stage>();
        main = &stage->addChild(std::make_unique<Main>());
        // Both store pointers refer to one save, so a key written through either is seen through
        // the other.
        main->so = &MySqlLite::getLocal("nabelune");
        main->appStore = main->so;
        shori = std::make_unique<MainShori>();
        main->mainShori = shori.get();
        shori->init();
    }
    // The save layer is shut down before its directory is deleted, and the global clock pointer is
    // cleared while the clock member still exists.
    void TearDown() override
    {
        shori.reset();
        stage.reset();
        MySqlLite::shutdown();
        rt::Application::instance().resetState();
        rt::setClock(nullptr);
        rt::Scheduler::instance().clearAll();
        std::filesystem::remove_all(dir);
    }
};
} // namespace

TEST_F(Lifecycle, SuspendStopsFramesAndRecordsTheTimeOnce)
{
    // Passing false plays the platform's own suspend; the call without an argument is the pause
    // that the program asks for itself.
    shori->deactivate(false);
    EXPECT_EQ(main->chudanFlg, 1);
    EXPECT_EQ(stage->frameRate(), 0);
    int first = main->so->data["lastAppData"].toInt();
    // Moving the clock makes a second write visible: had the repeated suspend stored the time
    // again, lastAppData would differ from first.
    clock.advance(5000);
    shori->deactivate(false);
    EXPECT_EQ(main->so->data["lastAppData"].toInt(), first);
    shori->activate(false);
    EXPECT_EQ(main->chudanFlg, 0);
    EXPECT_EQ(stage->frameRate(), 24);
}

TEST_F(Lifecycle, LeavingMidDragStopsTheMovePollsAndComingBackStartsNone)
{
    main->myClickManager = std::make_unique<MyClickManager>();
    MyClickManager& click = *main->myClickManager;
    auto& held = stage->addChild(std::make_unique<rt::Sprite>());
    // The sprite needs a drawn area, since an empty one gives the pointer nothing to hit.
    held.graphics.beginFill(0x808080);
    held.graphics.drawRect(0, 0, 200, 200);
    int moves = 0;
    click.addEventListenerMove(held, [&](rt::Event&) { ++moves; });
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    };
    auto& app = rt::Application::instance();
    struct Case {
        const char* finger;
        bool releaseComes; // the window hands on the lost release; a touch screen may not
    };
    // Both rounds share one listener and one running count, so the checks compare against the
    // count taken just before leaving instead of against zero.
    for (const Case& c : {Case{"its release never comes", false}, Case{"lifted while away", true}}) {
        SCOPED_TRACE(c.finger);
        stage->queuePointer(rt::Stage::PointerAction::Down, 10, 10);
        frames(1);
        stage->queuePointer(rt::Stage::PointerAction::Move, 40, 10);
        frames(1);
        const int polled = moves;
        EXPECT_GT(polled, 0) << "a finger away from its press point is polled every frame";
        app.notifyDeactivate();
        if (c.releaseComes)
            stage->queuePointer(rt::Stage::PointerAction::Up, 40, 10);
        // Frames are run by hand even while the app is away, so a poll that survived the suspend
        // would raise the count here.
        frames(3);
        app.notifyActivate();
        frames(3);
        EXPECT_EQ(moves, polled);
        // A new press is polled again.
        stage->queuePointer(rt::Stage::PointerAction::Down, 10, 10);
        frames(1);
        stage->queuePointer(rt::Stage::PointerAction::Move, 60, 10);
        frames(1);
        EXPECT_GT(moves, polled);
        // Lifts the finger so that the next round starts without a held press.
        stage->queuePointer(rt::Stage::PointerAction::Up, 60, 10);
        frames(1);
    }
}

TEST_F(Lifecycle, RebootNeedsFifteenMinutesAwayAfterAPlatformSuspend)
{
    static const SceneClass title{"TitleStandIn", [] { return std::make_unique<TitleStandIn>(); }};
    SceneController sc(*main, nullptr, nullptr);
    sc.registScence(title);
    main->sceneController = &sc;
    main->titleSceneClass = &title;
    struct Case {
        double awayMs;
        bool programPause;
        bool reboots;
    };
    // The limit is inclusive: 900000 ms is exactly fifteen minutes and reboots, 899000 ms is one
    // second short and does not. An hour away does not reboot either when the program had already
    // paused itself.
    const Case cases[] = {
        {899000, false, false},
        {900000, false, true},
        {3600000, true, false}, // the player left during a video advert
    };
    for (const auto& c : cases) {
        sc.toScene(title);
        // Forty frames at 24 per second are about 1.7 seconds, enough for the scene switch to
        // finish.
        for (int i = 0; i < 40; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
        // A switch still under way would look like a reboot in the check after the resume, so the
        // round stops here if there is one.
        ASSERT_FALSE(sc.switching());
        // The program's pause wraps the platform's suspend, and the two are undone in the reverse
        // order.
        if (c.programPause)
            shori->deactivate();
        shori->deactivate(false);
        clock.advance(c.awayMs);
        shori->activate(false);
        if (c.programPause)
            shori->activate();
        EXPECT_EQ(sc.switching(), c.reboots) << c.awayMs;
        EXPECT_FALSE(shori->chudanSystemFlg);
    }
    // The controller is a local, while main lives on until TearDown.
    main->sceneController = nullptr;
}


TEST_F(Lifecycle, SuspendResumeAndRebootReachTheSoundAndTheAdvertsInTheirOrder)
{
    Log log;
    RecordingSound sound(log);
    RecordingAdverts ads(log);
    main->sound = &sound;
    main->adverts = &ads;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    };
    struct Case {
        const char* away;
        double ms;
        Log suspend;
        Log resume;
    };
    const Log suspend{"sound:chudanBGM", "sound:chudanSEAll", "ads:hideAllAds", "sound:stopAllOutput"};
    // Both resumes begin with the same five calls; the length of the absence decides what follows
    // them.
    const Case cases[] = {
        {"a minute", 60000, suspend,
         {"sound:startAllOutput", "sound:rePlayBGM", "sound:rePlaySEAll", "ads:onActivate", "ads:unHideAllAds",
          "ads:startResumeInterstitial"}},
        // The reboot ends the adverts and the sound and offers no resume interstitial.
        {"fifteen minutes", 900000, suspend,
         {"sound:startAllOutput", "sound:rePlayBGM", "sound:rePlaySEAll", "ads:onActivate", "ads:unHideAllAds",
          "ads:closeAllAdsAndJisha", "ads:reset", "sound:stopBGM", "sound:stopSEAll"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        // Cleared before each phase, so that a comparison covers the calls of one suspend or one
        // resume and nothing earlier.
        log.clear();
        shori->deactivate(false);
        EXPECT_EQ(log, c.suspend);
        log.clear();
        clock.advance(c.ms);
        shori->activate(false);
        EXPECT_EQ(log, c.resume);
        frames(2);
    }
    log.clear();
    shori->idfaCompletionCallback("id-1");
    EXPECT_EQ(log, (Log{"ads:setIDFA id-1"}));
    // The recorders die with this test body, before the stage and its Main do.
    main->sound = nullptr;
    main->adverts = nullptr;
}
