#pragma once
#include "ads/MyAnalyticsEvent.h"
#include "shell/AnalyticsService.h"
#include "ads/BaseClass.h"

#include <set>
#include <string>

// The game's own analytics sink. Event names are normalised ("_" becomes "-") and, when they are
// of the valid form (letters, digits and hyphens), delivered into a log in the data folder, one
// event a line: the epoch milliseconds, a tab and the event as text ("*" marks a unique one). A
// unique event is delivered once per install: the log's unique lines are the list of those sent.
// Sending never changes the game's state and never fails loudly.
class MyAnalytics : public BaseClass, public AnalyticsService {
public:
    static constexpr const char* LOG_FILE = "analytics.log";

    explicit MyAnalytics(bool enableDebugLog = false);

    void sendEvent(const std::string& eventName) override;
    void sendEventUnique(const std::string& eventName) override;
    void onActivate() override { BaseClass::onActivate(); }
    void onDeactivate() override { BaseClass::onDeactivate(); }

    static std::string normalize(std::string eventName);
    // One or more of a-z, A-Z, 0-9 and "-".
    static bool isValidName(const std::string& eventName);
    // <app storage>/analytics.log
    static std::string logPath();

private:
    void deliver(const MyAnalyticsEvent& e);
    void loadSentUnique();

    bool sentUniqueLoaded_ = false;
    std::set<std::string> sentUnique_;
};
