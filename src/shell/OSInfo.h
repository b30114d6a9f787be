#pragma once
#include <string>

// Which platform the game runs as, and dotted OS version comparison.
class OSInfo {
public:
    // "ios", "android", "windows" or "other", from the device profile; cached on first use.
    static const std::string& osName();
    // The OS version text: the third word of the OS text on iOS, the second on Windows, else "-1".
    static const std::string& osVer();
    static bool isIos() { return osName() == "ios"; }
    static bool isAndroid() { return osName() == "android"; }
    static bool isWindows() { return osName() == "windows"; }

    // 1 when ver1 is the higher version, -1 when ver2 is, 0 when equal (first three parts).
    static int compOSVer(const std::string& ver1, const std::string& ver2);
    // compOSVer of the running OS against `targetVer`. Not supported on Android: `ok` turns
    // false there (the platform's callers only ask on iOS) and the answer is 0.
    static int compCurrentOSVer(const std::string& targetVer, bool* ok = nullptr);
    static constexpr const char* ANDROID_COMPARE_ERROR = "Android のバージョン比較は未サポートです。";

    // Forgets the cached texts (a test or the runner picked another device).
    static void resetCache();
};
