#pragma once
#include "ads/AppLovinMax.h"
#include "platform/Geom.h"
#include "shell/AdvertService.h"
#include "ads/BaseClass.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class BitmapData;
class DisplayObject;
}
class BaseInterAdMC;

// An own-advert screen (the full-screen ad, the app wall) as the façade drives it.
class JishaScreen : public rt::Object {
public:
    virtual void _start() = 0;
    // Ends a started screen; its close hook shows the adverts it hid again.
    virtual void stop() = 0;
    virtual bool isStarted() const = 0;
};

// The one entry through which the game shows adverts: the footer banner, the one rectangle
// advert (MRec) at a popup's page slot or inside the static interstitial, the video interstitial
// and the rewarded video (the game pauses as its own pause around each), the static interstitial,
// the own adverts, and the clocks and counters the scene-change pacing rule reads. It owns the
// mediation controller and is the only code that calls it.
//
// No mediation advert is asked for before the player has given consent: until then the SDK is not
// started, every ready test answers false and shows only remember what was asked for. A video's
// result reaches its caller exactly once, never inside the call that asked for it.
class AdManager : public BaseClass, public AdManagerHooks, public AdvertService {
public:
    using ResultCallback = std::function<void(const std::string& result)>;
    using InterAdHook = std::function<void(bool isVideoAd, const std::string& interAdType)>;
    using JishaFactory = std::function<std::unique_ptr<JishaScreen>()>;

    explicit AdManager(bool enableDebugLog = false);
    ~AdManager() override;

    // Set-up, in the start-up's order.
    void useJishaZengamen(double haikeiAlpha = 0.6);
    void useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeButton,
                      std::shared_ptr<rt::BitmapData> title);
    void useInterAdMC(InterAdHook start, InterAdHook end);
    // The own-advert screens come from their own part of the game; without one nothing starts.
    void setJishaZengamenFactory(JishaFactory f) { jishaZengamenFactory_ = std::move(f); }
    void setJishaWallFactory(JishaFactory f) { jishaWallFactory_ = std::move(f); }
    // What the screens are made with: the full-screen advert's background opacity and the wall's
    // three pictures (background, close button, title).
    double jishaZengamenHaikeiAlpha() const { return jishaZengamenHaikeiAlpha_; }
    struct JishaWallPictures {
        std::shared_ptr<rt::BitmapData> haikei, closeButton, title;
    };
    JishaWallPictures jishaWallPictures() const { return {jishaWallHaikei_, jishaWallCloseButton_, jishaWallTitle_}; }

    // The advertising id (empty after a failed lookup) and the player's consent; the SDK starts
    // once it has both. Without an explicit answer the stored `consentAccepted` decides.
    void setIDFA(const std::string& idfa) override;
    void setConsent(bool accepted);
    bool isConsentGiven() const;

    // Lifecycle.
    void hideAllAds() override;
    void unHideAllAds() override;
    void onActivate() override;
    void closeAllAdsAndJisha() override;
    void reset() override;

    void showFooter();
    // Whether the footer banner was asked for (once shown it stays).
    bool isShownFooter() const { return _isShownFooter; }
    // The page MRec centred over the target at its width; without a target where it was last.
    void showRectan(const rt::DisplayObject* targetObj = nullptr);
    void closeRectan();

    // Static interstitial.
    bool _start_interAdMC(const std::string& interAdType = "Any");
    bool _is_disp_interAdMC() const;
    void interAdKeepTop();
    void setHouchiOn(bool on, double sec = -1);
    void setChudanFukkiOn(bool on);
    bool getChudanFukkiOn() const;
    bool isReadyInterAdRectan();
    BaseInterAdMC* interAdMC() const;
    // Called by the static interstitial.
    void callInterAdStartCallback(bool isVideoAd, const std::string& interAdType);
    void showInterAdRectan(const rt::DisplayObject* targetObj = nullptr);
    void closeInterAdRectan();
    void callInterAdEndCallback();
    void resetRectanAdCondition();

    // Video interstitial.
    bool isReadyInterstitial();
    bool isPlayingInterstitial() const;
    void playInterstitial(const std::string& eventName, ResultCallback cb, const std::string& interAdType = "Any");
    void resetInterAdCondition();

    // Rewarded video.
    bool isReadyRewardedAd();
    void playRewardedAd(const std::string& eventName, ResultCallback cb);

    // Hooks of the mediation controller.
    void willPlayInterstitialCallback() override;
    void willPlayRewardedAdCallback() override;
    void finishedInterstitialCallback(const std::string& result) override;
    void finishedRewardedAdCallback(const std::string& result) override;
    void tapVideoAdCallback() override {}
    // A footer asked for before the SDK could show it (the consent was just given) shows now.
    void sdkInitializedCallback() override;

    // What the scene controller and the lifecycle ask (AdvertService).
    bool isReadySceneChangeInterstitial() override;
    bool isShowingInterstitial() const override;
    void keepInterstitialOnTop() override;
    bool startSceneChangeInterstitial() override;
    bool isReadyResumeInterstitial() override;
    void startResumeInterstitial() override;

    // Pacing.
    void addSceneChangeCnt() override { ++sceneChangeCount_; }
    int getLastInterChangeCnt() const { return sceneChangeCount_; }
    // Whole seconds since start-up or the last resetInterAdCondition.
    int getLastInterSec() const;
    // Whole seconds since start-up or the end of the last rewarded video.
    int getLastRewardVideoSec() const;

    // Own adverts.
    void _start_jishaZengamen();
    void _stop_jishaZengamen();
    bool _is_disp_jishaZengamen() const;
    void _start_jishaWall();
    void _stop_jishaWall();
    bool _is_disp_jishaWall() const;
    // The own-advert screens the façade holds (none before the first start or after a stop).
    JishaScreen* jishaZengamenScreen() const { return jishaZengamen_.get(); }
    JishaScreen* jishaWallScreen() const { return jishaWall_.get(); }

    int zengamenCnt = 0;

    AppLovinMax& maxAd() { return *maxAd_; }
    const std::string* eventName() const { return eventName_ ? &*eventName_ : nullptr; }

private:
    // Where the one MRec view is shown: a centre and a width in stage units.
    struct Slot {
        bool shown = false;
        rt::Point center;
        double width = 0;
    };
    static void aim(Slot& slot, const rt::DisplayObject* target);
    void showMRecAt(const Slot& slot);
    void showSlot(Slot& slot, const rt::DisplayObject* target);
    // Closing one slot moves the MRec to the other one when that is set, else hides it.
    void closeSlot(Slot& slot, const Slot& other);
    bool mediationAllowed();
    void finishVideo(bool rewarded, const std::string& result);
    // A failed or timed-out scene-change video gives way to the static interstitial when one is ready.
    void sceneChangeInterstitialFinished(const std::string& result);
    // A full-screen advert asked for while a video plays ends that video first.
    void endVideoFirst();
    void deliver(ResultCallback cb, const std::string& result);
    void stopJisha(std::unique_ptr<JishaScreen>& screen);

    std::unique_ptr<AppLovinMax> maxAd_;
    std::optional<std::string> idfa_;
    std::optional<std::string> handedIdfa_;
    std::optional<bool> consent_;
    bool _isShownFooter = false;
    Slot page_;
    Slot inter_;
    rt::WeakRef<BaseInterAdMC> interAdMC_;
    bool houchiOn_ = false;
    bool chudanFukkiOn_ = false;
    InterAdHook interAdStartCallback_;
    InterAdHook interAdEndCallback_;
    bool interAdIsVideo_ = false;
    std::optional<std::string> interAdType_;
    std::optional<std::string> eventName_;
    ResultCallback videoFinishedCallback_;
    bool pausedForVideo_ = false;
    // Inside a request: results of that call wait for a later frame.
    int inRequest_ = 0;
    long long lastCMTime_ = 0;
    int sceneChangeCount_ = 0;
    double lastRewardedVideoAdTime_ = 0;

    bool isUseJishaZengamen_ = false;
    double jishaZengamenHaikeiAlpha_ = 0.6;
    std::unique_ptr<JishaScreen> jishaZengamen_;
    JishaFactory jishaZengamenFactory_;
    bool isUseJishaWall_ = false;
    std::shared_ptr<rt::BitmapData> jishaWallHaikei_, jishaWallCloseButton_, jishaWallTitle_;
    std::unique_ptr<JishaScreen> jishaWall_;
    JishaFactory jishaWallFactory_;
};
