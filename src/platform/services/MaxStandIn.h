#pragma once
#include "platform/Scheduler.h"
#include "platform/services/ExtensionContext.h"

#include <map>
#include <string>

namespace rt {

// Our own native half for the ad-mediation extension: it answers every TWKMax call, and its adverts
// are simulated on the platform clock (virtual or real): loads complete after a short delay, a shown
// advert ends after a few seconds. Nothing is fetched and nothing is shown on screen.
class MaxStandIn final : public ExtensionNative {
public:
    static constexpr const char* EXTENSION_ID = "jp.tarnwick.Max";

    // How the simulated adverts behave; process-wide so tests and the runner can steer them.
    struct FakeBehaviour {
        double initDelayMs = 100;
        double loadDelayMs = 500;
        double showDurationMs = 3000;
        bool failLoads = false;    // every load ends with "didFailToLoad"
        bool failDisplay = false;  // every accepted show ends with "didFailToDisplay"
        bool cancelVideo = false;  // videos are closed early, a rewarded one without its reward
        bool clickVideo = false;   // the player taps each video halfway
    };
    static FakeBehaviour& behaviour();
    static void resetBehaviour() { behaviour() = FakeBehaviour{}; }

    // A banner or MRec view as the calls left it.
    struct AdView {
        std::string position;
        bool loaded = false;
        bool visible = false;
        double width = 0;
        std::int32_t centerX = 0;
        std::int32_t centerY = 0;
    };

    MaxStandIn() { rewarded_.rewarded = true; }
    ExtensionValue call(const std::string& function, const ExtensionArgs& args) override;

    bool initialized() const { return initialized_; }
    bool muted() const { return muted_; }
    const std::map<std::string, AdView>& views() const { return views_; }
    // How many full-screen adverts (interstitial and rewarded) were shown to their end.
    int shownAdverts() const { return shownAdverts_; }

private:
    // The one interstitial or the one rewarded unit of the context.
    struct FullScreen {
        bool rewarded = false;
        std::string unit;
        bool loading = false;
        bool loaded = false;
        TimerId loadTimer = 0;
    };

    void initialize();
    void load(FullScreen& ad);
    bool show(FullScreen& ad);
    void endShow(FullScreen& ad, bool early);
    void createView(const std::string& unit, const std::string& position);
    void sendUnit(const char* code, const std::string& unit);
    void sendError(const char* code, const std::string& unit, int errorCode, const std::string& message);
    void after(double ms, std::function<void()> fn);

    bool initialized_ = false;
    bool initializing_ = false;
    bool muted_ = false;
    bool creativeDebugger_ = false;
    FullScreen interstitial_;
    FullScreen rewarded_;
    const FullScreen* showing_ = nullptr;
    std::map<std::string, AdView> views_;
    int shownAdverts_ = 0;
    int creative_ = 0;
};

} // namespace rt
