#pragma once
#include "platform/DisplayObject.h"

#include <cstdint>
#include <vector>

// Shows the available rewarded-offer buttons one at a time (the fever offer, the festival
// offer), switching every 120 frames.
// FIXME: a stand-in: it shows the first available button and never rotates, until the bonuses
// are built.
class RewardBtnDisplay {
public:
    static constexpr int32_t KIRIKAE_INTARVAL = 120;

    void regist(rt::DisplayObject& button);
    void activate(rt::DisplayObject& button);
    void deActivate(rt::DisplayObject& button, bool sugu = false);
    void deActivateAll();
    void play_loop();

    int32_t targetIndex() const { return targetIndex_; }
    bool isActive(const rt::DisplayObject& button) const;

private:
    int32_t indexOf(const rt::DisplayObject& button) const;

    std::vector<rt::WeakRef<rt::DisplayObject>> mcArray_;
    std::vector<bool> activeFlgs_;
    int32_t targetIndex_ = 0;
    int32_t cnt_ = KIRIKAE_INTARVAL - 3;
};
