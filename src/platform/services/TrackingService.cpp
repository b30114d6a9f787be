/*
 * Answers from a preset behaviour: the status and counters change within the call, while the event
 * goes through the frame queue. A generation number ties each queued answer to the behaviour it
 * was asked under.
 */
#include "platform/services/TrackingService.h"
#include "platform/MainThreadQueue.h"

namespace rt {

TrackingService& TrackingService::instance()
{
    static TrackingService s;
    return s;
}

void TrackingService::setBehaviour(FakeBehaviour b)
{
    behaviour_ = std::move(b);
    status_ = behaviour_.status;
    questionsAsked_ = 0;
    identifierRequests_ = 0;
    ++generation_;
}

const char* TrackingService::word(TrackingAuthorisation s)
{
    switch (s) {
    case TrackingAuthorisation::Undetermined:
        return "notDetermined";
    case TrackingAuthorisation::Authorised:
        return "authorized";
    case TrackingAuthorisation::Denied:
        return "denied";
    case TrackingAuthorisation::Restricted:
        return "restricted";
    }
    return "notDetermined";
}

void TrackingService::requestAuthorisation()
{
    // A settled status is not asked about again, but the event is still posted, so a caller can
    // wait for it either way.
    if (status_ == TrackingAuthorisation::Undetermined) {
        ++questionsAsked_;
        status_ = behaviour_.answer;
    }
    later(STATUS_CHANGE, word(status_));
}

void TrackingService::requestIdentifier()
{
    ++identifierRequests_;
    if (behaviour_.identifier.empty())
        later(IDENTIFIER_ERROR, behaviour_.error);
    else
        later(IDENTIFIER_COMPLETE, behaviour_.identifier);
}

void TrackingService::later(std::string type, std::string text)
{
    // Captured now and compared on delivery: an answer queued under generation 3 is dropped once
    // setBehaviour has moved on to 4.
    unsigned generation = generation_;
    MainThreadQueue::instance().post(
        [this, generation, type = std::move(type), text = std::move(text)] {
            if (generation != generation_)
                return;
            Event e(type);
            e.text = text;
            dispatchEvent(e);
        },
        *this);
}

} // namespace rt
