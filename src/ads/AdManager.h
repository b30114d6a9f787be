#pragma once
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {
class BitmapData;
class DisplayObject;
}

// The one entry through which the game shows adverts. Until the mediation controller is wired
// in, no advert is ever ready: every ready test answers false, every show does nothing, and the
// pacing clocks still run, so the callers' paths are the ones of a device with no fill.
class AdManager : public rt::Object {
public:
    using ResultCallback = std::function<void(const std::string& result)>;
    using InterAdHook = std::function<void(bool isVideoAd, const std::string& interAdType)>;

    AdManager();

    bool isReadyInterstitial() const { return false; }
    bool isReadyInterAdRectan() const { return false; }
    bool isReadyRewardedAd() const { return false; }
    bool isPlayingInterstitial() const { return false; }

    void useJishaZengamen(double haikeiAlpha = 0.6);
    void useInterAdMC(InterAdHook start, InterAdHook end);
    void setHouchiOn(bool on, double sec = -1);
    void setChudanFukkiOn(bool on) { chudanFukkiOn_ = on; }
    bool getChudanFukkiOn() const { return chudanFukkiOn_; }
    bool getHouchiOn() const { return houchiOn_; }

    void setIDFA(const std::string& idfa);
    void hideAllAds() {}
    void unHideAllAds() {}
    void onActivate() {}
    void closeAllAdsAndJisha() {}
    void reset();
    void showFooter() {}

    // The page MRec over a popup's placeholder, and the own-app wall: nothing to show yet.
    void showRectan(const rt::DisplayObject* target = nullptr) { (void)target; }
    void closeRectan() {}
    void useJishaWall(std::shared_ptr<rt::BitmapData> haikei, std::shared_ptr<rt::BitmapData> closeButton,
                      std::shared_ptr<rt::BitmapData> title);
    void _start_jishaWall() {}

    // Static interstitial.
    bool _start_interAdMC(const std::string& interAdType = "Any");
    bool _is_disp_interAdMC() const { return false; }
    void interAdKeepTop() {}
    bool _is_disp_jishaZengamen() const { return false; }

    // Videos: without fill every request answers "failed" exactly once, on a later frame (never
    // inside the call, so a caller's state is settled before its callback runs).
    void playInterstitial(const std::string& eventName, ResultCallback cb, const std::string& interAdType = "Any");
    void playRewardedAd(const std::string& eventName, ResultCallback cb);
    void callInterAdEndCallback();
    void resetInterAdCondition();

    void addSceneChangeCnt() { ++sceneChangeCount_; }
    int getLastInterChangeCnt() const { return sceneChangeCount_; }
    // Whole seconds since start-up or the last resetInterAdCondition.
    int getLastInterSec() const;
    // Whole seconds since start-up or the end of the last rewarded video.
    int getLastRewardVideoSec() const;

    int zengamenCnt = 0;

private:
    void deliverLater(ResultCallback cb, std::string result, uint64_t callFrame);

    InterAdHook interAdStartCallback_;
    InterAdHook interAdEndCallback_;
    bool interAdIsVideo_ = false;
    std::string interAdType_;
    bool chudanFukkiOn_ = false;
    bool houchiOn_ = false;
    bool isUseJishaZengamen_ = false;
    double jishaZengamenHaikeiAlpha_ = 0.6;
    std::string idfa_;
    bool hasIdfa_ = false;
    int sceneChangeCount_ = 0;
    long long lastCMTime_ = 0;
    long long lastRewardVideoTime_ = 0;
    bool isUseJishaWall_ = false;
};
