#pragma once
#include "platform/Tween.h"
#include "shell/Effect.h"

#include <cstdint>
#include <string>

namespace rt {
class Bitmap;
}
class MC_SUSHI_Container;

// A freshly drawn topping flying from the topping spot onto the board cell whose rice was
// tapped, growing to 1.7 times its size over 6 frames; it ends with "EVENT_COMPLETE".
class NetaPutEffect : public Effect {
public:
    static constexpr int32_t TWEEN_FRAME_NUM = 6;
    static constexpr double SCALE_TO = 1.7;
    static constexpr double TARGET_OFFSET = 30;
    static inline const std::string EVENT_COMPLETE = "EVENT_COMPLETE";

    NetaPutEffect();
    ~NetaPutEffect() override;
    // The cell, as an MC_SUSHI_Container*.
    void _set(const std::any& data = {}) override;
    void _del() override;
    void _setNeta(int32_t sushiNo);

    MC_SUSHI_Container* target() const { return target_.get(); }
    const rt::Bitmap& picture() const { return *picture_; }

private:
    rt::WeakRef<MC_SUSHI_Container> target_;
    rt::Bitmap* picture_ = nullptr;
    rt::WeakRef<rt::Tween> x_, y_, scaleX_, scaleY_;
};
