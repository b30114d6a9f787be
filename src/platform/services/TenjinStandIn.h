#pragma once
#include "platform/services/ExtensionContext.h"

#include <string>
#include <vector>

namespace rt {

// Our own native half for the install-attribution extension. It accepts the TWKTenjin calls and
// answers only with "Log" status messages describing them; it never sends anything anywhere and
// never repeats the service token.
class TenjinStandIn final : public ExtensionNative {
public:
    static constexpr const char* EXTENSION_ID = "jp.tarnwick.Tenjin";

    struct FakeBehaviour {
        bool sendLogs = true;
    };
    static FakeBehaviour& behaviour();
    static void resetBehaviour() { behaviour() = FakeBehaviour{}; }

    ExtensionValue call(const std::string& function, const ExtensionArgs& args) override;

    bool initialized() const { return initialized_; }
    bool registeredForAttribution() const { return registered_; }
    std::int32_t conversionValue() const { return conversionValue_; }
    int activations() const { return activations_; }
    // The event names sent, in order (with their values for events that carry one).
    const std::vector<std::string>& events() const { return events_; }
    // Every call as it arrived, with its arguments (kept in memory only, never logged).
    struct Call {
        std::string function;
        ExtensionArgs args;
    };
    const std::vector<Call>& calls() const { return calls_; }

private:
    void log(const std::string& text);

    bool initialized_ = false;
    bool registered_ = false;
    std::int32_t conversionValue_ = 0;
    int activations_ = 0;
    std::vector<std::string> events_;
    std::vector<Call> calls_;
};

} // namespace rt
