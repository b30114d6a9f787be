/*
 * Static helpers that open the configured web pages, pass shares and analytics events to the
 * services held by Main, and compose share texts. Sharing and events do nothing when Main or the
 * service is absent, and exceptions from the services are swallowed, so callers get no sign of
 * failure.
 */
#include "shell/SysUtil.h"

#include "shell/AnalyticsService.h"
#include "shell/AppConfig.h"
#include "shell/Main.h"
#include "shell/MyUtil.h"
#include "shell/ShareService.h"

void SysUtil::openPrivacyPolicy() { MyUtil::webOpen(AppConfig::instance().privacyPolicyUrl); }
void SysUtil::openTermsOfUse() { MyUtil::webOpen(AppConfig::instance().termsOfUseUrl); }
void SysUtil::openContact() { MyUtil::webOpen(AppConfig::instance().contactUrl); }
void SysUtil::openReview() { MyUtil::webOpen(MyUtil::getShareUrl()); }
void SysUtil::openInstagramFriend() { MyUtil::webOpen(AppConfig::instance().socialPageUrl); }

void SysUtil::openShare(const std::string& message, std::shared_ptr<rt::BitmapData> picture, const std::string& link)
{
    Main* m = Main::getInstance();
    if (!m || !m->share)
        return;
    try {
        m->share->shareStrImage(message, std::move(picture), link);
    } catch (...) {
    }
}

// The number -1 means no suffix. Otherwise it is padded with zeros on the left to at least
// `digits` places and never cut: with 3 digits, 7 gives "name-007" and 1234 gives "name-1234".
std::string SysUtil::eventName(const std::string& name, std::int32_t number, std::uint32_t digits)
{
    if (number == -1)
        return name;
    std::string n = std::to_string(number);
    if (n.size() < digits)
        n = std::string(digits - n.size(), '0') + n;
    return name + "-" + n;
}

void SysUtil::sendEvent(const std::string& name, std::int32_t number, std::uint32_t digits)
{
    Main* m = Main::getInstance();
    if (!m || !m->analytics)
        return;
    try {
        m->analytics->sendEvent(eventName(name, number, digits));
    } catch (...) {
    }
}

void SysUtil::sendEventUnique(const std::string& name, std::int32_t number, std::uint32_t digits)
{
    Main* m = Main::getInstance();
    if (!m || !m->analytics)
        return;
    try {
        m->analytics->sendEventUnique(eventName(name, number, digits));
    } catch (...) {
    }
}

std::string SysUtil::shareTail() { return "\nApps→" + MyUtil::getShareUrl() + "\n#SUSHI"; }
// The three variants differ only in what surrounds the title; shareTail() brings its own leading
// line break, so none is added before it.
std::string SysUtil::shareText(const std::string& lines) { return lines + "\n" + Main::appName + shareTail(); }
std::string SysUtil::shareTextTitleFirst(const std::string& words) { return Main::appName + words + shareTail(); }
std::string SysUtil::shareTextTitle() { return Main::appName + shareTail(); }
