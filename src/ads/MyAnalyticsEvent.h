#pragma once
#include <string>

// One analytics event as the sink keeps it: its name and whether it counts once. As text a unique
// event is "*" followed by its name, any other its bare name.
struct MyAnalyticsEvent {
    std::string eventName;
    bool isUnique = false;

    std::string toString() const { return isUnique ? "*" + eventName : eventName; }
    // Any "*" marks the event unique; the first one is removed from the name.
    static MyAnalyticsEvent fromString(const std::string& text)
    {
        MyAnalyticsEvent e{text, false};
        if (auto star = text.find('*'); star != std::string::npos) {
            e.isUnique = true;
            e.eventName.erase(star, 1);
        }
        return e;
    }
};
