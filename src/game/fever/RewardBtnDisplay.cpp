/*
 * Rotates through registered buttons, growing the next active one in while the one before shrinks
 * out. activate and deActivate only set a button's flag and run or stop its child animation;
 * play_loop makes the visible change once its counter is full. The buttons are held by weak
 * references, so each use checks that the button still exists.
 */
#include "game/fever/RewardBtnDisplay.h"

#include "game/Tweens.h"
#include "shell/MyFuncs.h"

RewardBtnDisplay::~RewardBtnDisplay()
{
    Tweens::stop({&tween_in_X, &tween_in_Y, &tween_in_A, &tween_out_X, &tween_out_Y, &tween_out_A});
}

// Gives -1 for a button that was not registered; the index found also applies to activeFlgs_,
// which runs parallel to mcArray_.
int32_t RewardBtnDisplay::indexOf(const rt::DisplayObject& button) const
{
    for (size_t i = 0; i < mcArray_.size(); ++i)
        if (mcArray_[i].get() == &button)
            return static_cast<int32_t>(i);
    return -1;
}

bool RewardBtnDisplay::isActive(const rt::DisplayObject& button) const
{
    int32_t i = indexOf(button);
    return i >= 0 && activeFlgs_[static_cast<size_t>(i)];
}

// Register a button once only. A second entry would stay inactive, because indexOf finds the
// first, and play_loop would hide the button through it.
void RewardBtnDisplay::regist(rt::DisplayObject& button)
{
    mcArray_.emplace_back(&button);
    activeFlgs_.push_back(false);
    MyFuncs::childStop(button);
}

void RewardBtnDisplay::activate(rt::DisplayObject& button)
{
    int32_t i = indexOf(button);
    if (i < 0)
        return;
    activeFlgs_[static_cast<size_t>(i)] = true;
    MyFuncs::childStart(button);
}

void RewardBtnDisplay::deActivate(rt::DisplayObject& button, bool sugu)
{
    int32_t i = indexOf(button);
    if (i < 0)
        return;
    activeFlgs_[static_cast<size_t>(i)] = false;
    MyFuncs::childStop(button);
    // The button stays shown until the next evaluation; `sugu` brings that to the next step.
    if (sugu)
        cnt_ = KIRIKAE_INTARVAL;
}

void RewardBtnDisplay::deActivateAll()
{
    for (size_t i = 0; i < mcArray_.size(); ++i) {
        activeFlgs_[i] = false;
        if (auto* b = mcArray_[i].get()) {
            b->visible = false;
            MyFuncs::childStop(*b);
        }
    }
    // A full counter makes the next step evaluate, so a button activated after this appears
    // without a wait.
    cnt_ = KIRIKAE_INTARVAL;
}

void RewardBtnDisplay::growIn(rt::DisplayObject& button)
{
    Tweens::stop({&tween_in_X, &tween_in_Y, &tween_in_A});
    button.visible = true;
    auto ease = rt::Ease::regularEaseIn;
    tween_in_X = rt::Tween::play(button, rt::TweenProp::ScaleX, ease, 0, 1, TWEEN_FRAMES);
    tween_in_Y = rt::Tween::play(button, rt::TweenProp::ScaleY, ease, 0, 1, TWEEN_FRAMES);
    tween_in_A = rt::Tween::play(button, rt::TweenProp::Alpha, ease, 0, 1, TWEEN_FRAMES);
}

void RewardBtnDisplay::shrinkOut(rt::DisplayObject& button)
{
    // A shrink cut short ends as if it had run out: its button hidden.
    if (auto* before = shrinking_.get(); before && tween_out_X)
        before->visible = false;
    Tweens::stop({&tween_out_X, &tween_out_Y, &tween_out_A});
    auto ease = rt::Ease::regularEaseIn;
    tween_out_X = rt::Tween::play(button, rt::TweenProp::ScaleX, ease, 1, 0, TWEEN_FRAMES);
    tween_out_Y = rt::Tween::play(button, rt::TweenProp::ScaleY, ease, 1, 0, TWEEN_FRAMES);
    tween_out_A = rt::Tween::play(button, rt::TweenProp::Alpha, ease, 1, 0, TWEEN_FRAMES);
    // Remembered so that the next shrinkOut can hide this button if its shrink is still running.
    shrinking_ = &button;
    rt::WeakRef<rt::DisplayObject> b(&button);
    tween_out_X->onFinish = [b] {
        if (auto* p = b.get())
            p->visible = false;
    };
}

// Counts until the interval is full and then evaluates. While no button is active the counter
// stays full, so each step looks again and a newly activated button appears at once.
void RewardBtnDisplay::play_loop()
{
    if (cnt_ < KIRIKAE_INTARVAL) {
        ++cnt_;
        return;
    }
    const int32_t n = static_cast<int32_t>(mcArray_.size());
    if (n == 0)
        return;
    const int32_t prev = targetIndex_;
    bool any = false;
    // From the button after the last one shown, wrapping round: the first available one.
    for (int32_t k = 1; k <= n; ++k) {
        // With three buttons and 1 shown last, the order is 2, 0, 1, so the same button is chosen
        // again only if no other is active. If none is active, the index ends where it began.
        targetIndex_ = (prev + k) % n;
        if (activeFlgs_[static_cast<size_t>(targetIndex_)]) {
            any = true;
            break;
        }
    }
    rt::DisplayObject* target = mcArray_[static_cast<size_t>(targetIndex_)].get();
    // Read before the loop below overwrites the visibility.
    bool targetWasShown = target && target->visible;
    // The button shown last stays visible if it is still active, so that it can be seen shrinking;
    // one that has been deactivated vanishes here without a shrink.
    for (int32_t i = 0; i < n; ++i)
        if (auto* b = mcArray_[static_cast<size_t>(i)].get())
            b->visible = activeFlgs_[static_cast<size_t>(i)] && (i == targetIndex_ || i == prev);
    if (!any)
        return;
    if (targetIndex_ != prev) {
        if (auto* p = mcArray_[static_cast<size_t>(prev)].get(); p && p->visible)
            shrinkOut(*p);
        if (target)
            growIn(*target);
    } else if (target && !targetWasShown) {
        growIn(*target);
    }
    // Starts a new wait of 120 counting steps; the evaluation follows on the step after them.
    cnt_ = 0;
}
