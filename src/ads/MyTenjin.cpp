/*
 * Two paths run side by side here. The static launch registration works on stored values alone,
 * while the SDK start waits for both setUp and setIDFA, which may come in either order because
 * each ends in initSDK. Events sent before that start has completed are dropped, not queued. Both
 * paths share the one context held by Tenjin, and the destructor disposes of it.
 */
#include "ads/MyTenjin.h"

#include "ads/Tenjin.h"
#include "platform/Clock.h"
#include "shell/AppConfig.h"
#include "shell/OSInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

MyTenjin::MyTenjin(bool enableDebugLog) : AnalyticsBase(CLASS_NAME, enableDebugLog)
{
    isSupportedPlatform = Tenjin::isSupported();
    serverCheckStart();
}

MyTenjin::~MyTenjin() { Tenjin::dispose(); }

void MyTenjin::registerAppForAdNetworkAttribution()
{
    if (!OSInfo::isIos())
        return;
    try {
        Tenjin::createContext();
        auto now = static_cast<std::int64_t>(rt::clock().epochMs());
        // -1 stands for no launch recorded yet.
        double stored = getFromDB("tenjinFirstTime", SaveValue(-1)).toNumber();
        // A damaged first-launch time counts no launch and registers nothing again.
        if (!std::isfinite(stored)) {
            logWarning(CLASS_NAME, "tenjinFirstTime is unreadable");
            return;
        }
        auto first = static_cast<std::int64_t>(stored);
        // The first launch goes on to the window check with since at 0, so it counts too: it
        // stores 1, and a second launch five hours later stores 2.
        if (first == -1) {
            first = now;
            Tenjin::registerAppForAdNetworkAttribution();
            setForDB("tenjinFirstTime", SaveValue(double(first)));
        }
        // A clock set back before the first launch counts nothing: the day is only the 24 hours
        // that follow the first launch.
        std::int64_t since = now - first;
        // The limit is inclusive: 86400000 ms after the first launch still counts, one more does
        // not. The addition is done unsigned, where overflow is defined, so 2147483647 is followed
        // by -2147483648.
        if (since >= 0 && double(since) <= CONVERSION_WINDOW_MS) {
            // 32-bit, wrapping as the game's integers do.
            auto value = static_cast<std::int32_t>(getFromDB("conversionValue", SaveValue(0)).toUint() + 1u);
            Tenjin::updateConversionValue(value);
            setForDB("conversionValue", SaveValue(value));
        }
    } catch (...) {
        // A failure ends here, so it cannot stop the caller's launch.
        logError(CLASS_NAME, "the launch registration failed");
    }
}

void MyTenjin::setUp()
{
    isFinishedServerCheck = true;
    initSDK();
}

void MyTenjin::setIDFA(const std::string& id)
{
    // The base takes the id first, because initSDK tests idfa.
    AnalyticsBase::setIDFA(id);
    initSDK();
}

std::string MyTenjin::serviceToken()
{
    const char* env = std::getenv(TOKEN_VARIABLE);
    // An unset variable and an empty one both mean the built-in token, without a warning.
    if (!env || !*env)
        return AppConfig::instance().tenjinToken;
    std::string_view token = env;
    // Length and characters must both fit: 31 characters or a single lower-case letter make the
    // whole value unusable, as nothing is trimmed or converted.
    bool wellFormed = token.size() == 32 && std::all_of(token.begin(), token.end(), [](unsigned char c) {
                          return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                      });
    if (wellFormed)
        return std::string(token);
    std::fprintf(stderr, "nabelune: %s is not 32 upper-case letters and digits; the built-in token is used\n",
                 TOKEN_VARIABLE);
    return AppConfig::instance().tenjinToken;
}

void MyTenjin::initSDK()
{
    if (!isFinishedServerCheck || !idfa)
        return;
    try {
        // Does nothing when the launch registration has already made the context.
        Tenjin::createContext();
        Tenjin::initialize(serviceToken());
        // Reached only when nothing above threw; from here on events are passed along.
        isCompletedSetup = true;
    } catch (...) {
        logError("the SDK did not start");
    }
}

void MyTenjin::sendEvent(const std::string& eventName)
{
    if (isCompletedSetup)
        Tenjin::sendEvent(eventName);
}

void MyTenjin::sendEventWithValue(const std::string& eventName, std::int32_t value)
{
    if (isCompletedSetup)
        Tenjin::sendEventWithValue(eventName, value);
}
