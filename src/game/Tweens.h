#pragma once
#include "platform/Tween.h"

#include <functional>
#include <initializer_list>

// The tweens of the main screen's pieces are fire-and-forget tweens of the runner, held weakly.
namespace Tweens {

// Stops a tween where it is and drops its end action; the handle is cleared.
inline void stop(rt::WeakRef<rt::Tween>& t)
{
    if (auto* p = t.get()) {
        p->onFinish = nullptr;
        p->stop();
    }
    t.reset();
}

inline void stop(std::initializer_list<rt::WeakRef<rt::Tween>*> ts)
{
    for (auto* t : ts)
        stop(*t);
}

} // namespace Tweens

// The pop-up of the screen's counters: the target grows in from 1.4 times its size to its size
// over 12 frames with a bounce, then fades out over 36; `onEnd` runs when the fade ends. A new
// pop-up drops the tweens and the end of the one before. Held by the piece it moves.
class PopUpTweens {
public:
    static constexpr int32_t SCALE_FRAMES = 12;
    static constexpr int32_t FADE_FRAMES = 36;
    static constexpr double SCALE_FROM = 1.4;

    ~PopUpTweens() { stop(); }
    void start(rt::DisplayObject& target, std::function<void()> onEnd);
    void stop() { Tweens::stop({&scaleX_, &scaleY_, &alpha_}); }

private:
    rt::WeakRef<rt::Tween> scaleX_, scaleY_, alpha_;
};

// A bounce of a button's or board's scale from `factor` times its rest scale back to it. The
// rest scale is the target's scale at its first bounce. Held by the piece it moves.
class BounceTweens {
public:
    BounceTweens(double factor, double frames, rt::EaseFn ease) : factor_(factor), frames_(frames), ease_(ease) {}
    ~BounceTweens() { stop(); }
    void start(rt::DisplayObject& target);
    void stop() { Tweens::stop({&x_, &y_}); }

private:
    double factor_;
    double frames_;
    rt::EaseFn ease_;
    double restScale_ = 0;
    rt::WeakRef<rt::Tween> x_, y_;
};
