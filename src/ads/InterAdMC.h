#pragma once
#include "ads/BaseInterAdMC.h"

// The static interstitial's clip of the library: its frame 1 is the look for every trigger but
// the idle one, which has frame 2.
class InterAdMC : public BaseInterAdMC {
public:
    static constexpr const char* SYMBOL = "InterAdMC";

    InterAdMC(Main& main, AdManager& adManager);
    // Builds the clip and leaves it, hidden, at the bottom of the application object's children.
    static InterAdMC* create(Main& main, AdManager& adManager);

    void changeDispType(const std::string& interAdType) override;

    rt::DisplayObject* waku = nullptr;
    rt::DisplayObject* ad_dummy = nullptr;
    rt::MovieClip* close_btn = nullptr;
};
