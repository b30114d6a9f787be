#pragma once
#include "platform/EventDispatcher.h"

#include <string>

namespace rt {

enum class TrackingAuthorisation { Undetermined, Authorised, Denied, Restricted };

// The tracking-authorisation and advertising-identifier service. A desktop has neither, so this
// one plays the system's part: its answers come from a FakeBehaviour and arrive as events on a
// later drain of the frame queue.
class TrackingService : public EventDispatcher {
public:
    // event.text holds the new status word.
    static constexpr const char* STATUS_CHANGE = "trackingStatusChange";
    // event.text holds the identifier.
    static constexpr const char* IDENTIFIER_COMPLETE = "advertisingIdentifierComplete";
    // event.text holds the reason.
    static constexpr const char* IDENTIFIER_ERROR = "advertisingIdentifierError";

    struct FakeBehaviour {
        TrackingAuthorisation status = TrackingAuthorisation::Undetermined;
        // What the player answers when asked.
        TrackingAuthorisation answer = TrackingAuthorisation::Denied;
        // The identifier a fetch completes with; an empty one makes the fetch fail.
        std::string identifier;
        std::string error = "no advertising identifier on this system";
    };

    static TrackingService& instance();
    // Starts over with this behaviour; answers still on their way are dropped.
    void setBehaviour(FakeBehaviour b);

    TrackingAuthorisation status() const { return status_; }
    // Shows the question when the status is undetermined; STATUS_CHANGE follows either way.
    void requestAuthorisation();
    // IDENTIFIER_COMPLETE or IDENTIFIER_ERROR follows.
    void requestIdentifier();
    int questionsAsked() const { return questionsAsked_; }
    // How often the advertising id was asked for since the last setBehaviour.
    int identifierRequests() const { return identifierRequests_; }

    static const char* word(TrackingAuthorisation s);

private:
    TrackingService() = default;
    void later(std::string type, std::string text);

    FakeBehaviour behaviour_;
    TrackingAuthorisation status_ = TrackingAuthorisation::Undetermined;
    int questionsAsked_ = 0;
    int identifierRequests_ = 0;
    unsigned generation_ = 0;
};

} // namespace rt
