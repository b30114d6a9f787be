#pragma once
#include "ads/Max.h"
#include "platform/Scheduler.h"
#include "ads/BaseClass.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What the mediation controller calls back on the advert façade that owns it.
class AdManagerHooks {
public:
    virtual ~AdManagerHooks() = default;
    // Just before a native video shows: the façade closes its own screens and pauses the game.
    virtual void willPlayInterstitialCallback() = 0;
    virtual void willPlayRewardedAdCallback() = 0;
    // The one result word of each play request.
    virtual void finishedInterstitialCallback(const std::string& result) = 0;
    virtual void finishedRewardedAdCallback(const std::string& result) = 0;
    virtual void tapVideoAdCallback() = 0;
    // The SDK has started: what was asked for before can show now.
    virtual void sdkInitializedCallback() {}
};

// The one object that drives the mediation SDK through its binding: it holds the advert units of
// the running OS, starts the SDK once the advertising id is known, keeps one interstitial and
// one rewarded video loaded (failed loads are retried after 2, 4, 8 and then every 16 seconds,
// never while the app is suspended), plays them, turns the SDK's events into result words, and
// places the banner and the one rectangle view given in stage coordinates.
class AppLovinMax : public BaseClass {
public:
    // A video whose end never arrives is given up after this long, so the game never stays paused.
    static constexpr double VIDEO_TIMEOUT_MS = 120000;

    explicit AppLovinMax(AdManagerHooks& adManager, bool enableDebugLog = false, bool sdkVerboseLogging = false);
    ~AppLovinMax() override;

    void setIDFA(const std::string& idfa);
    void onActivate() override;

    bool isReadyInterstitial();
    void playInterstitial();
    bool isReadyRewardedAd();
    void playRewardedAd();
    bool isPlayingVideoAd() const { return _isPlayingVideoAd; }
    // Ends the video on screen as if it closed now ("finished", or "canceled" for a rewarded
    // video that has not earned its reward); nothing when none plays.
    void endPlayingVideo();

    bool isReadyBanner();
    void showBanner();
    void hideBanner();
    bool isReadyMRec();
    void showMRec(double width, std::int32_t centerX, std::int32_t centerY);
    void hideMRec();
    bool checkReady(const std::string& adUnitId) const;

    // The MRec's centre and width in native pixels for a centre and width in stage units.
    struct NativePlacement {
        double width;
        std::int32_t x;
        std::int32_t y;
    };
    static NativePlacement toNative(double width, std::int32_t centerX, std::int32_t centerY);

    bool isInitializedSDK() const { return isInitializedSDK_; }
    const std::optional<std::string>& playingVideoAdType() const { return playingVideoAdType_; }
    jp::tarnwick::Max* extension() const { return extension_.get(); }
    int retryAttempt(bool rewarded) const { return kind(rewarded).retryAttempt; }
    bool retryTimerRunning(bool rewarded) const { return kind(rewarded).retryTimer->running(); }
    double retryDelay(bool rewarded) const { return kind(rewarded).retryTimer->delay(); }

private:
    // One video kind: its unit, its native calls and its load state.
    struct VideoKind {
        bool rewarded = false;
        std::string unit;
        const char* adType = nullptr;
        bool isLoading = false;
        bool isSuspendedLoad = false;
        std::int32_t retryAttempt = 0;
        std::unique_ptr<rt::Timer> retryTimer;
    };
    VideoKind& kind(bool rewarded) { return rewarded ? reward_ : interstitial_; }
    const VideoKind& kind(bool rewarded) const { return rewarded ? reward_ : interstitial_; }

    void startValues();
    void initSDK();
    void onInitialized();
    void onEvent(const jp::tarnwick::MaxEvent& e);
    VideoKind* kindOfUnit(const std::string& unit);
    bool usable(const VideoKind& k) const { return checkReady(k.unit); }
    bool nativeLoaded(const VideoKind& k);
    void load(VideoKind& k);
    void loadOutcome(VideoKind& k, bool success);
    void retryDue(VideoKind& k);
    bool isReady(VideoKind& k);
    void play(VideoKind& k);
    void finishedVideoAd(const std::string& result);
    void answer(const VideoKind& k, const std::string& result);

    AdManagerHooks& adManager_;
    bool sdkVerboseLogging_;
    std::unique_ptr<jp::tarnwick::Max> extension_;
    std::optional<std::string> idfa_;
    bool isInitializedSDK_ = false;
    std::optional<std::string> playingVideoAdType_;
    bool _isPlayingVideoAd = false;
    bool isGiveReward_ = false;
    VideoKind interstitial_;
    VideoKind reward_;
    std::string adUnitIdBN_;
    std::string adUnitIdMR_;
    bool isLoadedBanner_ = false;
    rt::TimerId videoTimeout_ = 0;
};
