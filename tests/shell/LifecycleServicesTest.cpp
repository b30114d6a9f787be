/*
 * Starts the lifecycle service on a bare application object and reads one shared log to see which
 * services it makes, in which order, and which notices reach them. The factories in
 * startupServices are replaced by recorders before init runs, since init calls them. Main only
 * borrows the services, which belong to MainShori, and destroying that clears the borrowed
 * pointers. Consent stored in the database decides whether the launch is registered during init or
 * waits for the player. A separate test checks the visible area calculation, which needs no
 * application object.
 */
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "save/MySqlLite.h"
#include "shell/AnalyticsService.h"
#include "shell/AttributionService.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/OSInfo.h"
#include "shell/OptInService.h"
#include "shell/ShareService.h"

#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

namespace {
using Log = std::vector<std::string>;

struct Attribution : AttributionService {
    Log* log;
    // The recorders write to the fixture's log through a plain pointer, so entries from different
    // services appear in the order they happened.
    explicit Attribution(Log* l) : log(l) { log->push_back("make tenjin"); }
    void setIDFA(const std::string& id) override { log->push_back("tenjin id '" + id + "'"); }
    void onActivate() override { log->push_back("tenjin activate"); }
    void onDeactivate() override { log->push_back("tenjin deactivate"); }
};
struct Analytics : AnalyticsService {
    Log* log;
    explicit Analytics(Log* l) : log(l) { log->push_back("make analytics"); }
    void sendEvent(const std::string&) override {}
    void sendEventUnique(const std::string&) override {}
    void onActivate() override { log->push_back("analytics activate"); }
    void onDeactivate() override { log->push_back("analytics deactivate"); }
};
struct OptIn : OptInService {
    Log* log;
    // Keeps the callback that start-up passes in, so a test can deliver an advertising id at a
    // moment of its choosing.
    std::function<void(const std::string&)> handOff;
    bool due = true;
    OptIn(Log* l, std::function<void(const std::string&)> cb) : log(l), handOff(std::move(cb))
    {
        log->push_back("make optIn");
    }
    bool shouldShowOptInDialogs() const override { return due; }
    void showOptInDialogs() override
    {
        // The question is due once; after it has been shown, shouldShowOptInDialogs answers false.
        due = false;
        dialogDisplayed = true;
        log->push_back("question");
    }
    bool showConsentDialog() override { return false; }
};
struct Share : ShareService {
    Log* log;
    explicit Share(Log* l) : log(l) { log->push_back("make share"); }
    void shareStrImage(const std::string&, std::shared_ptr<rt::BitmapData>, const std::string&) override {}
};

// The lifecycle service on a bare application object with the app-wide store open and the
// start-up's factories recording what they make and what reaches it.
struct LifecycleServices : ::testing::Test {
    rt::VirtualClock clock;
    nltest::TempFolder dir;
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;
    std::unique_ptr<MainShori> shori;
    Log log;
    // Borrowed from the service that owns it, so it is valid only after init and until shori is
    // reset.
    OptIn* optIn = nullptr;

    void SetUp() override
    {
        rt::setClock(&clock);
        rt::Paths::setAppStorageDir(dir.path());
        stage = std::make_unique<rt::Stage>();
        // The stage owns the application object; main is a plain pointer that ends with the stage.
        main = &stage->addChild(std::make_unique<Main>());
        // The store is opened after the storage folder is set, so its files land in this test's
        // temporary folder.
        main->so = &MySqlLite::getLocal("nabelune");
        main->appStore = main->so;
        StartupServices& s = main->startupServices;
        s.registerAppForAdNetworkAttribution = [this] { log.push_back("register launch"); };
        s.tenjin = [this] { return std::make_unique<Attribution>(&log); };
        s.analytics = [this] { return std::make_unique<Analytics>(&log); };
        s.optIn = [this](std::function<void(const std::string&)> cb) {
            auto o = std::make_unique<OptIn>(&log, std::move(cb));
            // The address is taken before ownership moves to the caller, the last moment the
            // fixture can get it.
            optIn = o.get();
            return o;
        };
        s.share = [this] { return std::make_unique<Share>(&log); };
    }
    void TearDown() override
    {
        // The order matters: the service clears pointers inside Main when it goes, so it must go
        // while the stage still holds Main. The store is shut down after Main, which points to it,
        // and the global clock is released before this fixture's own clock is destroyed.
        shori.reset();
        stage.reset();
        MySqlLite::shutdown();
        rt::Application::instance().resetState();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::defaultProfile());
        OSInfo::resetCache();
        rt::Scheduler::instance().clearAll();
        rt::setClock(nullptr);
    }
    void init(const std::string& device)
    {
        rt::DeviceProfile::setCurrent(*rt::DeviceProfile::named(device));
        // The system information is cached, so it is dropped after the device changes and before
        // the service is built; otherwise the answer for the previous device could be used.
        OSInfo::resetCache();
        shori = std::make_unique<MainShori>();
        main->mainShori = shori.get();
        shori->init();
    }
};
} // namespace

TEST_F(LifecycleServices, InitMakesTheServicesInItsOrderAndHandsThemToTheApplication)
{
    main->so->data[OptInService::CONSENT_KEY] = SaveValue(1); // the player agreed on an earlier run
    init("android");
    // With consent already stored the launch is registered first, before any service is made.
    EXPECT_EQ(log, (Log{"register launch", "make tenjin", "make analytics", "make optIn", "make share"}));
    EXPECT_EQ(main->analytics, shori->analytics.get());
    EXPECT_EQ(main->share, shori->share.get());
    // The advertising id goes to the attribution first (then to the advert façade, absent here).
    log.clear();
    optIn->handOff("");
    EXPECT_EQ(log, (Log{"tenjin id ''"}));
    // The scene controller's question on leaving the title goes to the tracking service once.
    ASSERT_TRUE(main->onLeaveTitle);
    main->onLeaveTitle();
    // The second call adds nothing to the log, because the question is no longer due.
    main->onLeaveTitle();
    EXPECT_EQ(log, (Log{"tenjin id ''", "question"}));
    shori.reset();
    // After the service is gone Main must not keep pointers to destroyed services.
    EXPECT_EQ(main->analytics, nullptr);
    EXPECT_EQ(main->share, nullptr);
}

// Without the player's consent the launch's registration waits for it; it runs once, however often
// the consent service reports an agreement, and a launch that never gets one never runs it.
TEST_F(LifecycleServices, WithoutConsentTheLaunchIsRegisteredOnlyOnceThePlayerAgrees)
{
    // No consent is stored here, so the log lacks the registration while the four services are
    // still made in the usual order.
    init("ios");
    EXPECT_EQ(log, (Log{"make tenjin", "make analytics", "make optIn", "make share"}));
    EXPECT_FALSE(shori->measurementStarted());
    ASSERT_TRUE(optIn->onConsent);
    log.clear();
    optIn->onConsent();
    // A repeated agreement must not register the launch a second time.
    optIn->onConsent();
    EXPECT_EQ(log, (Log{"register launch"}));
    EXPECT_TRUE(shori->measurementStarted());
}

TEST_F(LifecycleServices, SuspendAndResumeReachAnalyticsAndAttribution)
{
    init("android");
    // Drops the entries made during init, so only the notices are compared. Analytics comes before
    // attribution both on suspending and on resuming.
    log.clear();
    shori->deactivate(false);
    shori->deactivate(false); // already suspended: nothing more
    shori->activate(false);
    EXPECT_EQ(log, (Log{"analytics deactivate", "tenjin deactivate", "analytics activate", "tenjin activate"}));
}

TEST_F(LifecycleServices, OnlyIosKeepsTheScreenAwakeAndOnlyWhileTheGameRuns)
{
    auto& app = rt::Application::instance();
    for (const char* device : {"android", "linux"}) {
        init(device);
        EXPECT_FALSE(app.keepScreenAwake()) << device;
        // Ends this device's service before the next device is set, so each start is judged alone.
        shori.reset();
    }
    init("ios");
    EXPECT_TRUE(app.keepScreenAwake());
    // Suspending releases the screen and resuming claims it again, so the device can sleep while
    // the game is in the background.
    shori->deactivate(false);
    EXPECT_FALSE(app.keepScreenAwake());
    shori->activate(false);
    EXPECT_TRUE(app.keepScreenAwake());
}

TEST(VisibleAreaOnWindows, IsTheStageItselfWhateverTheScreen)
{
    for (auto [w, h] : {std::pair{1536, 2048}, {1125, 2436}, {1920, 1080}}) {
        // The last argument selects the Windows rule. The area is then 640 by 1120 for each
        // screen, and the scale comes from the width alone: 1536 / 640 = 2.4.
        auto v = MainShori::computeVisibleArea(w, h, true);
        EXPECT_EQ(v.displayWidth, 640) << w << "x" << h;
        EXPECT_EQ(v.displayHeight, 1120) << w << "x" << h;
        EXPECT_DOUBLE_EQ(v.screenScale, double(w) / 640);
    }
    // What the screen's aspect gave is kept before the rule.
    EXPECT_EQ(MainShori::computeVisibleArea(1536, 2048, true).originalDisplayWidth, 840);
}
