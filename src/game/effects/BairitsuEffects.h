#pragma once
#include "platform/Tween.h"
#include "shell/Effect.h"

#include <string>

namespace rt {
class MovieClip;
class TextField;
}

// A multiplier pop-up: "×" and the value grow in over 12 frames, then fade over 36.
class PlateBairitsuEffect : public Effect {
public:
    static constexpr int32_t SCALE_FRAMES = 12;
    static constexpr int32_t FADE_FRAMES = 36;
    static constexpr double SCALE_FROM = 1.4;

    PlateBairitsuEffect();
    ~PlateBairitsuEffect() override;
    // The value as a text.
    void _set(const std::any& data = {}) override;

    rt::TextField* _text = nullptr;

protected:
    explicit PlateBairitsuEffect(const char* symbol);
    void show(const std::string& value);

    rt::MovieClip* clip_ = nullptr;

private:
    void stopTweens();

    int32_t stdScale_ = 1;
    int32_t stdAlpha_ = 1;
    rt::WeakRef<rt::Tween> scaleX_, scaleY_, alpha_;
};

// The fever multiplier pop-up: its picture shows frame (multiplier - 1).
class FeverBairitsuEffect : public PlateBairitsuEffect {
public:
    FeverBairitsuEffect();
    // The multiplier as a whole number.
    void _set(const std::any& data = {}) override;

    rt::MovieClip* pic_mc = nullptr;
};
