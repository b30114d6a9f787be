#pragma once
#include "platform/services/ExtensionContext.h"

#include <cstdint>
#include <functional>
#include <string>

// The script side of the install-attribution extension "jp.tarnwick.Tenjin": static calls to its
// native half, one context for the whole run. Calls return nothing the game reads; the native half
// answers only with status messages, of which "Log" ones carry a text for the debug log. Without a
// context every call is only a debug log line. No log line ever holds the service token.
class Tenjin {
public:
    static constexpr const char* EXTENSION_ID = "jp.tarnwick.Tenjin";

    // The device maker text names iOS or Android.
    static bool isSupported();
    // Opens the context once; on an unsupported platform nothing is opened, and a failed opening
    // is tried again by the next call.
    static void createContext();
    static bool hasContext();
    // Starts the SDK with the token, and from then on tells it of every activation of the app.
    static void initialize(const std::string& token);
    static void sendEvent(const std::string& eventName);
    static void sendEventWithValue(const std::string& eventName, std::int32_t value);
    static void registerAppForAdNetworkAttribution();
    static void updateConversionValue(std::int32_t value);

    // Where debug log lines go (nowhere unless set).
    static std::function<void(const std::string&)> onDebugLog;
    // Ends the context (the run's end, or a test's).
    static void dispose();

private:
    static void call(const char* function, rt::ExtensionArgs args);
    static void log(const std::string& text);
};
