/*
 * Runs one flight at a time: _start() arms it, play_loop() moves the clip towards its target and
 * finish() ends it, calling back only on arrival.
 */
#include "lane/KyuinManager.h"

#include "lane/pieces/LaneRotateContainer.h"

bool KyuinManager::_start(int32_t x, int32_t y, std::unique_ptr<rt::DisplayObject> picture,
                          LaneRotateContainer* target, std::function<void(LaneRotateContainer&)> callback)
{
    if (isKyuin_ || !picture || !target || !kyuinMC_)
        return false;
    kyuinMC_->_set(std::move(picture));
    kyuinMC_->_on();
    kyuinMC_->x = x;
    kyuinMC_->y = y;
    targetMC_ = target;
    callbackFunction_ = std::move(callback);
    cnt_ = 0;
    isKyuin_ = true;
    return true;
}

void KyuinManager::finish(bool arrived)
{
    // The state is cleared before the callback runs, so the callback sees isKyuin() false.
    isKyuin_ = false;
    auto cb = std::move(callbackFunction_);
    callbackFunction_ = nullptr;
    LaneRotateContainer* target = targetMC_.get();
    if (arrived && cb && target)
        cb(*target);
    if (kyuinMC_)
        kyuinMC_->_del();
}

void KyuinManager::play_loop()
{
    if (!isKyuin_ || !kyuinMC_)
        return;
    LaneRotateContainer* target = targetMC_.get();
    // The target slot is gone, so the flight ends without calling back.
    if (!target) {
        finish(false);
        return;
    }
    int32_t dx = static_cast<int32_t>(target->x - kyuinMC_->x);
    int32_t dy = static_cast<int32_t>(target->y - kyuinMC_->y);
    // Compares squares, 30 * 30 = 900. Each step covers 0.3 of the gap: from 100 away with the
    // target at rest, about 70, 49, 34 and 24 remain, and the fifth call arrives.
    if (dx * dx + dy * dy < 900) {
        finish(true);
        return;
    }
    kyuinMC_->x += 0.3 * dx;
    kyuinMC_->y += 0.3 * dy;
    if (cnt_ >= CNT_MAX)
        finish(true);
    else
        ++cnt_;
}

void KyuinManager::_delete()
{
    kyuinMC_ = nullptr;
    targetMC_.reset();
    callbackFunction_ = nullptr;
    isKyuin_ = false;
}
