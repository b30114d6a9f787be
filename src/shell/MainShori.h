#pragma once
#include "platform/EventDispatcher.h"
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <string>

class AnalyticsService;
class AttributionService;
class Main;
class OptInService;
class ShareService;

// The lifecycle service: platform set-up and the visible area at start-up; suspend and resume of
// the whole application (scene, sound, adverts, through the application object's AppStore,
// SoundService and AdvertService), the reboot to the title after a long absence, and the resume
// interstitial. Pauses the program makes itself (video adverts, the share sheet)
// never reboot and never show an advert.
class MainShori : public rt::Object {
public:
    static constexpr int rebootMinutes = 15;

    MainShori();
    ~MainShori() override;
    static MainShori* instance();

    // Nothing that identifies the device or reports the install (the launch's attribution
    // registration, the advertising id, the attribution SDK) runs before the player has agreed to
    // the consent popup: on a launch without it they wait for the agreement, and a refusal keeps
    // them from ever running.
    void init();
    // The install measurement of this launch has started (at init, or when the player agreed).
    bool measurementStarted() const { return measurementStarted_; }
    // The advertising-id lookup has completed (the empty text after a failed one).
    void idfaCompletionCallback(const std::string& idfa);
    void deactivate(bool fromSystem = true);
    void activate(bool fromSystem = true);
    void exit();
    void reboot(Main& main);

    bool chudanSystemFlg = false;
    // The services init makes through the start-up's factories (each may be absent): attribution,
    // analytics, tracking permission and consent, and sharing (whose sheet pauses the game as one
    // of the program's own pauses).
    std::unique_ptr<AttributionService> tenjin;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<OptInService> optIn;
    std::unique_ptr<ShareService> share;

    // Screen metrics of the set-up, read by the placement of native views.
    static double STAGE_WIDTH;
    static double STAGE_HEIGHT;
    static double originalDisplayWidth;
    static double originalDisplayHeight;
    static double screenScale;

    // The visible area for a screen of w x h pixels, as the set-up computes it; on Windows it is the
    // stage itself.
    struct VisibleArea {
        int displayWidth;
        int displayHeight;
        double originalDisplayWidth;
        double originalDisplayHeight;
        double screenScale;
    };
    static VisibleArea computeVisibleArea(int screenW, int screenH, bool windows = false);

private:
    static bool consentGiven();
    static void flushStore();
    void makeServices();
    void startMeasurement();
    bool shouldReboot() const;
    void offerResumeInterstitial();
    Main* main_ = nullptr;
    rt::ListenerId onActivate_ = 0, onDeactivate_ = 0, onExiting_ = 0;
    rt::ListenerId silenceWatcher_ = 0;
    bool measurementStarted_ = false;
};
