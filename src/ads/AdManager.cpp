/*
 * Decides which advert is on screen and passes requests to the mediation wrapper maxAd_, the
 * InterAdMC popup or the two own-advert screens. Requests to show mediated ads go through
 * mediationAllowed, so without consent they do nothing or report FAILED. A video request stores
 * its event name and callback, the wrapper reports back through the finished callbacks, and
 * finishVideo lifts the pause and delivers the result. The page and the popup share one rectangle
 * advert through page_ and inter_. inRequest_ is above zero while a request is being made, which
 * makes deliver queue results instead of calling back at once.
 */
#include "ads/AdManager.h"

#include "ads/InterAdMC.h"
#include "ads/VideoAdResult.h"
#include "platform/Clock.h"
#include "platform/DisplayObject.h"
#include "platform/MainThreadQueue.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/SysUtil.h"

namespace {
long long epochSeconds() { return static_cast<long long>(rt::clock().epochMs() / 1000); }
} // namespace

// Both timers start at construction, so the "seconds since" getters count from then until a first
// advert resets them.
AdManager::AdManager(bool enableDebugLog)
    : BaseClass("AdManager", enableDebugLog), maxAd_(std::make_unique<AppLovinMax>(*this)), lastCMTime_(epochSeconds()),
      lastRewardedVideoAdTime_(rt::clock().epochMs())
{
}

AdManager::~AdManager() = default;

void AdManager::useJishaZengamen(double haikeiAlpha)
{
    isUseJishaZengamen_ = true;
    jishaZengamenHaikeiAlpha_ = haikeiAlpha;
}

void AdManager::useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeButton,
                             std::shared_ptr<rt::BitmapData> title)
{
    isUseJishaWall_ = true;
    jishaWallHaikei_ = std::move(haikei);
    jishaWallCloseButton_ = std::move(closeButton);
    jishaWallTitle_ = std::move(title);
}

// The hooks are replaced on each call, but the popup is created only once main is set and while
// none exists. It is held by a weak reference, so its users here test for null before touching it.
void AdManager::useInterAdMC(InterAdHook start, InterAdHook end)
{
    interAdStartCallback_ = std::move(start);
    interAdEndCallback_ = std::move(end);
    if (main && !interAdMC_)
        interAdMC_ = rt::WeakRef<BaseInterAdMC>(InterAdMC::create(*main, *this));
}

BaseInterAdMC* AdManager::interAdMC() const { return interAdMC_.get(); }

void AdManager::setIDFA(const std::string& idfa)
{
    if (idfa_ && *idfa_ == idfa)
        return;
    idfa_ = idfa;
    // Called for its side effect: if consent is already there, the new id is handed to the SDK
    // now.
    mediationAllowed();
}

void AdManager::setConsent(bool accepted)
{
    consent_ = accepted;
    mediationAllowed();
}

// An answer given through setConsent wins over the saved one; with neither, the default 0 means no
// consent.
bool AdManager::isConsentGiven() const
{
    if (consent_)
        return *consent_;
    return getFromDB("consentAccepted", SaveValue(0)).toInt() == 1;
}

bool AdManager::mediationAllowed()
{
    if (!isConsentGiven())
        return false;
    // The id reaches the SDK once consent is there, and again only when it changes.
    if (idfa_ && handedIdfa_ != *idfa_) {
        handedIdfa_ = *idfa_;
        maxAd_->setIDFA(*idfa_);
    }
    return true;
}

void AdManager::hideAllAds() { maxAd_->hideMRec(); }

void AdManager::unHideAllAds()
{
    // The popup's rectangle takes precedence: while it is open, neither the footer nor the page's
    // rectangle is brought back.
    if (inter_.shown) {
        showMRecAt(inter_);
        return;
    }
    if (_isShownFooter && mediationAllowed())
        maxAd_->showBanner();
    if (page_.shown)
        showMRecAt(page_);
}

void AdManager::onActivate()
{
    BaseClass::onActivate();
    maxAd_->onActivate();
}

void AdManager::closeAllAdsAndJisha()
{
    _stop_jishaZengamen();
    _stop_jishaWall();
    if (auto* mc = interAdMC(); mc && mc->isShown())
        mc->close();
    closeRectan();
}

void AdManager::reset()
{
    zengamenCnt = 0;
    resetRectanAdCondition();
}

void AdManager::sdkInitializedCallback()
{
    if (_isShownFooter && mediationAllowed())
        maxAd_->showBanner();
}

void AdManager::showFooter()
{
    // Recorded even when consent is missing, so that sdkInitializedCallback or unHideAllAds can
    // show the banner later.
    _isShownFooter = true;
    if (mediationAllowed())
        maxAd_->showBanner();
}

// Without a target the slot keeps its last place. For example, an unscaled 300 x 250 target drawn
// around its centre at (320, 500) has bounds starting at (-150, -125); its corner lands on (170,
// 375), and adding half the size gives (320, 500) again.
void AdManager::aim(Slot& slot, const rt::DisplayObject* target)
{
    if (!target)
        return;
    // The top-left of what the target draws, wherever its own origin sits: the popups' advert
    // placeholders are drawn around their centre, the interstitial's from its corner.
    rt::Rectangle own = target->getBounds(target);
    rt::Point origin = target->localToGlobal({own.x, own.y});
    double w = target->width(), h = target->height();
    slot.center = {origin.x + w / 2, origin.y + h / 2};
    slot.width = w;
}

void AdManager::showMRecAt(const Slot& slot)
{
    if (mediationAllowed())
        maxAd_->showMRec(slot.width, static_cast<std::int32_t>(slot.center.x), static_cast<std::int32_t>(slot.center.y));
}

void AdManager::showSlot(Slot& slot, const rt::DisplayObject* target)
{
    aim(slot, target);
    slot.shown = true;
    showMRecAt(slot);
}

// There is a single rectangle view, so closing one slot moves it back to the other if that is
// still shown, and hides it only when neither is.
void AdManager::closeSlot(Slot& slot, const Slot& other)
{
    slot.shown = false;
    if (other.shown)
        showMRecAt(other);
    else
        maxAd_->hideMRec();
}

void AdManager::showRectan(const rt::DisplayObject* targetObj) { showSlot(page_, targetObj); }
void AdManager::closeRectan() { closeSlot(page_, inter_); }
void AdManager::showInterAdRectan(const rt::DisplayObject* targetObj) { showSlot(inter_, targetObj); }
void AdManager::closeInterAdRectan() { closeSlot(inter_, page_); }

bool AdManager::_start_interAdMC(const std::string& interAdType)
{
    BaseInterAdMC* mc = interAdMC();
    if (!mc)
        return false;
    // The counter is raised so that a result reported while the running video is being ended is
    // queued, and its callback does not run in the middle of this start.
    ++inRequest_;
    endVideoFirst();
    --inRequest_;
    mc->show(interAdType);
    return true;
}

bool AdManager::_is_disp_interAdMC() const
{
    BaseInterAdMC* mc = interAdMC();
    return mc && mc->isShown();
}

void AdManager::interAdKeepTop()
{
    if (auto* mc = interAdMC())
        mc->keepTop();
}

void AdManager::setHouchiOn(bool on, double sec)
{
    houchiOn_ = on;
    if (auto* mc = interAdMC())
        mc->setHouchi(on, sec);
}

void AdManager::setChudanFukkiOn(bool on)
{
    chudanFukkiOn_ = on;
    if (auto* mc = interAdMC())
        mc->setChudanFukki(on);
}

bool AdManager::getChudanFukkiOn() const
{
    BaseInterAdMC* mc = interAdMC();
    return mc ? mc->isEnabledChudanFukki() : chudanFukkiOn_;
}

bool AdManager::isReadyInterAdRectan() { return mediationAllowed() && maxAd_->isReadyMRec(); }

// interAdType_ doubles as the mark that an interstitial has begun; callInterAdEndCallback does
// nothing unless it is set.
void AdManager::callInterAdStartCallback(bool isVideoAd, const std::string& interAdType)
{
    interAdIsVideo_ = isVideoAd;
    interAdType_ = interAdType;
    if (interAdStartCallback_)
        interAdStartCallback_(isVideoAd, interAdType);
}

void AdManager::callInterAdEndCallback()
{
    if (!interAdType_)
        return;
    // The type is copied and cleared before the hook runs, so a nested end call is ignored and a
    // start made inside the hook is not wiped out afterwards.
    std::string type = *interAdType_;
    interAdType_.reset();
    if (interAdEndCallback_)
        interAdEndCallback_(interAdIsVideo_, type);
}

void AdManager::resetRectanAdCondition()
{
    sceneChangeCount_ = 0;
    if (auto* mc = interAdMC())
        mc->resetHouchiTime();
}

bool AdManager::isReadyInterstitial() { return mediationAllowed() && maxAd_->isReadyInterstitial(); }

bool AdManager::isPlayingInterstitial() const { return maxAd_->isPlayingVideoAd(); }

void AdManager::endVideoFirst()
{
    if (maxAd_->isPlayingVideoAd())
        maxAd_->endPlayingVideo();
}

void AdManager::playInterstitial(const std::string& eventName, ResultCallback cb, const std::string& interAdType)
{
    ++inRequest_;
    // Must come before the name and callback are overwritten; otherwise a result of the old video
    // would be reported under the new name and to the new callback.
    endVideoFirst();
    eventName_ = eventName;
    videoFinishedCallback_ = std::move(cb);
    callInterAdStartCallback(true, interAdType);
    if (mediationAllowed())
        maxAd_->playInterstitial();
    else
        finishedInterstitialCallback(VideoAdResult::FAILED);
    --inRequest_;
}

void AdManager::resetInterAdCondition()
{
    sceneChangeCount_ = 0;
    lastCMTime_ = epochSeconds();
}

bool AdManager::isReadyRewardedAd() { return mediationAllowed() && maxAd_->isReadyRewardedAd(); }

void AdManager::playRewardedAd(const std::string& eventName, ResultCallback cb)
{
    ++inRequest_;
    endVideoFirst();
    eventName_ = eventName;
    videoFinishedCallback_ = std::move(cb);
    if (mediationAllowed())
        maxAd_->playRewardedAd();
    else
        finishedRewardedAdCallback(VideoAdResult::FAILED);
    --inRequest_;
}

void AdManager::willPlayInterstitialCallback() { willPlayRewardedAdCallback(); }

// Clears the own adverts and the popup out of the way, then pauses the game. The flag is set
// before deactivate and tells finishVideo that this pause is its own to lift.
void AdManager::willPlayRewardedAdCallback()
{
    _stop_jishaZengamen();
    _stop_jishaWall();
    if (auto* mc = interAdMC(); mc && mc->isShown())
        mc->close();
    pausedForVideo_ = true;
    if (MainShori* lifecycle = MainShori::instance())
        lifecycle->deactivate();
}

void AdManager::finishedInterstitialCallback(const std::string& result) { finishVideo(false, result); }

void AdManager::finishedRewardedAdCallback(const std::string& result) { finishVideo(true, result); }

void AdManager::finishVideo(bool rewarded, const std::string& result)
{
    // The time is reset by any rewarded result, FAILED included, not just by a video watched to
    // the end.
    if (rewarded)
        lastRewardedVideoAdTime_ = rt::clock().epochMs();
    // NOTE: only a pause the video made is lifted: a refused request must not wake a game the
    // player has left.
    if (pausedForVideo_) {
        pausedForVideo_ = false;
        if (MainShori* lifecycle = MainShori::instance())
            lifecycle->activate();
    }
    if (result == VideoAdResult::FINISHED && eventName_)
        SysUtil::sendEvent((rewarded ? "RV-" : "IS-") + *eventName_);
    eventName_.reset();
    // The stored callback is emptied before delivery, so that the callback may itself request
    // another video without its new callback being cleared here. The explicit nullptr is needed
    // because a moved-from callback need not be empty.
    ResultCallback cb = std::move(videoFinishedCallback_);
    videoFinishedCallback_ = nullptr;
    deliver(std::move(cb), result);
}

// With consent refused, playInterstitial reports FAILED while inRequest_ is still 1, so the result
// is posted and the caller gets control back before its callback runs. Outside a request the
// callback runs directly.
void AdManager::deliver(ResultCallback cb, const std::string& result)
{
    if (!cb)
        return;
    if (inRequest_ == 0) {
        cb(result);
        return;
    }
    rt::MainThreadQueue::instance().post([cb = std::move(cb), result] { cb(result); }, *this);
}

int AdManager::getLastInterSec() const { return static_cast<int>(epochSeconds() - lastCMTime_); }

int AdManager::getLastRewardVideoSec() const
{
    // Whole seconds, cut toward zero: 1999 ms gives 1.
    return static_cast<int>((rt::clock().epochMs() - lastRewardedVideoAdTime_) / 1000);
}

void AdManager::stopJisha(std::unique_ptr<JishaScreen>& screen)
{
    if (!screen)
        return;
    // The member is emptied before stop, so code that stop calls back into already finds no
    // screen. The screen is destroyed when s goes out of scope, and the next start has to build
    // one through the factory.
    auto s = std::move(screen);
    if (s->isStarted())
        s->stop();
}

void AdManager::_start_jishaZengamen()
{
    if (!isUseJishaZengamen_)
        return;
    if (!jishaZengamen_ && jishaZengamenFactory_)
        jishaZengamen_ = jishaZengamenFactory_();
    if (!jishaZengamen_)
        return;
    if (auto* mc = interAdMC(); mc && mc->isShown())
        mc->close();
    _stop_jishaWall();
    // Hidden after the closes, because closeSlot can put the other slot's rectangle back up.
    hideAllAds();
    ++zengamenCnt;
    jishaZengamen_->_start();
}

void AdManager::_stop_jishaZengamen() { stopJisha(jishaZengamen_); }

bool AdManager::_is_disp_jishaZengamen() const { return jishaZengamen_ && jishaZengamen_->isStarted(); }

void AdManager::_start_jishaWall()
{
    if (!isUseJishaWall_)
        return;
    if (!jishaWall_ && jishaWallFactory_)
        jishaWall_ = jishaWallFactory_();
    if (!jishaWall_)
        return;
    if (auto* mc = interAdMC(); mc && mc->isShown())
        mc->close();
    _stop_jishaZengamen();
    hideAllAds();
    jishaWall_->_start();
}

void AdManager::_stop_jishaWall() { stopJisha(jishaWall_); }

bool AdManager::_is_disp_jishaWall() const { return jishaWall_ && jishaWall_->isStarted(); }

bool AdManager::isReadySceneChangeInterstitial()
{
    if (_is_disp_interAdMC())
        return false;
    if (isReadyInterstitial())
        return true;
    return isReadyInterAdRectan();
}

bool AdManager::isShowingInterstitial() const { return _is_disp_interAdMC() || isPlayingInterstitial(); }

void AdManager::keepInterstitialOnTop()
{
    if (_is_disp_interAdMC())
        interAdKeepTop();
}

// A video is preferred and the rectangle popup is the fallback. True means only that an advert was
// requested; a video may still fail, which sceneChangeInterstitialFinished handles.
bool AdManager::startSceneChangeInterstitial()
{
    if (isReadyInterstitial()) {
        // The result can arrive later through the queue, so the callback holds a weak reference
        // and does nothing if the manager is gone.
        rt::WeakRef<AdManager> self(this);
        playInterstitial(
            InterAdType::SCENE_CHANGE,
            [self](const std::string& r) {
                if (auto* a = self.get())
                    a->sceneChangeInterstitialFinished(r);
            },
            InterAdType::SCENE_CHANGE);
        return true;
    }
    if (isReadyInterAdRectan())
        return _start_interAdMC(InterAdType::SCENE_CHANGE);
    return false;
}

void AdManager::sceneChangeInterstitialFinished(const std::string& result)
{
    // After a failed or timed-out video the popup takes its place if a rectangle is ready. If not,
    // the end hook must run here, since playInterstitial has already run the start hook. Neither
    // path resets the interval timer.
    if (result == VideoAdResult::FAILED || result == VideoAdResult::TIMEOUT) {
        if (isReadyInterAdRectan())
            _start_interAdMC(InterAdType::SCENE_CHANGE);
        else
            callInterAdEndCallback();
        return;
    }
    callInterAdEndCallback();
    resetInterAdCondition();
}

bool AdManager::isReadyResumeInterstitial()
{
    return getChudanFukkiOn() && isReadyInterAdRectan() && !_is_disp_jishaZengamen();
}

void AdManager::startResumeInterstitial() { _start_interAdMC(InterAdType::CHUDAN); }
