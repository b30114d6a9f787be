/*
 * Counts unpaused steps up to the maximum, then stops and calls the function.
 */
#include "shell/FrameCounter.h"

void FrameCounter::setCount(std::int32_t countMax, std::function<void()> fn)
{
    countMax_ = countMax;
    if (fn)
        timeupFunction = std::move(fn);
}

void FrameCounter::_start(std::int32_t countMax, std::function<void()> fn)
{
    // A negative maximum, the default, keeps the one already set.
    if (countMax >= 0)
        countMax_ = countMax;
    if (fn)
        timeupFunction = std::move(fn);
    stat_ = STAT_ACTIVE;
    count_ = 0;
    pauseFlg_ = false;
}

void FrameCounter::_reset()
{
    count_ = 0;
    countMax_ = 0;
    stat_ = STAT_DEACTIVE;
}

void FrameCounter::play_loop()
{
    if (stat_ != STAT_ACTIVE || pauseFlg_)
        return;
    // With a maximum of 2, two steps count to 1 and 2 and the third fires.
    if (count_ < countMax_) {
        ++count_;
        return;
    }
    // Stopped before the call, so that a _start inside the function stays in force.
    stat_ = STAT_DEACTIVE;
    if (timeupFunction) {
        auto fn = timeupFunction; // it may set a new function while it runs
        fn();
    }
}
