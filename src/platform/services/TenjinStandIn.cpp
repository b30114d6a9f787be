/*
 * Takes extension calls by name, records each one, checks the arguments it needs and keeps the
 * outcome for the getters. Each branch of call reports through log, and the returned value is
 * empty whether the call was accepted or refused. The switch for the log messages is one static
 * shared by all instances.
 */
#include "platform/services/TenjinStandIn.h"

namespace rt {

namespace {
template <class T>
bool holds(const ExtensionArgs& args, std::size_t i)
{
    // The index is tested first, so a missing argument fails just as one of the wrong type does.
    return i < args.size() && std::holds_alternative<T>(args[i]);
}
} // namespace

TenjinStandIn::FakeBehaviour& TenjinStandIn::behaviour()
{
    static FakeBehaviour b;
    return b;
}

void TenjinStandIn::log(const std::string& text)
{
    if (behaviour().sendLogs)
        sendStatus("Log", text);
}

ExtensionValue TenjinStandIn::call(const std::string& f, const ExtensionArgs& args)
{
    // Recorded before any check, so refused and unknown calls are listed too.
    calls_.push_back({f, args});
    if (f == "TWKTenjinInitialize") {
        if (!holds<std::string>(args, 0) || extensionText(args[0]).empty()) {
            log("TWKTenjinInitialize: no service token given");
            return {};
        }
        initialized_ = true;
        // Gives only the token's length, to keep its text out of the messages.
        log("TWKTenjinInitialize: started with a token of " + std::to_string(extensionText(args[0]).size())
            + " characters");
    } else if (f == "TWKTenjinAppActivated") {
        // Counted even before initialization; only the message differs.
        ++activations_;
        log(initialized_ ? "TWKTenjinAppActivated" : "TWKTenjinAppActivated before TWKTenjinInitialize");
    } else if (f == "TWKTenjinSendEvent") {
        if (!holds<std::string>(args, 0)) {
            log("TWKTenjinSendEvent: the event name is missing");
            return {};
        }
        events_.push_back(extensionText(args[0]));
        log("TWKTenjinSendEvent: " + events_.back());
    } else if (f == "TWKTenjinSendEventWithValue") {
        if (!holds<std::string>(args, 0) || !holds<std::string>(args, 1)) {
            log("TWKTenjinSendEventWithValue: needs an event name and a value text");
            return {};
        }
        // Stored as one text: "level" and "3" become "level=3".
        events_.push_back(extensionText(args[0]) + "=" + extensionText(args[1]));
        log("TWKTenjinSendEventWithValue: " + events_.back());
    } else if (f == "TWKTenjinRegisterAppForAdNetworkAttribution") {
        registered_ = true;
        log("TWKTenjinRegisterAppForAdNetworkAttribution");
    } else if (f == "TWKTenjinUpdateConversionValue") {
        // On any other type the earlier conversion value stays.
        if (!holds<std::int32_t>(args, 0)) {
            log("TWKTenjinUpdateConversionValue: the value is not an integer");
            return {};
        }
        conversionValue_ = extensionInt(args[0]);
        log("TWKTenjinUpdateConversionValue: " + std::to_string(conversionValue_));
    } else {
        log("unknown call " + f);
    }
    return {};
}

} // namespace rt
