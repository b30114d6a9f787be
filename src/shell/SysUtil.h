#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

// The outside pages the game links to, the hand-over of share texts to the share service, the
// common tail of every share text, and analytics event names with an optional number.
class SysUtil {
public:
    static void openPrivacyPolicy();
    static void openTermsOfUse();
    static void openContact();
    static void openReview();
    static void openInstagramFriend();

    static void openShare(const std::string& message, std::shared_ptr<rt::BitmapData> picture = nullptr,
                          const std::string& link = "");

    static void sendEvent(const std::string& name, std::int32_t number = -1, std::uint32_t digits = 3);
    static void sendEventUnique(const std::string& name, std::int32_t number = -1, std::uint32_t digits = 3);
    static std::string eventName(const std::string& name, std::int32_t number = -1, std::uint32_t digits = 3);

    // "\nApps→", the store page of the running platform and "\n#SUSHI".
    static std::string shareTail();
    // The screen's own lines, then the title on a line of its own, then the tail.
    static std::string shareText(const std::string& lines);
    // The title first, the screen's words on the same line, then the tail (achievement panel).
    static std::string shareTextTitleFirst(const std::string& words);
    // The title alone, then the tail (title screen).
    static std::string shareTextTitle();
};
