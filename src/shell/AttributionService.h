#pragma once
#include <string>

// What the lifecycle asks of the install attribution: the advertising id once it is known, and
// the app's suspends and resumes.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void setIDFA(const std::string& idfa) = 0;
    virtual void onActivate() {}
    virtual void onDeactivate() {}
};
