#pragma once
#include "platform/Scheduler.h"
#include "platform/services/ExtensionContext.h"
#include "platform/services/MaxStandInViews.h"

#include <map>
#include <string>
#include <vector>

namespace rt {

class OptionParser;

// Our own native half for the ad-mediation extension: it answers every TWKMax call, and its adverts
// are simulated on the platform clock (virtual or real): loads complete after a short delay, a shown
// video counts down a few seconds. Nothing is fetched; what a real SDK would draw over the game it
// draws on the native overlay: the banner strip, the rectangle where the game places it, and a
// full-screen video placeholder whose close button the player can tap.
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
        bool neverEnd = false;     // a shown video's end is never reported (its picture still goes)
    };
    static FakeBehaviour& behaviour();
    static void resetBehaviour() { behaviour() = FakeBehaviour{}; }
    // The behaviour by the name the runner's --ads option takes (fill, nofill, faildisplay, cancel,
    // neverend); false for an unknown name.
    static bool setMode(const std::string& mode);
    static void addOptions(OptionParser& parser);

    // A banner or MRec view as the calls left it.
    struct AdView {
        std::string position;
        bool loaded = false;
        bool visible = false;
        double width = 0;
        std::int32_t centerX = 0;
        std::int32_t centerY = 0;
    };

    MaxStandIn();
    ~MaxStandIn() override;
    ExtensionValue call(const std::string& function, const ExtensionArgs& args) override;

    bool initialized() const { return initialized_; }
    bool muted() const { return muted_; }
    const std::map<std::string, AdView>& views() const { return views_; }
    // How many full-screen adverts (interstitial and rewarded) were shown to their end.
    int shownAdverts() const { return shownAdverts_; }
    // The overlay pictures: of a banner or MRec unit, and of the video on screen (none when none).
    OverlayView* picture(const std::string& unit) const;
    MaxStandInViews::Video* videoPicture() const { return video_.get(); }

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
    void endShow(bool early);
    void createView(const std::string& unit, const std::string& position);
    void updatePicture(const std::string& unit);
    void updateCountdown();
    void sendUnit(const char* code, const std::string& unit);
    void sendError(const char* code, const std::string& unit, int errorCode, const std::string& message);
    void after(double ms, std::function<void()> fn);

    bool initialized_ = false;
    bool initializing_ = false;
    bool muted_ = false;
    bool creativeDebugger_ = false;
    FullScreen interstitial_;
    FullScreen rewarded_;
    FullScreen* showing_ = nullptr;
    std::map<std::string, AdView> views_;
    std::map<std::string, std::unique_ptr<OverlayView>> pictures_;
    std::unique_ptr<MaxStandInViews::Video> video_;
    double videoEndsAt_ = 0;
    // The timers of the video on screen, dropped when it closes.
    std::vector<TimerId> videoTimers_;
    int shownAdverts_ = 0;
    int creative_ = 0;
};

} // namespace rt
