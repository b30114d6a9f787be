#pragma once
#include "game/Tweens.h"
#include "game/effects/Snapshot.h"
#include "platform/MovieClip.h"
#include "shell/Effect.h"

#include <string>

namespace rt {
class MovieClip;
class TextField;
}

// A multiplier pop-up: "×" and the value grow in over 12 frames, then fade over 36.
class PlateBairitsuEffect : public Effect {
public:
    PlateBairitsuEffect();
    // The value as a text.
    void _set(const std::any& data = {}) override;

    rt::TextField* _text = nullptr;

protected:
    explicit PlateBairitsuEffect(const char* symbol);
    void show(const std::string& value);
    // The pop-up is drawn once a showing; the frames grow and fade its picture.
    void freeze() { snapshot_.take(*this, *clip_); }

    rt::MovieClip* clip_ = nullptr;

private:
    Snapshot snapshot_;
    int32_t stdScale_ = 1;
    int32_t stdAlpha_ = 1;
    PopUpTweens pop_;
};

// The fever multiplier pop-up: its picture shows frame (multiplier - 1).
class FeverBairitsuEffect : public PlateBairitsuEffect {
public:
    FeverBairitsuEffect();
    // The multiplier as a whole number.
    void _set(const std::any& data = {}) override;

    rt::MovieClip* pic_mc = nullptr;
};
