/*
 * Defines the values exchanged with the mediation extension: an event that carries what the native
 * half reported, and a fixed set of banner anchors. Max files its listeners by word and looks them
 * up by an event's type, so the two must be equal for a listener to run. An anchor travels the
 * other way, as the text that getPosition returns.
 */
#pragma once
#include <string>

namespace jp::tarnwick {

// A status answer of the mediation extension's native half: the event word and the details of
// its level text. It neither bubbles nor can be called off.
struct MaxEvent {
    // An event's type is the code of the native message, unchanged, so a listener registered with
    // one of these words hears only codes that match it letter for letter, case included.
    static constexpr const char* DID_INITIALIZE_SDK = "didInitializeSdk";
    static constexpr const char* DID_LOAD = "didLoad";
    static constexpr const char* DID_FAIL_TO_LOAD = "didFailToLoad";
    static constexpr const char* DID_DISPLAY = "didDisplay";
    static constexpr const char* DID_CLICK = "didClick";
    static constexpr const char* DID_HIDE = "didHide";
    static constexpr const char* DID_FAIL_TO_DISPLAY = "didFailToDisplay";
    static constexpr const char* DID_START_REWARDED_VIDEO = "didStartRewardedVideo";
    static constexpr const char* DID_REWARD_USER = "didRewardUser";
    static constexpr const char* DID_COMPLETE_REWARDED_VIDEO = "didCompleteRewardedVideo";
    static constexpr const char* DID_AD_EXPANDED = "didAdExpanded";
    static constexpr const char* DID_AD_COLLAPSED = "didAdCollapsed";
    // The list is kept by hand: a new event word must be added here as well, or code that walks
    // the list will miss it.
    static constexpr const char* const ALL[] = {
        DID_INITIALIZE_SDK, DID_LOAD, DID_FAIL_TO_LOAD, DID_DISPLAY, DID_CLICK, DID_HIDE, DID_FAIL_TO_DISPLAY,
        DID_START_REWARDED_VIDEO, DID_REWARD_USER, DID_COMPLETE_REWARDED_VIDEO, DID_AD_EXPANDED, DID_AD_COLLAPSED,
    };

    // The parameters share the members' names; inside the initialisers the plain name means the
    // parameter, so each string is moved into its member. The error details may be left out and
    // are then empty.
    MaxEvent(std::string type, std::string adUnitID, std::string adNetworkName, std::string placement,
             std::string creativeId, std::string errorCode = "", std::string errorMessage = "")
        : type(std::move(type)), adUnitID(std::move(adUnitID)), adNetworkName(std::move(adNetworkName)),
          placement(std::move(placement)), creativeId(std::move(creativeId)), errorCode(std::move(errorCode)),
          errorMessage(std::move(errorMessage))
    {
    }

    // The fields are const, so one listener cannot alter the event for the next. This also rules
    // out assignment, and moving an event copies its strings.
    const std::string type;
    const std::string adUnitID;
    const std::string adNetworkName;
    const std::string placement;
    const std::string creativeId;
    const std::string errorCode;
    const std::string errorMessage;
};

// The anchor words of a banner view on the screen.
class MaxAdViewPosition {
public:
    // These are declared only as const because the class is still incomplete here; the constexpr
    // definitions follow it.
    static const MaxAdViewPosition TOP_LEFT;
    static const MaxAdViewPosition TOP_CENTER;
    static const MaxAdViewPosition TOP_RIGHT;
    static const MaxAdViewPosition CENTER_LEFT;
    static const MaxAdViewPosition CENTERED;
    static const MaxAdViewPosition CENTER_RIGHT;
    static const MaxAdViewPosition BOTTOM_LEFT;
    static const MaxAdViewPosition BOTTOM_CENTER;
    static const MaxAdViewPosition BOTTOM_RIGHT;

    const char* getPosition() const { return position_; }

private:
    // The constructor is private, so outside code can copy the anchors but cannot make one with
    // another word.
    explicit constexpr MaxAdViewPosition(const char* p) : position_(p) {}
    // This points at a string literal, which lives as long as the program, so nothing is owned or
    // freed.
    const char* position_;
};

// Being inline, these definitions may sit in a header that several source files include, and all
// of them share one object for each anchor.
inline constexpr MaxAdViewPosition MaxAdViewPosition::TOP_LEFT{"top_left"};
inline constexpr MaxAdViewPosition MaxAdViewPosition::TOP_CENTER{"top_center"};
inline constexpr MaxAdViewPosition MaxAdViewPosition::TOP_RIGHT{"top_right"};
inline constexpr MaxAdViewPosition MaxAdViewPosition::CENTER_LEFT{"center_left"};
inline constexpr MaxAdViewPosition MaxAdViewPosition::CENTERED{"centered"};
inline constexpr MaxAdViewPosition MaxAdViewPosition::CENTER_RIGHT{"center_right"};
inline constexpr MaxAdViewPosition MaxAdViewPosition::BOTTOM_LEFT{"bottom_left"};
inline constexpr MaxAdViewPosition MaxAdViewPosition::BOTTOM_CENTER{"bottom_center"};
inline constexpr MaxAdViewPosition MaxAdViewPosition::BOTTOM_RIGHT{"bottom_right"};

} // namespace jp::tarnwick
