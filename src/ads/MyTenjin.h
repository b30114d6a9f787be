#pragma once
#include "ads/AnalyticsBase.h"

#include <cstdint>
#include <string>

// The install attribution. On iOS every launch is registered (the first one for the platform's
// ad-network attribution) and each launch within 24 hours of the first raises a conversion value;
// on iOS and Android the SDK starts with the service token once the advertising id is known.
class MyTenjin : public AnalyticsBase {
public:
    static constexpr const char* CLASS_NAME = "Tenjin";
    static constexpr double CONVERSION_WINDOW_MS = 24.0 * 60 * 60 * 1000;
    // A deployment's own service token replaces the build's without a rebuild (32 upper-case
    // letters and digits; another form is ignored with a warning that never shows it).
    static constexpr const char* TOKEN_VARIABLE = "NABELUNE_TENJIN_TOKEN";
    static std::string serviceToken();

    explicit MyTenjin(bool enableDebugLog = false);
    ~MyTenjin() override;

    // Once per launch with the player's consent (at the start of one that has it, else when they
    // agree): iOS only; other systems return at once.
    static void registerAppForAdNetworkAttribution();

    void setUp() override;
    void setIDFA(const std::string& id) override;
    void initSDK();
    void sendEvent(const std::string& eventName) override;
    void sendEventWithValue(const std::string& eventName, std::int32_t value);

    bool isFinishedServerCheck = false;
};
