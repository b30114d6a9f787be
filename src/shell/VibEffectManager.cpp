/*
 * Shakes registered clips around the positions they had when added. addTarget() stores a clip and
 * its rest position at the same index of three parallel vectors, _start() arms the counter, and
 * play_loop() moves the clips one step per call until _reset() puts them back and calls the
 * completion listener.
 */
#include "shell/VibEffectManager.h"

#include <cmath>
#include <numbers>

void VibEffectManager::_remove()
{
    targets_.clear();
    targetsStdPosX_.clear();
    targetsStdPosY_.clear();
}

void VibEffectManager::addTarget(rt::DisplayObject* target)
{
    if (!target)
        return;
    targets_.emplace_back(target);
    targetsStdPosX_.push_back(target->x);
    targetsStdPosY_.push_back(target->y);
}

void VibEffectManager::_start(std::int32_t frame, std::int32_t vibLevel, bool verticalFlg, bool horizontalFlg)
{
    stat_ = STAT_ON;
    cnt_ = 0;
    cntMax_ = frame;
    vibLevel_ = vibLevel;
    verticalFlg_ = verticalFlg;
    horizontalFlg_ = horizontalFlg;
}

void VibEffectManager::play_loop()
{
    if (stat_ != STAT_ON)
        return;
    const double c = cnt_;
    const double n = cntMax_;
    const double amp = static_cast<double>(vibLevel_) * vibLevel_;
    // NOTE: with no frames the shake ends on this step at rest; e^(-0/0) would only give NaN.
    if (cntMax_ != 0) {
        const double decay = std::exp(-c / n);
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            auto* t = targets_[i].get();
            if (!t)
                continue;
            // Level 3 over 10 frames gives an offset of 9 at count 0 and 9 * e^-0.3 * cos(pi),
            // about -6.7, at count 3.
            if (horizontalFlg_)
                t->x = targetsStdPosX_[i] + amp * decay * std::cos(c * std::numbers::pi / 3);
            if (verticalFlg_)
                t->y = targetsStdPosY_[i] + amp * decay * std::cos(c * std::numbers::pi / 2);
        }
    }
    // A shake of 10 frames takes 11 calls; the one at count 10 ends at rest.
    if (cnt_ < cntMax_)
        ++cnt_;
    else
        _reset();
}

void VibEffectManager::_reset()
{
    stat_ = STAT_OFF;
    cnt_ = 0;
    cntMax_ = 0;
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (auto* t = targets_[i].get()) {
            t->x = targetsStdPosX_[i];
            t->y = targetsStdPosY_[i];
        }
    auto it = altEventFunctions_.find(AltEvent::COMPLETE);
    if (it != altEventFunctions_.end() && it->second) {
        // The state is already off and a copy is called, so the listener may start a new shake or
        // replace itself.
        auto fn = it->second;
        fn();
    }
}

void VibEffectManager::addAltEventListener(AltEvent e, std::function<void()> fn) { altEventFunctions_[e] = std::move(fn); }
