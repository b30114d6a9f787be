/*
 * Both send calls normalise the name and hand it to deliver, which drops names of another form,
 * checks a unique one against a set in memory and appends one line to the log. The set is filled
 * from that same log at the first unique event, so no second record of what was sent is kept.
 */
#include "ads/MyAnalytics.h"

#include "platform/Clock.h"
#include "platform/Files.h"

#include <cstdio>
#include <sstream>

MyAnalytics::MyAnalytics(bool enableDebugLog) : BaseClass("MyAnalytics", enableDebugLog) {}

std::string MyAnalytics::normalize(std::string eventName)
{
    for (char& c : eventName)
        if (c == '_')
            c = '-';
    return eventName;
}

bool MyAnalytics::isValidName(const std::string& eventName)
{
    if (eventName.empty())
        return false;
    for (char c : eventName)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

std::string MyAnalytics::logPath() { return rt::Files::appStorage(LOG_FILE); }

void MyAnalytics::sendEvent(const std::string& eventName) { deliver({normalize(eventName), false}); }

void MyAnalytics::sendEventUnique(const std::string& eventName) { deliver({normalize(eventName), true}); }

void MyAnalytics::deliver(const MyAnalyticsEvent& e)
{
    // A name of another form (a line break, a tab) could forge lines of the log: it goes nowhere.
    if (!isValidName(e.eventName)) {
        logWarning("dropped an event with an invalid name");
        return;
    }
    if (e.isUnique) {
        loadSentUnique();
        // insert reports false in second for a name already in the set, which ends a repeat before
        // it reaches the log.
        if (!sentUnique_.insert(e.eventName).second)
            return;
    }
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.0f", rt::clock().epochMs());
    std::string error;
    if (!rt::Files::appendText(logPath(), std::string(stamp) + "\t" + e.toString() + "\n", &error))
        logWarning(error);
}

void MyAnalytics::loadSentUnique()
{
    if (sentUniqueLoaded_)
        return;
    // Set before the read, so a log that cannot be read is not tried again at each unique event.
    sentUniqueLoaded_ = true;
    std::string text;
    if (!rt::Files::readText(logPath(), text))
        return;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        auto tab = line.find('\t');
        // "1700000000000", a tab and "*first-play" give the unique name "first-play"; a line
        // without a tab is parsed whole.
        MyAnalyticsEvent e = MyAnalyticsEvent::fromString(tab == std::string::npos ? line : line.substr(tab + 1));
        if (e.isUnique && isValidName(e.eventName))
            sentUnique_.insert(e.eventName);
    }
}
