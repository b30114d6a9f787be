#include "platform/services/MaxStandIn.h"

namespace rt {

namespace {
constexpr int errorNoFill = 204;
constexpr int errorNotReady = -23;
constexpr int errorNotInitialised = -1;

const ExtensionValue& arg(const ExtensionArgs& args, std::size_t i)
{
    static const ExtensionValue none;
    return i < args.size() ? args[i] : none;
}

// Level texts carry no commas inside a value.
std::string clean(std::string s)
{
    for (char& c : s)
        if (c == ',')
            c = ' ';
    return s;
}
} // namespace

MaxStandIn::FakeBehaviour& MaxStandIn::behaviour()
{
    static FakeBehaviour b;
    return b;
}

ExtensionValue MaxStandIn::call(const std::string& f, const ExtensionArgs& args)
{
    if (f == "TWKMaxInitializeSdk") {
        initialize();
        return {};
    }
    if (f == "TWKMaxIsInitializedSdk")
        return initialized_;
    if (f == "TWKMaxIsMuted")
        return muted_;
    if (f == "TWKMaxMute" || f == "TWKMaxUnmute") {
        muted_ = f == "TWKMaxMute";
        return {};
    }
    if (f == "TWKMaxShowMediationDebugger")
        return {};
    if (f == "TWKMaxEnableCreativeDebugger" || f == "TWKMaxDisableCreativeDebugger") {
        creativeDebugger_ = f == "TWKMaxEnableCreativeDebugger";
        return {};
    }
    if (f == "TWKMaxInitInterstitialAd" || f == "TWKMaxInitRewardedAd") {
        FullScreen& ad = f == "TWKMaxInitInterstitialAd" ? interstitial_ : rewarded_;
        Scheduler::instance().clear(ad.loadTimer);
        bool rewarded = ad.rewarded;
        ad = FullScreen{};
        ad.rewarded = rewarded;
        ad.unit = extensionText(arg(args, 0));
        return {};
    }
    if (f == "TWKMaxIsReadyInterstitialAd")
        return interstitial_.loaded;
    if (f == "TWKMaxIsReadyRewardedAd")
        return rewarded_.loaded;
    if (f == "TWKMaxLoadInterstitialAd") {
        load(interstitial_);
        return {};
    }
    if (f == "TWKMaxLoadRewardedAd") {
        load(rewarded_);
        return {};
    }
    if (f == "TWKMaxShowInterstitialAd")
        return show(interstitial_);
    if (f == "TWKMaxShowRewardedAd")
        return show(rewarded_);
    if (f == "TWKMaxCreateBanner") {
        createView(extensionText(arg(args, 0)), extensionText(arg(args, 1)));
        return {};
    }
    if (f == "TWKMaxCreateMRec") {
        createView(extensionText(arg(args, 0)), "");
        return {};
    }
    if (f == "TWKMaxShowBanner" || f == "TWKMaxHideBanner" || f == "TWKMaxShowMRec" || f == "TWKMaxHideMRec") {
        auto it = views_.find(extensionText(arg(args, 0)));
        if (it == views_.end())
            return {};
        it->second.visible = f == "TWKMaxShowBanner" || f == "TWKMaxShowMRec";
        if (f == "TWKMaxShowMRec") {
            it->second.width = extensionNumber(arg(args, 1));
            it->second.centerX = extensionInt(arg(args, 2));
            it->second.centerY = extensionInt(arg(args, 3));
        }
        return {};
    }
    if (f == "TWKMaxDestroyBanner" || f == "TWKMaxDestroyMRec") {
        views_.erase(extensionText(arg(args, 0)));
        return {};
    }
    return {};
}

void MaxStandIn::after(double ms, std::function<void()> fn)
{
    Scheduler::instance().setTimeout(std::move(fn), ms, *this);
}

void MaxStandIn::sendUnit(const char* code, const std::string& unit)
{
    sendStatus(code, "AdUnitID:" + clean(unit) + ",AdNetworkName:StandIn,Placement:,CreativeId:standin-"
                         + std::to_string(creative_));
}

void MaxStandIn::sendError(const char* code, const std::string& unit, int errorCode, const std::string& message)
{
    sendStatus(code, "AdUnitID:" + clean(unit) + ",ErrorCode:" + std::to_string(errorCode)
                         + ",ErrorMessage:" + clean(message));
}

void MaxStandIn::initialize()
{
    if (initializing_)
        return;
    initializing_ = true;
    after(behaviour().initDelayMs, [this] {
        initializing_ = false;
        initialized_ = true;
        sendStatus("didInitializeSdk", "");
    });
}

void MaxStandIn::load(FullScreen& ad)
{
    if (!initialized_) {
        sendError("didFailToLoad", ad.unit, errorNotInitialised, "the SDK is not initialised");
        return;
    }
    if (ad.loaded) {
        sendUnit("didLoad", ad.unit);
        return;
    }
    // A load while one is under way joins it: it ends with the running load's one answer.
    if (ad.loading)
        return;
    ad.loading = true;
    FullScreen* target = &ad;
    ad.loadTimer = Scheduler::instance().setTimeout(
        [this, target] {
            target->loading = false;
            target->loadTimer = 0;
            if (behaviour().failLoads) {
                sendError("didFailToLoad", target->unit, errorNoFill, "No Fill");
                return;
            }
            target->loaded = true;
            ++creative_;
            sendUnit("didLoad", target->unit);
        },
        behaviour().loadDelayMs, *this);
}

bool MaxStandIn::show(FullScreen& ad)
{
    // NOTE: a refused show still ends with "didFailToDisplay": the game pauses for every show it
    // asks for and waits for that end.
    if (!ad.loaded || showing_) {
        sendError("didFailToDisplay", ad.unit, errorNotReady, showing_ ? "another advert is showing" : "not ready");
        return false;
    }
    ad.loaded = false;
    showing_ = &ad;
    FullScreen* target = &ad;
    if (behaviour().failDisplay) {
        after(0, [this, target] {
            showing_ = nullptr;
            sendError("didFailToDisplay", target->unit, errorNotReady, "the advert could not be displayed");
        });
        return true;
    }
    sendUnit("didDisplay", ad.unit);
    if (ad.rewarded)
        sendUnit("didStartRewardedVideo", ad.unit);
    double duration = behaviour().showDurationMs;
    bool early = behaviour().cancelVideo;
    if (behaviour().clickVideo)
        after(duration / (early ? 6 : 2), [this, target] { sendUnit("didClick", target->unit); });
    after(early ? duration / 3 : duration, [this, target, early] { endShow(*target, early); });
    return true;
}

void MaxStandIn::endShow(FullScreen& ad, bool early)
{
    showing_ = nullptr;
    ++shownAdverts_;
    if (ad.rewarded && !early) {
        sendUnit("didRewardUser", ad.unit);
        sendUnit("didCompleteRewardedVideo", ad.unit);
    }
    sendUnit("didHide", ad.unit);
}

void MaxStandIn::createView(const std::string& unit, const std::string& position)
{
    if (unit.empty())
        return;
    views_[unit] = AdView{position};
    if (!initialized_) {
        sendError("didFailToLoad", unit, errorNotInitialised, "the SDK is not initialised");
        return;
    }
    after(behaviour().loadDelayMs, [this, unit] {
        auto it = views_.find(unit);
        if (it == views_.end())
            return;
        if (behaviour().failLoads) {
            sendError("didFailToLoad", unit, errorNoFill, "No Fill");
            return;
        }
        it->second.loaded = true;
        sendUnit("didLoad", unit);
    });
}

} // namespace rt
