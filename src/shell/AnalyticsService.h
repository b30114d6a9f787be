#pragma once
#include <string>

// What the shell asks of the analytics sink: plain and once-per-install events by name, and the
// app's suspends and resumes.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void sendEvent(const std::string& name) = 0;
    virtual void sendEventUnique(const std::string& name) = 0;
    virtual void onActivate() {}
    virtual void onDeactivate() {}
};
