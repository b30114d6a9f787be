/*
 * Runs the application's lifecycle: it measures the screen, makes the optional services and reacts
 * to activation, deactivation and exit. init must run after the application object has its
 * startupServices, and it registers the listeners that drive the rest. deactivate and activate
 * form a pair guarded by chudanFlg on Main: the first records the time, silences the game and
 * stops the frames, the second undoes this and then either reboots to the title or offers a resume
 * advert. chudanSystemFlg marks a suspension reported with fromSystem set, which leads to neither.
 */
#include "shell/MainShori.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Stage.h"
#include "shell/AdvertService.h"
#include "shell/AnalyticsService.h"
#include "shell/AppStore.h"
#include "shell/AttributionService.h"
#include "shell/BaseLoading.h"
#include "shell/IntConv.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/OSInfo.h"
#include "shell/OptInService.h"
#include "shell/ShareService.h"
#include "shell/SceneController.h"
#include "shell/SoundService.h"

#include <cmath>

// Starting values; init replaces them with the device's measurements.
double MainShori::STAGE_WIDTH = 640;
double MainShori::STAGE_HEIGHT = 1120;
double MainShori::originalDisplayWidth = 640;
double MainShori::originalDisplayHeight = 1120;
double MainShori::screenScale = 1;

namespace {
MainShori* g_instance = nullptr;

long long epochSeconds() { return static_cast<long long>(rt::clock().epochMs() / 1000); }
} // namespace

MainShori::MainShori() : main_(Main::getInstance())
{
    if (!g_instance)
        g_instance = this;
}

MainShori::~MainShori()
{
    if (Main* m = Main::getInstance()) {
        // Cleared only while Main still points at this object's own service, so a pointer set by
        // others is kept.
        if (share && m->share == share.get())
            m->share = nullptr;
        if (analytics && m->analytics == analytics.get())
            m->analytics = nullptr;
        if (optIn)
            m->onLeaveTitle = nullptr;
    }
    auto& app = rt::Application::instance();
    app.removeEventListener(onActivate_);
    app.removeEventListener(onDeactivate_);
    app.removeEventListener(onExiting_);
    if (g_instance == this)
        g_instance = nullptr;
}

MainShori* MainShori::instance() { return g_instance; }

// Only a stored value of exactly 1 is consent; a missing application object, store or entry counts
// as none.
bool MainShori::consentGiven()
{
    Main* m = Main::getInstance();
    return m && m->appStore && toInt32(m->appStore->number(OptInService::CONSENT_KEY, 0)) == 1;
}

void MainShori::flushStore()
{
    Main* m = Main::getInstance();
    if (m && m->appStore)
        m->appStore->flush();
}

// Fits the 640 x 1120 stage to the screen by widening or heightening the visible area. A 1536 x
// 2048 screen is squatter than the stage, so the width becomes 1120 * 1536 / 2048 = 840. A 1170 x
// 2532 screen is taller, so the height becomes 1385, later held at 1270. A size of zero or less
// keeps the stage size and scale 1.
MainShori::VisibleArea MainShori::computeVisibleArea(int screenW, int screenH, bool windows)
{
    VisibleArea v{Main::stageWidth, Main::stageHeight, 0, 0, 1};
    if (screenW > 0 && screenH > 0) {
        double screenAspect = double(screenH) / double(screenW);
        double stageAspect = 1120.0 / 640.0;
        if (screenAspect < stageAspect)
            v.displayWidth = static_cast<int>(1120.0 * screenW / screenH);
        else if (screenAspect > stageAspect)
            v.displayHeight = static_cast<int>(640.0 * screenH / screenW);
    }
    // Taken before the Windows override and the height limit, so these two keep the uncut size.
    v.originalDisplayWidth = v.displayWidth;
    v.originalDisplayHeight = v.displayHeight;
    if (windows) {
        v.displayWidth = Main::stageWidth;
        v.displayHeight = Main::stageHeight;
    }
    if (v.displayHeight > Main::displayHeightMax)
        v.displayHeight = Main::displayHeightMax;
    // The scale is screen pixels per stage unit along the shorter side: 1536 / 840 is about 1.83.
    if (screenW > 0 && screenH > 0)
        v.screenScale = v.displayWidth > v.displayHeight ? double(screenH) / v.displayHeight : double(screenW) / v.displayWidth;
    return v;
}

void MainShori::init()
{
    // Read again, as the application object may have been built after this one.
    main_ = Main::getInstance();
    // With the player's consent given on an earlier run the launch's measurement starts here, as
    // its registration reads and writes the app-wide store, open by now; else when they agree.
    if (main_ && consentGiven())
        startMeasurement();
    // Only iOS keeps the screen awake while the game runs.
    rt::Application::instance().setKeepScreenAwake(OSInfo::isIos());
    const auto& device = rt::DeviceProfile::current();
    STAGE_WIDTH = device.screenWidth;
    STAGE_HEIGHT = device.screenHeight;
    if (main_) {
        if (auto* s = rt::Stage::current())
            main_->fps = static_cast<int>(s->frameRate());
        VisibleArea v = computeVisibleArea(device.screenWidth, device.screenHeight, OSInfo::isWindows());
        main_->displayWidth = v.displayWidth;
        main_->displayHeight = v.displayHeight;
        originalDisplayWidth = v.originalDisplayWidth;
        originalDisplayHeight = v.originalDisplayHeight;
        screenScale = v.screenScale;
        // Centred on the stage, so a wider area starts at a negative x: a width of 840 gives -100.
        if (auto* s = rt::Stage::current())
            s->visibleArea = {(640.0 - v.displayWidth) / 2, (1120.0 - v.displayHeight) / 2, double(v.displayWidth),
                              double(v.displayHeight)};
        makeServices();
    }

    auto& app = rt::Application::instance();
    onActivate_ = app.addEventListener(rt::Event::ACTIVATE, [this](rt::Event&) { activate(false); }, *this);
    onDeactivate_ = app.addEventListener(rt::Event::DEACTIVATE, [this](rt::Event&) { deactivate(false); }, *this);
    onExiting_ = app.addEventListener(rt::Event::EXITING, [this](rt::Event&) { exit(); }, *this);
}

void MainShori::makeServices()
{
    // Each maker is optional; one that is not set leaves its service null, and the later calls
    // test for that.
    const StartupServices& f = main_->startupServices;
    if (f.tenjin)
        tenjin = f.tenjin();
    if (f.analytics)
        analytics = f.analytics();
    if (analytics)
        main_->analytics = analytics.get();
    // The callbacks below hold a weak reference, as they may be called after this object is gone.
    rt::WeakRef<MainShori> self(this);
    if (f.optIn)
        optIn = f.optIn([self](const std::string& idfa) {
            if (auto* s = self.get())
                s->idfaCompletionCallback(idfa);
        });
    if (optIn) {
        optIn->onConsent = [self] {
            MainShori* s = self.get();
            // A launch that already registered in init does not register again when consent is
            // reported.
            if (s && !s->measurementStarted_) {
                s->startMeasurement();
                // Written now: a launch that ends before the next flush would register again.
                flushStore();
            }
        };
        main_->onLeaveTitle = [self] {
            MainShori* s = self.get();
            if (s && s->optIn && s->optIn->shouldShowOptInDialogs())
                s->optIn->showOptInDialogs();
        };
    }
    if (f.share)
        share = f.share();
    if (share)
        main_->share = share.get();
}

void MainShori::startMeasurement()
{
    // Set even when no registration function was supplied, so a later consent does not try again.
    measurementStarted_ = true;
    if (main_ && main_->startupServices.registerAppForAdNetworkAttribution)
        main_->startupServices.registerAppForAdNetworkAttribution();
}

void MainShori::idfaCompletionCallback(const std::string& idfa)
{
    if (tenjin)
        tenjin->setIDFA(idfa);
    Main* m = Main::getInstance();
    if (m && m->adverts)
        m->adverts->setIDFA(idfa);
}

void MainShori::deactivate(bool fromSystem)
{
    // Set before the guard, so a system report that comes second still marks the suspension
    // already under way.
    if (fromSystem)
        chudanSystemFlg = true;
    Main* m = Main::getInstance();
    // Repeated calls stop here; otherwise the frame rate saved below would be overwritten with 0.
    if (!m || m->chudanFlg == 1)
        return;
    m->chudanFlg = 1;
    if (OSInfo::isIos())
        rt::Application::instance().setKeepScreenAwake(false);
    if (m->appStore) {
        // shouldReboot measures the absence from this time; flushed at once in case the process
        // ends while suspended.
        m->appStore->setNumber("lastAppData", double(epochSeconds()));
        m->appStore->flush();
    }
    if (m->myClickManager)
        m->myClickManager->moveTimerStopAll();
    if (m->sceneController)
        m->sceneController->_chudan();
    if (m->sound) {
        m->sound->chudanBGM();
        m->sound->chudanSEAll();
    }
    if (m->adverts)
        m->adverts->hideAllAds();
    if (analytics)
        analytics->onDeactivate();
    if (tenjin)
        tenjin->onDeactivate();
    m->deactivateCallback();
    if (m->sound)
        m->sound->stopAllOutput();
    // Silences the output again on each frame handled while suspended, in case something started a
    // sound meanwhile. One handler is enough, so it is added only when there is none.
    if (!silenceWatcher_)
        if (auto* s = rt::Stage::current())
            silenceWatcher_ = s->addFrameHandler(
                [this] {
                    Main* mm = Main::getInstance();
                    if (mm && mm->sound)
                        mm->sound->stopAllOutput();
                },
                *this);
    if (auto* s = rt::Stage::current()) {
        // Saved before it is set to 0, as activate restores the rate from here.
        m->fps = static_cast<int>(s->frameRate());
        s->setFrameRate(0);
    }
}

void MainShori::activate(bool fromSystem)
{
    Main* m = Main::getInstance();
    // An activation with no suspension before it, such as one at launch, only clears the system
    // mark.
    if (!m || m->chudanFlg == 0) {
        chudanSystemFlg = false;
        return;
    }
    m->chudanFlg = 0;
    if (OSInfo::isIos())
        rt::Application::instance().setKeepScreenAwake(true);
    if (auto* s = rt::Stage::current()) {
        if (silenceWatcher_)
            s->removeFrameHandler(silenceWatcher_);
        // Zero means no watcher, so the next deactivate adds one again.
        silenceWatcher_ = 0;
        s->setFrameRate(m->fps);
    }
    m->activateCallback();
    if (analytics)
        analytics->onActivate();
    if (tenjin)
        tenjin->onActivate();
    // The output is opened before the music and effects are resumed.
    if (m->sound) {
        m->sound->startAllOutput();
        m->sound->rePlayBGM();
        m->sound->rePlaySEAll();
    }
    if (m->adverts) {
        m->adverts->onActivate();
        m->adverts->unHideAllAds();
    }
    if (m->sceneController)
        m->sceneController->_active();
    // Decided after everything has resumed: reboot then stops the sounds, closes the adverts and
    // changes scene from a running state.
    if (shouldReboot()) {
        reboot(*m);
        return;
    }
    offerResumeInterstitial();
    // Cleared only now, as both decisions above read it. After an activation by the application
    // event the mark stays, and a further activate call clears it at the early return.
    if (fromSystem)
        chudanSystemFlg = false;
}

bool MainShori::shouldReboot() const
{
    if (chudanSystemFlg)
        return false;
    Main* m = Main::getInstance();
    if (!m || !m->appStore)
        return false;
    long long last = toInt32(m->appStore->number("lastAppData", 0));
    // Zero means that no suspension time was stored.
    if (last == 0)
        return false;
    // Reaching the limit exactly is enough: were rebootMinutes 30, an absence of 1800 seconds
    // would reboot and 1799 would not.
    return epochSeconds() - last >= rebootMinutes * 60;
}

void MainShori::reboot(Main& m)
{
    m.rebootCallback();
    chudanSystemFlg = false;
    if (m.adverts) {
        m.adverts->closeAllAdsAndJisha();
        m.adverts->reset();
    }
    if (m.sound) {
        m.sound->stopBGM();
        m.sound->stopSEAll();
    }
    // Last, so the title scene starts with the adverts reset and the old sounds stopped.
    if (m.sceneController && m.titleSceneClass)
        m.sceneController->toScene(*m.titleSceneClass);
}

void MainShori::offerResumeInterstitial()
{
    if (chudanSystemFlg)
        return;
    // Closing the tracking dialog can itself cause an activation; the mark is used up here, so
    // just one resume goes without an advert.
    if (optIn && optIn->dialogDisplayed) {
        optIn->dialogDisplayed = false;
        return;
    }
    Main* m = Main::getInstance();
    if (!m || !m->adverts)
        return;
    AdvertService& ads = *m->adverts;
    if (!ads.isReadyResumeInterstitial())
        return;
    // No advert is started over the loading screen.
    if (m->sceneController && m->sceneController->loading().isShown())
        return;
    ads.startResumeInterstitial();
}

void MainShori::exit()
{
    // The callback runs first, while the application is still up.
    if (Main* m = Main::getInstance())
        m->exitCallback();
    main_ = nullptr;
    rt::Application::instance().exit(0);
}
