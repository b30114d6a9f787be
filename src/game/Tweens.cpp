/*
 * Starts the scale and fade tweens of counters, buttons and boards, each start first dropping the
 * tweens of the one before.
 */
#include "game/Tweens.h"

void PopUpTweens::start(rt::DisplayObject& target, std::function<void()> onEnd)
{
    stop();
    auto bounce = rt::Ease::bounceEaseOut;
    scaleX_ = rt::Tween::play(target, rt::TweenProp::ScaleX, bounce, SCALE_FROM, 1, SCALE_FRAMES);
    scaleY_ = rt::Tween::play(target, rt::TweenProp::ScaleY, bounce, SCALE_FROM, 1, SCALE_FRAMES);
    // NOTE: the tweens end with their target, which owns this object, so `this` lives as long.
    rt::WeakRef<rt::DisplayObject> owner(&target);
    // Both scale tweens last 12 frames, so the finish of one is enough to start the fade.
    scaleX_->onFinish = [this, owner, onEnd = std::move(onEnd)] {
        rt::DisplayObject* t = owner.get();
        if (!t)
            return;
        alpha_ = rt::Tween::play(*t, rt::TweenProp::Alpha, rt::Ease::regularEaseOut, 1, 0, FADE_FRAMES);
        alpha_->onFinish = [owner, onEnd] {
            if (owner.get() && onEnd)
                onEnd();
        };
    };
}

void BounceTweens::start(rt::DisplayObject& target)
{
    // Read only once: a later start may interrupt a bounce, and the half-way scale would otherwise
    // become the new rest scale.
    if (restScale_ <= 0)
        restScale_ = target.scaleX;
    stop();
    x_ = rt::Tween::play(target, rt::TweenProp::ScaleX, ease_, restScale_ * factor_, restScale_, frames_);
    y_ = rt::Tween::play(target, rt::TweenProp::ScaleY, ease_, restScale_ * factor_, restScale_, frames_);
}
