/*
 * Runs the native advert binding as a chain of events. An advertising id creates the extension,
 * its initialise event prepares the four advert units, and from then on load results, retry timers
 * and ready tests keep both video kinds filled. A play request sets playingVideoAdType_, which
 * bars a second video until finishedVideoAd clears it, answers the façade and loads that kind
 * again. Banner and MRec calls pass through checkReady and do nothing before the SDK is up.
 */
#include "ads/AppLovinMax.h"

#include "ads/VideoAdResult.h"
#include "platform/DeviceProfile.h"
#include "shell/AppConfig.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/OSInfo.h"

#include <algorithm>

using jp::tarnwick::Max;
using jp::tarnwick::MaxAdViewPosition;
using jp::tarnwick::MaxEvent;

AppLovinMax::AppLovinMax(AdManagerHooks& adManager, bool enableDebugLog, bool sdkVerboseLogging)
    : BaseClass("AppLovinMax", enableDebugLog), adManager_(adManager), sdkVerboseLogging_(sdkVerboseLogging)
{
    interstitial_.adType = AdType::INTERSTITIAL_VIDEO;
    reward_.rewarded = true;
    reward_.adType = AdType::REWORDED_VIDEO;
    isSupportedPlatform = OSInfo::isIos() || OSInfo::isAndroid();
    // On other systems the retry timers stay null. initSDK refuses to run there, so extension_
    // stays empty and load returns at its usable test before it reads a timer.
    if (!isSupportedPlatform)
        return;
    for (VideoKind* k : {&interstitial_, &reward_}) {
        k->retryTimer = std::make_unique<rt::Timer>(2000, 1);
        k->retryTimer->addEventListener(rt::Event::TIMER, [this, k](rt::Event&) { retryDue(*k); }, *this);
    }
    startValues();
}

AppLovinMax::~AppLovinMax()
{
    // The pending time-out captures this, so it is dropped before the object goes.
    if (videoTimeout_)
        rt::Scheduler::instance().clear(videoTimeout_);
}

void AppLovinMax::startValues()
{
    const AppConfig& c = AppConfig::instance();
    const AppConfig::AdUnits& units = OSInfo::isIos() ? c.iosAdUnits : c.androidAdUnits;
    interstitial_.unit = units.interstitial;
    reward_.unit = units.rewarded;
    adUnitIdBN_ = units.banner;
    adUnitIdMR_ = units.mrec;
}

void AppLovinMax::setIDFA(const std::string& idfa)
{
    idfa_ = idfa;
    initSDK();
}

void AppLovinMax::initSDK()
{
    if (!isSupportedPlatform || !idfa_)
        return;
    // Each new id starts over: the flag falls first, so checkReady answers false until the new
    // extension reports its own start.
    isInitializedSDK_ = false;
    if (extension_) {
        extension_->dispose();
        extension_.reset();
    }
    try {
        auto ext = std::make_unique<Max>();
        for (const char* word : MaxEvent::ALL)
            ext->addEventListener(word, [this](const MaxEvent& e) { onEvent(e); });
        ext->initialize(sdkVerboseLogging_);
        // Ownership passes only after initialize has returned; if it throws, extension_ stays
        // empty and every checkReady fails.
        extension_ = std::move(ext);
    } catch (const std::exception&) {
        // The SDK stays unusable until another id arrives; nothing is reported.
        extension_.reset();
    }
}

bool AppLovinMax::checkReady(const std::string& adUnitId) const
{
    return extension_ && isInitializedSDK_ && !adUnitId.empty();
}

AppLovinMax::VideoKind* AppLovinMax::kindOfUnit(const std::string& unit)
{
    // An empty unit means the kind is not configured. Without this test an event carrying an empty
    // unit id would match it.
    if (!interstitial_.unit.empty() && unit == interstitial_.unit)
        return &interstitial_;
    if (!reward_.unit.empty() && unit == reward_.unit)
        return &reward_;
    return nullptr;
}

void AppLovinMax::onInitialized()
{
    // Set before the loads below, because load goes through checkReady and would return at once.
    isInitializedSDK_ = true;
    if (!interstitial_.unit.empty()) {
        extension_->initInterstitialAd(interstitial_.unit);
        load(interstitial_);
    }
    if (!reward_.unit.empty()) {
        extension_->initRewardedAd(reward_.unit);
        load(reward_);
    }
    if (!adUnitIdBN_.empty()) {
        // The banner and the MRec are created hidden, so they appear only when asked for. The
        // façade is called last, when both views exist and a remembered footer can be shown.
        extension_->createBanner(adUnitIdBN_, MaxAdViewPosition::BOTTOM_CENTER);
        extension_->hideBanner(adUnitIdBN_);
    }
    if (!adUnitIdMR_.empty()) {
        extension_->createMRec(adUnitIdMR_);
        extension_->hideMRec(adUnitIdMR_);
    }
    adManager_.sdkInitializedCallback();
}

void AppLovinMax::onEvent(const MaxEvent& e)
{
    if (e.type == MaxEvent::DID_INITIALIZE_SDK) {
        onInitialized();
        return;
    }
    // Taken before the unit lookup, since it only raises a flag; the result is decided later, when
    // the video hides or is ended.
    if (e.type == MaxEvent::DID_REWARD_USER) {
        isGiveReward_ = true;
        return;
    }
    VideoKind* k = kindOfUnit(e.adUnitID);
    // Load results of a unit that is neither a video nor the banner, such as the MRec, are
    // dropped.
    bool banner = !k && !adUnitIdBN_.empty() && e.adUnitID == adUnitIdBN_;
    if (e.type == MaxEvent::DID_LOAD || e.type == MaxEvent::DID_FAIL_TO_LOAD) {
        bool success = e.type == MaxEvent::DID_LOAD;
        if (k)
            loadOutcome(*k, success);
        else if (banner)
            isLoadedBanner_ = success;
        return;
    }
    if (!k)
        return;
    if (e.type == MaxEvent::DID_CLICK) {
        isGiveReward_ = k->rewarded;
        adManager_.tapVideoAdCallback();
        return;
    }
    // NOTE: an end only ends the video of its own kind: a late end of a video that was given up
    // must not end (and reward) another one.
    if (!playingVideoAdType_ || *playingVideoAdType_ != k->adType)
        return;
    if (e.type == MaxEvent::DID_HIDE) {
        // A hidden interstitial counts as finished in any case, a rewarded video only when
        // isGiveReward_ was raised during the show.
        finishedVideoAd(!k->rewarded || isGiveReward_ ? VideoAdResult::FINISHED : VideoAdResult::CANCELED);
    } else if (e.type == MaxEvent::DID_FAIL_TO_DISPLAY) {
        finishedVideoAd(VideoAdResult::FAILED);
    }
}

bool AppLovinMax::nativeLoaded(const VideoKind& k)
{
    if (!extension_)
        return false;
    return k.rewarded ? extension_->isReadyRewardedAd() : extension_->isReadyInterstitialAd();
}

void AppLovinMax::load(VideoKind& k)
{
    // A running retry timer also holds back loads asked for by isReady, so frequent ready tests
    // cannot cut the waiting time short.
    if (!usable(k) || nativeLoaded(k) || k.isLoading || k.retryTimer->running())
        return;
    if (playingVideoAdType_ && *playingVideoAdType_ == k.adType)
        return;
    k.isLoading = true;
    if (k.rewarded)
        extension_->loadRewardedAd();
    else
        extension_->loadInterstitialAd();
}

void AppLovinMax::loadOutcome(VideoKind& k, bool success)
{
    k.isLoading = false;
    if (success) {
        k.retryAttempt = 0;
        k.retryTimer->reset();
        return;
    }
    // A failure while chudanFlg is 1 neither counts as an attempt nor starts the timer; onActivate
    // picks the load up again.
    if (main && main->chudanFlg == 1) {
        k.isSuspendedLoad = true;
        return;
    }
    ++k.retryAttempt;
    k.retryTimer->reset();
    // The counter is raised first, so the first failure gives 1 << 1 = 2, or 2000 ms, and the
    // third 8000 ms. The fifth is capped at 1 << 4 and waits 16000 ms, like the fourth.
    k.retryTimer->setDelay(double(1 << std::min(4, k.retryAttempt)) * 1000);
    k.retryTimer->start();
}

void AppLovinMax::retryDue(VideoKind& k)
{
    // Reset first, because load returns early while the timer is running.
    k.retryTimer->reset();
    if (usable(k) && nativeLoaded(k))
        return;
    if (main && main->chudanFlg == 1) {
        k.isSuspendedLoad = true;
        return;
    }
    load(k);
}

void AppLovinMax::onActivate()
{
    BaseClass::onActivate();
    for (VideoKind* k : {&interstitial_, &reward_})
        if (k->isSuspendedLoad) {
            // Cleared before the load, so that a new failure during suspension can set it again.
            k->isSuspendedLoad = false;
            load(*k);
        }
}

bool AppLovinMax::isReady(VideoKind& k)
{
    if (!usable(k))
        return false;
    if (!nativeLoaded(k)) {
        // A negative answer also starts a load, so asking again later can succeed.
        load(k);
        return false;
    }
    return true;
}

bool AppLovinMax::isReadyInterstitial() { return isReady(interstitial_); }
bool AppLovinMax::isReadyRewardedAd() { return isReady(reward_); }
void AppLovinMax::playInterstitial() { play(interstitial_); }
void AppLovinMax::playRewardedAd() { play(reward_); }

void AppLovinMax::answer(const VideoKind& k, const std::string& result)
{
    if (k.rewarded)
        adManager_.finishedRewardedAdCallback(result);
    else
        adManager_.finishedInterstitialCallback(result);
}

void AppLovinMax::play(VideoKind& k)
{
    // A refused request is answered with FAILED inside this call, and the willPlay hooks are not
    // run, so the caller must be ready for a result before play returns.
    if (playingVideoAdType_ || !usable(k) || !nativeLoaded(k)) {
        answer(k, VideoAdResult::FAILED);
        return;
    }
    // Set before the hook runs, so a play request made from inside the hook is refused.
    playingVideoAdType_ = k.adType;
    if (k.rewarded)
        adManager_.willPlayRewardedAdCallback();
    else
        adManager_.willPlayInterstitialCallback();
    // Drops a reward flag left by an earlier video, which would otherwise count for this one.
    isGiveReward_ = false;
    _isPlayingVideoAd = true;
    // NOTE: the native half ends every show it accepts, but a lost end would leave the game
    // paused for good; after the time-out the video counts as ended.
    rt::Scheduler::instance().clear(videoTimeout_);
    videoTimeout_ = rt::Scheduler::instance().setTimeout(
        [this] {
            // This timer has fired, so its id is zeroed and finishedVideoAd does not try to clear
            // it.
            videoTimeout_ = 0;
            finishedVideoAd(VideoAdResult::TIMEOUT);
        },
        VIDEO_TIMEOUT_MS, *this);
    if (k.rewarded)
        extension_->showRewardedAd();
    else
        extension_->showInterstitialAd();
}

void AppLovinMax::endPlayingVideo()
{
    if (!playingVideoAdType_)
        return;
    bool rewarded = *playingVideoAdType_ == AdType::REWORDED_VIDEO;
    // Uses the same rule as a hide event. A hide event arriving later finds no playing type and is
    // ignored.
    finishedVideoAd(!rewarded || isGiveReward_ ? VideoAdResult::FINISHED : VideoAdResult::CANCELED);
}

void AppLovinMax::finishedVideoAd(const std::string& result)
{
    _isPlayingVideoAd = false;
    if (!playingVideoAdType_)
        return;
    if (videoTimeout_) {
        rt::Scheduler::instance().clear(videoTimeout_);
        videoTimeout_ = 0;
    }
    VideoKind& k = kind(*playingVideoAdType_ == AdType::REWORDED_VIDEO);
    // Cleared before the answer, so one play gives one result and the callback may already ask for
    // another video. The load below needs it too, since load refuses a kind that is still playing.
    playingVideoAdType_.reset();
    answer(k, result);
    load(k);
}

bool AppLovinMax::isReadyBanner() { return checkReady(adUnitIdBN_) && isLoadedBanner_; }

void AppLovinMax::showBanner()
{
    if (checkReady(adUnitIdBN_))
        extension_->showBanner(adUnitIdBN_);
}

void AppLovinMax::hideBanner()
{
    if (checkReady(adUnitIdBN_))
        extension_->hideBanner(adUnitIdBN_);
}

// Unlike the banner, the MRec has no load state here, so ready means only that the SDK is up and
// the unit is set.
bool AppLovinMax::isReadyMRec() { return checkReady(adUnitIdMR_); }

void AppLovinMax::hideMRec()
{
    if (checkReady(adUnitIdMR_))
        extension_->hideMRec(adUnitIdMR_);
}

void AppLovinMax::showMRec(double width, std::int32_t centerX, std::int32_t centerY)
{
    if (!checkReady(adUnitIdMR_))
        return;
    NativePlacement p = toNative(width, centerX, centerY);
    extension_->showMRec(adUnitIdMR_, p.width, p.x, p.y);
}

AppLovinMax::NativePlacement AppLovinMax::toNative(double width, std::int32_t centerX, std::int32_t centerY)
{
    const rt::DeviceProfile& d = rt::DeviceProfile::current();
    double screenW = d.screenWidth, screenH = d.screenHeight;
    Main* m = Main::getInstance();
    double displayWidth = m ? m->displayWidth : Main::stageWidth;
    double scale = MainShori::screenScale;
    // Width scales by screen over display width: 320 units of a 640 display on a 1080 pixel screen
    // give 540. A display width of zero or less gives 0 instead of a division by zero.
    NativePlacement p{displayWidth > 0 ? screenW * width / displayWidth : 0, centerX, centerY};
    // Every step keeps a whole number, the fraction cut toward zero.
    auto whole = [](double v) { return static_cast<std::int32_t>(v); };
    if (OSInfo::isIos()) {
        // Here the margin is added in stage units and then scaled: with an original width of 740
        // and a scale of 1.5, x 320 becomes 370 and then 555.
        p.x = whole(p.x + (MainShori::originalDisplayWidth - 640) / 2);
        p.y = whole(p.y + (MainShori::originalDisplayHeight - 1120) / 2);
        p.x = whole(p.x * scale);
        p.y = whole(p.y * scale);
    } else {
        // Here scaling comes first and the margin is in pixels: at scale 1.5 on a 1080 pixel
        // screen, x 320 becomes 480, then 480 + 60 = 540, the screen's centre.
        p.x = whole(p.x * scale);
        p.y = whole(p.y * scale);
        p.x = whole(p.x + (screenW - 640 * scale) / 2);
        p.y = whole(p.y + (screenH - 1120 * scale) / 2);
        // Moves the origin from the screen's corner to that of a STAGE_WIDTH by STAGE_HEIGHT box
        // centred on the screen.
        p.x = whole(p.x - (screenW - MainShori::STAGE_WIDTH) / 2);
        p.y = whole(p.y - (screenH - MainShori::STAGE_HEIGHT) / 2);
    }
    return p;
}
