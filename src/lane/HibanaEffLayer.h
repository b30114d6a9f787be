#pragma once
#include "platform/Sprite.h"

#include <array>
#include <cstdint>

class HibanaEffect;

// The lane's layer of 12 sparks (`effect0` to `effect11` of its layout) shown at the fever speed
// levels: a number of them at once, or one more every 4th step while the loop runs. Shown from a
// `display` until the step after the last spark has ended.
class HibanaEffLayer : public rt::Sprite {
public:
    static constexpr int32_t EFFECT_NUM = 12;
    static constexpr int32_t LOOP_DISPLAY_CNT_MAX = 3;

    HibanaEffLayer();

    void display(uint32_t num);
    void displayLoop() { loopFlg_ = true; }
    void displayLoopStop()
    {
        loopFlg_ = false;
        loopCnt_ = 0;
    }
    void play_loop();

    bool isActive() const { return active_; }
    bool isLooping() const { return loopFlg_; }
    int32_t activeCount() const;
    const HibanaEffect& effect(int32_t i) const { return *effects_[static_cast<size_t>(i)]; }

private:
    std::array<HibanaEffect*, EFFECT_NUM> effects_{};
    bool active_ = false;
    bool loopFlg_ = false;
    int32_t loopCnt_ = 0;
};
