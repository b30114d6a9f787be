#pragma once
#include "platform/DisplayObject.h"
#include "platform/Tween.h"

#include <cstdint>
#include <vector>

// Shows the available rewarded-offer buttons one at a time (the fever offer, the festival
// offer): every 120 frames the next available one grows in over 12 frames while the one before
// shrinks out. Owned by the scene, which steps it in its normal mode.
class RewardBtnDisplay {
public:
    static constexpr int32_t KIRIKAE_INTARVAL = 120;
    static constexpr int32_t TWEEN_FRAMES = 12;

    ~RewardBtnDisplay();
    void regist(rt::DisplayObject& button);
    void activate(rt::DisplayObject& button);
    void deActivate(rt::DisplayObject& button, bool sugu = false);
    void deActivateAll();
    void play_loop();

    int32_t targetIndex() const { return targetIndex_; }
    bool isActive(const rt::DisplayObject& button) const;

private:
    int32_t indexOf(const rt::DisplayObject& button) const;
    void growIn(rt::DisplayObject& button);
    void shrinkOut(rt::DisplayObject& button);

    std::vector<rt::WeakRef<rt::DisplayObject>> mcArray_;
    std::vector<bool> activeFlgs_;
    int32_t targetIndex_ = 0;
    // The first evaluation comes on the fourth step.
    int32_t cnt_ = KIRIKAE_INTARVAL - 3;
    rt::WeakRef<rt::Tween> tween_in_X, tween_in_Y, tween_in_A, tween_out_X, tween_out_Y, tween_out_A;
    rt::WeakRef<rt::DisplayObject> shrinking_;
};
