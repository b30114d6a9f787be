/*
 * Plays out adverts without a network: call() routes each request by name, scheduler timers stand
 * for the waiting, and status messages report the results. A full-screen advert goes from load()
 * to show() to endShow(), and showing_ admits one at a time across both slots. Banners and
 * rectangles go through createView() and updatePicture(), which keep two maps, state and picture,
 * under the same unit key. Loads succeed only once the delayed initialisation has finished. The
 * process-wide behaviour is read again at the steps that use it, so a change can affect adverts
 * already under way.
 */
#include "platform/services/MaxStandIn.h"

#include "platform/Clock.h"
#include "platform/runner/OptionParser.h"

namespace rt {

namespace {
constexpr int errorNoFill = 204;
constexpr int errorNotReady = -23;
constexpr int errorNotInitialised = -1;

// Gives an empty value for an argument the caller left out, so call() can read by position without
// checking the count. The fallback is static because a reference to it is returned.
const ExtensionValue& arg(const ExtensionArgs& args, std::size_t i)
{
    static const ExtensionValue none;
    return i < args.size() ? args[i] : none;
}

// Level texts carry no commas inside a value.
std::string clean(std::string s)
{
    // Status texts are lists of "key:value" pairs parted by commas, so a comma inside a value
    // would read as the start of another pair: "a,b" goes out as "a b".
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

bool MaxStandIn::setMode(const std::string& mode)
{
    // Starts from the defaults, so modes replace one another instead of adding up, and delays or
    // clickVideo set earlier are reset too. An unknown name returns before the assignment and
    // leaves the current behaviour as it was.
    FakeBehaviour b;
    if (mode == "nofill")
        b.failLoads = true;
    else if (mode == "faildisplay")
        b.failDisplay = true;
    else if (mode == "cancel")
        b.cancelVideo = true;
    else if (mode == "neverend")
        b.neverEnd = true;
    else if (mode != "fill")
        return false;
    behaviour() = b;
    return true;
}

void MaxStandIn::addOptions(OptionParser& parser)
{
    parser.addValue("--ads", "MODE",
                    "how the stand-in adverts behave: fill (default), nofill, faildisplay, cancel or neverend",
                    [](const std::string& v) -> std::string {
                        // The result is the error text: empty when the mode was accepted.
                        if (!setMode(v))
                            return "unknown advert mode '" + v + "' (fill, nofill, faildisplay, cancel, neverend)";
                        return "";
                    });
}

MaxStandIn::MaxStandIn() { rewarded_.rewarded = true; }

MaxStandIn::~MaxStandIn()
{
    for (TimerId t : videoTimers_)
        Scheduler::instance().clear(t);
}

// The map keeps ownership: the pointer is good until the unit is destroyed or created again. Null
// for a unit without a picture.
OverlayView* MaxStandIn::picture(const std::string& unit) const
{
    auto it = pictures_.find(unit);
    return it == pictures_.end() ? nullptr : it->second.get();
}

// Compares the name with one group after another; paired calls share a branch and the name picks
// the side. A name that matches nothing gets an empty value, the same answer as a call with no
// result.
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
        // The pending timer points at this slot, not at the unit, so left running it would mark
        // the new unit as loaded.
        Scheduler::instance().clear(ad.loadTimer);
        // The reset would wipe the flag that tells the rewarded slot from the interstitial one,
        // and with it the reward statuses, so it is carried over.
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
    // An unknown unit is ignored. Only showing a rectangle brings a new width and centre; hiding
    // keeps the last ones.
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
        updatePicture(it->first);
        return {};
    }
    // A load still waiting for this unit finds no view when its timer fires and ends without a
    // status.
    if (f == "TWKMaxDestroyBanner" || f == "TWKMaxDestroyMRec") {
        views_.erase(extensionText(arg(args, 0)));
        pictures_.erase(extensionText(arg(args, 0)));
        return {};
    }
    return {};
}

// The timer's id is not kept, so work started here cannot be cancelled singly. Full-screen loads
// and video timers call the scheduler directly because they must be.
void MaxStandIn::after(double ms, std::function<void()> fn)
{
    Scheduler::instance().setTimeout(std::move(fn), ms, *this);
}

// For unit "u1" after three filled full-screen loads the text is
// "AdUnitID:u1,AdNetworkName:StandIn,Placement:,CreativeId:standin-3".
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
    // Calls made during the delay share its one answer. A call after it has ended runs the delay
    // again and reports again, while initialized_ stays true.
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
    // An advert still unused is reported at once, with no delay and no new creative number.
    if (ad.loaded) {
        sendUnit("didLoad", ad.unit);
        return;
    }
    // A load while one is under way joins it: it ends with the running load's one answer.
    if (ad.loading)
        return;
    ad.loading = true;
    // Points at one of the two member slots, which live as long as this object, so the callback
    // may keep the address.
    FullScreen* target = &ad;
    ad.loadTimer = Scheduler::instance().setTimeout(
        [this, target] {
            target->loading = false;
            target->loadTimer = 0;
            // Read when the timer fires, not when the load was asked for. On failure loading is
            // already false, so the game can simply load again.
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
    // One load serves one show, and the advert is used up even if its display then fails. A show
    // refused above leaves a loaded advert ready for later.
    ad.loaded = false;
    showing_ = &ad;
    FullScreen* target = &ad;
    if (behaviour().failDisplay) {
        // The failure goes through the scheduler, so the caller gets its true first. Until then
        // showing_ stays set and other shows are refused.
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
    // With the default 3000 ms a cancelled video closes after 1000 ms. The simulated tap comes
    // halfway through what is played: at 500 ms when cancelled, otherwise at 1500 ms.
    double length = early ? duration / 3 : duration;
    // The countdown is worked out from this end time, so late or missed ticks do not make it
    // drift.
    videoEndsAt_ = clock().monotonicMs() + length;
    // The close button ends the show as early, so a rewarded video closed by hand brings no
    // reward.
    video_ = std::make_unique<MaxStandInViews::Video>(ad.rewarded, [this] { endShow(true); });
    // Fills the label now; otherwise it would stay blank until the first 100 ms tick.
    updateCountdown();
    auto& sch = Scheduler::instance();
    if (behaviour().clickVideo)
        videoTimers_.push_back(
            sch.setTimeout([this, target] { sendUnit("didClick", target->unit); }, duration / (early ? 6 : 2), *this));
    videoTimers_.push_back(sch.setTimeout([this, early] { endShow(early); }, length, *this));
    videoTimers_.push_back(sch.setInterval([this] { updateCountdown(); }, 100, *this));
    return true;
}

void MaxStandIn::updateCountdown()
{
    if (video_)
        video_->setRemaining(videoEndsAt_ - clock().monotonicMs());
}

// Reached from the length timer and from the close button, whichever comes first; the later one
// finds showing_ null and does nothing.
void MaxStandIn::endShow(bool early)
{
    FullScreen* ad = showing_;
    if (!ad)
        return;
    // The state is cleared before the statuses go out, so a show asked for in answer to "didHide"
    // is not refused as overlapping.
    showing_ = nullptr;
    for (TimerId t : videoTimers_)
        Scheduler::instance().clear(t);
    videoTimers_.clear();
    video_.reset();
    // A video whose end never comes: its picture goes, but nobody is told.
    if (behaviour().neverEnd)
        return;
    // Videos closed early count too; failed displays and unreported ends do not.
    ++shownAdverts_;
    // The reward is reported before the completion, and "didHide" comes last for both kinds of
    // advert.
    if (ad->rewarded && !early) {
        sendUnit("didRewardUser", ad->unit);
        sendUnit("didCompleteRewardedVideo", ad->unit);
    }
    sendUnit("didHide", ad->unit);
}

void MaxStandIn::updatePicture(const std::string& unit)
{
    auto view = views_.find(unit);
    auto pic = pictures_.find(unit);
    if (view == views_.end() || pic == pictures_.end())
        return;
    const AdView& v = view->second;
    OverlayView& p = *pic->second;
    // An empty position marks a rectangle, which is laid out from the numbers of its last show; a
    // banner keeps the frame it was created with.
    if (v.position.empty() && v.visible)
        MaxStandInViews::placeMRec(p, v.width, v.centerX, v.centerY);
    // Show and load may come in either order: both call this method, and the picture appears once
    // both have happened.
    p.visible = v.visible && v.loaded;
}

void MaxStandIn::createView(const std::string& unit, const std::string& position)
{
    if (unit.empty())
        return;
    // Creating a unit again replaces its state and its picture, so it starts unloaded and hidden.
    views_[unit] = AdView{position};
    auto pic = position.empty() ? MaxStandInViews::mrec() : MaxStandInViews::banner(position);
    pic->onPointer = [this, unit](Stage::PointerAction a, Point) {
        if (a == Stage::PointerAction::Up)
            sendUnit("didClick", unit);
    };
    pictures_[unit] = std::move(pic);
    if (!initialized_) {
        // The view stays registered but unloaded, so showing it displays nothing; a later
        // initialisation does not load it.
        sendError("didFailToLoad", unit, errorNotInitialised, "the SDK is not initialised");
        return;
    }
    after(behaviour().loadDelayMs, [this, unit] {
        // Looked up again by name, because the unit may have been destroyed during the delay.
        auto it = views_.find(unit);
        if (it == views_.end())
            return;
        if (behaviour().failLoads) {
            sendError("didFailToLoad", unit, errorNoFill, "No Fill");
            return;
        }
        it->second.loaded = true;
        updatePicture(unit);
        sendUnit("didLoad", unit);
    });
}

} // namespace rt
