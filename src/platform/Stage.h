#pragma once
#include "platform/DisplayObjectContainer.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class TextField;

// The root of the display tree, 640 x 1120 units, and the one frame procedure of the process.
//
// A pass of the loop reads the monotonic clock once, at its start, and runs, in this order:
//   1. input        queued pointer events (moves merged into one per frame), in arrival order;
//                   a gesture that starts on a native view of the overlay goes to that view
//   2. timers       results handed over by worker threads, then the delayed calls and
//                   timers due at the pass's time (delays set during the pass count from it)
//   3. timelines    every clip on the stage moves its playhead, then the frame scripts run
//   4. handlers     per-frame handlers, in the order they subscribed
//   5. tweens       every running tween makes one step, except those started during this pass:
//                   a tween's first step comes in the pass after the one that started it
//   6. graveyard    objects dropped during the pass are freed
//   7. draw         the presenter draws the stage, then the overlay's native views
// At a frame rate of 0 steps 3 to 5 are skipped: the stage's frames stop while input, timers and
// drawing (overlays) go on.
class Stage : public DisplayObjectContainer {
public:
    static constexpr double WIDTH = 640;
    static constexpr double HEIGHT = 1120;
    static constexpr double DEFAULT_FPS = 24;

    Stage();
    ~Stage() override;

    // The stage the process runs (the most recently built one that still lives).
    static Stage* current();

    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) { frameRate_ = fps < 0 ? 0 : fps; }
    uint64_t frameCount() const { return frameCount_; }

    // Runs `fn` once a frame (the handlers step), in subscription order, until removed or
    // `owner` is gone.
    ListenerId addFrameHandler(std::function<void()> fn, Owner owner);
    void removeFrameHandler(ListenerId id);

    enum class PointerAction { Down, Move, Up };
    // Pointer input in stage units. Moves count only while the finger (left button) is down.
    void queuePointer(PointerAction a, double x, double y);
    bool pointerDown() const { return pointerDown_; }
    Point pointerPosition() const { return pointer_; }
    double mouseX() const { return pointer_.x; }
    double mouseY() const { return pointer_.y; }

    // One pass of the procedure above.
    void runFrame();
    // Records each phase name as it starts (tests pin the order with it).
    std::function<void(const char*)> onPhase;
    // Draws the stage at the end of a pass (the window or the headless runner set it).
    std::function<void(Stage&)> presenter;

    // Topmost object that takes pointer input at a stage point; the stage itself when none.
    DisplayObject* objectUnderPoint(double x, double y);

    // Keyboard focus for input text fields.
    TextField* focus() const;
    void setFocus(TextField* tf);

    // The visible area in stage units (wider or taller screens show more than 640 x 1120).
    Rectangle visibleArea;

protected:
    Stage* asStage() override { return this; }

private:
    struct PointerMsg {
        PointerAction action;
        double x, y;
    };
    struct Handler {
        ListenerId id;
        std::function<void()> fn;
        Owner owner;
        bool removed = false;
    };
    void phase(const char* name);
    void processInput();
    void dispatchPointer(const PointerMsg& m);
    void setHover(DisplayObject* now, const PointerMsg& m);
    void runTimelines();
    void runHandlers();
    void sendPointer(DisplayObject* target, const char* type, const PointerMsg& m, bool bubbles);

    double frameRate_ = DEFAULT_FPS;
    uint64_t frameCount_ = 0;
    std::deque<PointerMsg> input_;
    bool pointerDown_ = false;
    Point pointer_;
    WeakRef<DisplayObject> pressTarget_;
    WeakRef<DisplayObject> hover_;
    std::vector<std::shared_ptr<Handler>> handlers_;
    ListenerId nextHandler_ = 1;
    WeakRef<TextField> focus_;
};

} // namespace rt
