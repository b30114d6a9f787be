#pragma once
#include <string>

// What the shell asks of the adverts: the scene controller whether an interstitial shows on the
// covered frames of a change of scene and to show it, the lifecycle to hide and restore them
// around a suspend, to end them at a reboot and to offer the resume interstitial. The advert
// façade implements it; the start-up hands it to the application object.
class AdvertService {
public:
    virtual ~AdvertService() = default;

    // A change of scene, counted for the pacing (the app's first scene is none).
    virtual void addSceneChangeCnt() = 0;
    // An interstitial is ready and none is on the screen.
    virtual bool isReadySceneChangeInterstitial() = 0;
    // An interstitial is on the screen: the curtain stays shut.
    virtual bool isShowingInterstitial() const = 0;
    // Keeps a static interstitial above the scene just built.
    virtual void keepInterstitialOnTop() = 0;
    // Shows the scene-change interstitial, the video one first; false when none started.
    virtual bool startSceneChangeInterstitial() = 0;

    virtual void hideAllAds() = 0;
    virtual void unHideAllAds() = 0;
    virtual void closeAllAdsAndJisha() = 0;
    // Back to the state of a fresh start (the reboot).
    virtual void reset() = 0;
    virtual void onActivate() = 0;
    // The advertising id (empty after a failed lookup).
    virtual void setIDFA(const std::string& idfa) = 0;
    // The resume interstitial is switched on and ready, and no own full-screen advert is shown.
    virtual bool isReadyResumeInterstitial() = 0;
    virtual void startResumeInterstitial() = 0;
};
