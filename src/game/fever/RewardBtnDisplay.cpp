#include "game/fever/RewardBtnDisplay.h"

#include "shell/MyFuncs.h"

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
    cnt_ = KIRIKAE_INTARVAL;
}

void RewardBtnDisplay::play_loop()
{
    if (cnt_ < KIRIKAE_INTARVAL) {
        ++cnt_;
        return;
    }
    int32_t shown = -1;
    for (size_t i = 0; i < mcArray_.size(); ++i) {
        if (activeFlgs_[i] && shown < 0)
            shown = static_cast<int32_t>(i);
        if (auto* b = mcArray_[i].get())
            b->visible = static_cast<int32_t>(i) == shown;
    }
    if (shown < 0)
        return;
    targetIndex_ = shown;
    cnt_ = 0;
}
