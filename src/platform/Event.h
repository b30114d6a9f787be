#pragma once
#include <string>

namespace rt {

class EventDispatcher;
class DisplayObject;

// One event, dispatched by value-type string as the game's events are ("EVENT_COMPLETE", the
// popups' own words). Pointer events fill the stage and local coordinates.
struct Event {
    std::string type;
    bool bubbles = false;
    EventDispatcher* target = nullptr;
    EventDispatcher* currentTarget = nullptr;

    // Pointer events only.
    double stageX = 0;
    double stageY = 0;
    double localX = 0;
    double localY = 0;
    bool buttonDown = false;

    // Free-form payload for game events that carry one value.
    std::string text;
    double value = 0;

    bool propagationStopped = false;
    // A cancelable event (a web view's location changing) is called off by preventDefault().
    bool cancelable = false;
    bool defaultPrevented = false;

    Event() = default;
    explicit Event(std::string t, bool b = false) : type(std::move(t)), bubbles(b) {}
    void stopPropagation() { propagationStopped = true; }
    void preventDefault()
    {
        if (cancelable)
            defaultPrevented = true;
    }
    DisplayObject* targetObject() const;
    DisplayObject* currentTargetObject() const;

    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* EXITING = "exiting";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";
};

struct MouseEvent {
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    // Sent to the stage when a press ends outside every object (or outside the window).
    static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";
};

} // namespace rt
