#pragma once
#include "platform/MovieClip.h"
#include "platform/Tween.h"

#include <cstdint>

// One decorative rice grain of Raining Rice: falls 100 units over 19 frames, fading in over the
// first half and out over the second.
class ShariHoudaiEffect : public rt::MovieClip {
public:
    static constexpr int32_t FRAME_LENGTH = 19; // int(24 x 0.8)
    static constexpr double IN_START_Y = -100;
    static constexpr double IN_STD_Y = 0;

    ShariHoudaiEffect();
    ~ShariHoudaiEffect() override;
    void start();
    void end();
    bool isActive() const { return active_; }

    rt::DisplayObject* _in = nullptr;

private:
    rt::WeakRef<rt::Tween> yTween_;
    rt::WeakRef<rt::Tween> alphaTween_;
    bool active_ = false;
};
