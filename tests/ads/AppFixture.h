#pragma once
#include "ads/ConsentPop.h"
#include "ads/MyOptIn.h"
#include "ads/ScriptedMax.h"
#include "app/AppStartup.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "platform/services/ShareService.h"
#include "platform/services/TenjinStandIn.h"
#include "platform/services/TrackingService.h"
#include "platform/services/WebView.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/services/TempFolder.h"
#include "save/MySqlLite.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/OSInfo.h"
#include "shell/SceneController.h"
#include "support/EndTest.h"

#include <gtest/gtest.h>

namespace adstest {

// The whole game started as the binary starts it, on the virtual clock, in a fresh data folder, on
// a device of the test's choice, with a scripted mediation extension and the tracking, share and
// attribution stand-ins. `boot` may run again to start the app anew on the same data.
struct AppFixture : ::testing::Test {
    rt::VirtualClock clock;
    std::unique_ptr<nltest::TempFolder> dir;
    ScriptedMaxScope max;
    rt::TenjinStandIn* tenjin = nullptr;
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;

    void SetUp() override
    {
        rt::setClock(&clock);
        freshData();
        rt::Paths::setInstallDir(NL_BINARY_DIR);
        rt::Scheduler::instance().clearAll();
        rt::MainThreadQueue::instance().drain();
        rt::TrackingService::instance().setBehaviour({});
        rt::ShareService::instance().setBehaviour({});
        rt::ExtensionContext::installNative(rt::TenjinStandIn::EXTENSION_ID, [this] {
            auto n = std::make_unique<rt::TenjinStandIn>();
            tenjin = n.get();
            return n;
        });
        device("android");
    }
    void TearDown() override
    {
        shutdown();
        rt::Application::instance().resetState();
        rt::TrackingService::instance().setBehaviour({});
        rt::ShareService::instance().setBehaviour({});
        rt::ShareService::instance().removeAllEventListeners();
        rt::WebViewService::instance().setBehaviour({});
        rt::Scheduler::instance().clearAll();
        rt::MainThreadQueue::instance().drain();
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::defaultProfile());
        OSInfo::resetCache();
        rt::setClock(nullptr);
    }
    // A device of the table, optionally with another OS text ("iPhone OS 14.4").
    void device(const std::string& name, const std::string& os = "")
    {
        rt::DeviceProfile d = *rt::DeviceProfile::named(name);
        if (!os.empty())
            d.os = os;
        rt::DeviceProfile::setCurrent(d);
        OSInfo::resetCache();
    }
    void boot()
    {
        shutdown();
        rt::Application::instance().resetState();
        stage = std::make_unique<rt::Stage>();
        main = &stage->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main);
        AppStartup::start(*main);
        waitForScene(main->scenes.title);
    }
    void shutdown()
    {
        stage.reset();
        main = nullptr;
        // The natives ended with the app.
        tenjin = nullptr;
        max.native = nullptr;
        MySqlLite::shutdown();
    }
    // Ends the app and starts over with an empty data folder (a new install).
    void freshData()
    {
        shutdown();
        dir = std::make_unique<nltest::TempFolder>();
        rt::Paths::setAppStorageDir(dir->path());
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage->runFrame();
        }
    }
    void waitForScene(const SceneClass* cls, int limit = 600, std::source_location where = std::source_location::current())
    {
        for (int i = 0; i < limit; ++i) {
            SceneController* sc = main->sceneController;
            if (sc->currentClass() == cls && sc->isStarted() && !sc->switching())
                return;
            frames(1);
        }
        nltest::endTest(cls->name + " did not start in " + std::to_string(limit) + " frames", where);
    }
    // A press and a release on an object's centre, as the finger gives them.
    void tap(const rt::DisplayObject& o)
    {
        rt::Rectangle b = o.getBounds(stage.get());
        tapAt(b.x + b.width / 2, b.y + b.height / 2);
    }
    void tapAt(double x, double y)
    {
        stage->queuePointer(rt::Stage::PointerAction::Down, x, y);
        frames(1);
        stage->queuePointer(rt::Stage::PointerAction::Up, x, y);
        frames(1);
    }
    ConsentPop* consent() const { return rt::findChild<ConsentPop>(*main, ConsentPop::SYMBOL); }
    MyOptIn& optIn() const { return dynamic_cast<MyOptIn&>(*main->mainShori->optIn); }
    int stored(const std::string& key) const
    {
        auto it = main->so->data.find(key);
        return it == main->so->data.end() ? 0 : it->second.toInt();
    }
};

} // namespace adstest
