#pragma once
#include "shell/AttributionService.h"
#include "ads/BaseClass.h"

#include <optional>
#include <string>

// The base of the attribution managers: the advertising id as delivered (absent until the first
// delivery, "" after a failed lookup), the set-up flag, and the set-up step.
class AnalyticsBase : public BaseClass, public AttributionService {
public:
    explicit AnalyticsBase(std::string name, bool enableDebugLog = false) : BaseClass(std::move(name), enableDebugLog) {}

    void serverCheckStart() { setUp(); }
    virtual void setUp() {}
    void setIDFA(const std::string& id) override { idfa = id; }
    virtual void sendEvent(const std::string&) {}
    void onActivate() override { BaseClass::onActivate(); }
    void onDeactivate() override { BaseClass::onDeactivate(); }

    const std::optional<std::string>& getIDFA() const { return idfa; }
    bool isCompletedSetup = false;

protected:
    std::optional<std::string> idfa;
};
