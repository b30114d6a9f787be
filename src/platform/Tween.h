#pragma once
#include "platform/DisplayObject.h"
#include "platform/Easing.h"
#include "platform/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

enum class TweenProp { X, Y, Alpha, ScaleX, ScaleY, Rotation };
TweenProp tweenPropFromName(const std::string& name); // "x", "y", "alpha", "scaleX", "scaleY", "rotation"

// A property tween stepped by stage frames. Step k of a frame tween shows time k (clamped to
// the duration); a seconds tween counts 1/frameRate seconds a step. The step that reaches the
// duration shows the end value and sends "motionFinish" (or loops back when looping). A zero
// duration shows the end value on the first step. A tween whose target died stops quietly.
// Its first step after a start (or a resume) comes in the frame after the one that started it.
class Tween : public EventDispatcher {
public:
    static constexpr const char* MOTION_FINISH = "motionFinish";
    static constexpr const char* MOTION_CHANGE = "motionChange";
    static constexpr const char* MOTION_LOOP = "motionLoop";

    // Starts at once and shows `begin`, as the platform's tween does.
    Tween(DisplayObject& target, TweenProp prop, EaseFn ease, double begin, double finish, double duration,
          bool useSeconds = false);
    // A tween of any value through a setter, which runs only while `owner` lives.
    Tween(std::function<void(double)> setter, Owner owner, EaseFn ease, double begin, double finish, double duration,
          bool useSeconds = false);
    ~Tween() override;

    // Builds a tween that the runner keeps alive until it finishes or its target dies.
    static WeakRef<Tween> play(DisplayObject& target, TweenProp prop, EaseFn ease, double begin, double finish,
                               double duration, bool useSeconds = false);

    void start();   // from the beginning
    void stop();    // stays where it is
    void resume();  // goes on from where it stopped
    void rewind(double t = 0);
    void fforward();
    void continueTo(double finish, double duration);
    void yoyo();

    bool looping = false;
    bool isPlaying() const { return playing_; }
    double position() const { return position_; }
    double time() const { return time_; }
    double begin() const { return begin_; }
    double finish() const { return finish_; }
    double duration() const { return duration_; }
    bool useSeconds() const { return useSeconds_; }

    std::function<void()> onFinish;

    // One step; the runner calls it once per stage frame.
    void step(double frameRate);

private:
    friend class TweenRunner;
    void setTime(double t);
    void update();
    void apply(double v);
    WeakRef<DisplayObject> target_;
    TweenProp prop_ = TweenProp::X;
    std::function<void(double)> setter_;
    Owner setterOwner_{std::weak_ptr<void>()};
    bool hasSetter_ = false;
    EaseFn ease_;
    double begin_, finish_, duration_;
    bool useSeconds_;
    double time_ = 0;
    double position_ = 0;
    bool playing_ = false;
    bool selfOwned_ = false;
    // The frame (of the runner's count) that started it; 0 when started between frames.
    uint64_t startFrame_ = 0;
};

// Steps every playing tween once per stage frame, in the order they started. The stage marks
// each of its frames, so that a tween started during one (by input, a delayed call, a frame
// script, a frame handler or another tween's end) waits for the next.
class TweenRunner {
public:
    static TweenRunner& instance();
    void beginFrame();
    void endFrame();
    void step();
    void add(Tween& t);
    void remove(Tween& t);
    void adopt(std::unique_ptr<Tween> t);
    std::size_t playingCount() const;

private:
    friend class Tween;
    // The frame now running, counted from 1; 0 between frames.
    uint64_t frame_ = 0;
    uint64_t frames_ = 0;
    std::vector<WeakRef<Tween>> playing_;
    std::vector<std::unique_ptr<Tween>> owned_;
};

} // namespace rt
