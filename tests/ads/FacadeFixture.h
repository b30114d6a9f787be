#pragma once
#include "ads/AdManager.h"
#include "ads/ScriptedMax.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/MainThreadQueue.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"
#include "shell/AnalyticsService.h"
#include "shell/AppConfig.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/OSInfo.h"
#include "shell/OptInService.h"

#include <gtest/gtest.h>

namespace adstest {

// A player who agreed to the consent popup on an earlier run: the answer is in the app-wide store of
// the data folder before the game starts.
inline void storeConsentOfAnEarlierRun()
{
    SaveConfig::instance().appPrefix = AppConfig::instance().appPrefix;
    MySqlLite& app = MySqlLite::getLocal(AppConfig::instance().appPrefix);
    app.data[OptInService::CONSENT_KEY] = SaveValue(1);
    app.flush();
    MySqlLite::shutdown();
}

struct AnalyticsRecorder : AnalyticsService {
    std::vector<std::string> events;
    void sendEvent(const std::string& name) override { events.push_back(name); }
    void sendEventUnique(const std::string& name) override { events.push_back("unique " + name); }
};

// The advert façade on a bare application object (no start-up), with a stage on the virtual clock,
// the lifecycle service for its pauses and a scripted mediation extension. The device is a
// 640 x 1120 Android screen, so native pixels are stage units.
struct FacadeFixture : ::testing::Test {
    rt::VirtualClock clock;
    ScriptedMaxScope scope;
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;
    std::unique_ptr<MainShori> shori;
    std::unique_ptr<AdManager> ads;
    AnalyticsRecorder analytics;
    std::vector<std::string> results;
    const AppConfig::AdUnits& units = AppConfig::instance().androidAdUnits;

    void SetUp() override
    {
        rt::setClock(&clock);
        rt::Scheduler::instance().clearAll();
        rt::DeviceProfile d = *rt::DeviceProfile::named("android");
        d.screenWidth = 640;
        d.screenHeight = 1120;
        rt::DeviceProfile::setCurrent(d);
        OSInfo::resetCache();
        MainShori::screenScale = 1;
        MainShori::STAGE_WIDTH = 640;
        MainShori::STAGE_HEIGHT = 1120;
        stage = std::make_unique<rt::Stage>();
        main = &stage->addChild(std::make_unique<Main>());
        shori = std::make_unique<MainShori>();
        main->mainShori = shori.get();
        ads = std::make_unique<AdManager>();
        main->adManager = ads.get();
        main->adverts = ads.get();
        main->analytics = &analytics;
    }
    void TearDown() override
    {
        main->adManager = nullptr;
        main->adverts = nullptr;
        main->analytics = nullptr;
        ads.reset();
        main->mainShori = nullptr;
        shori.reset();
        stage.reset();
        rt::MainThreadQueue::instance().drain();
        rt::Scheduler::instance().clearAll();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::defaultProfile());
        OSInfo::resetCache();
        rt::setClock(nullptr);
    }
    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    }
    ScriptedMax& native() { return *scope.native; }
    // Consent given, the SDK started and initialised.
    void startSdk()
    {
        ads->setConsent(true);
        ads->setIDFA("");
        native().send("didInitializeSdk", "");
        frame();
        ASSERT_TRUE(ads->maxAd().isInitializedSDK());
    }
    void loaded(bool rewarded)
    {
        (rewarded ? native().rewardedLoaded : native().interstitialLoaded) = true;
        native().send("didLoad", rewarded ? units.rewarded : units.interstitial);
        frame();
    }
    void send(const std::string& code, bool rewarded)
    {
        native().send(code, rewarded ? units.rewarded : units.interstitial);
        frame();
    }
    AdManager::ResultCallback record(const std::string& who = "")
    {
        return [this, who](const std::string& r) { results.push_back(who.empty() ? r : who + ":" + r); };
    }
    // The last MRec placement asked of the native half: width, centre x, centre y.
    std::tuple<double, int, int> lastMRec() const
    {
        const ScriptedMax::Call* c = scope.native->last("TWKMaxShowMRec");
        if (!c)
            return {-1, -1, -1};
        return {std::get<double>(c->args[1]), std::get<std::int32_t>(c->args[2]), std::get<std::int32_t>(c->args[3])};
    }
};

} // namespace adstest
