#pragma once
#include "platform/MovieClip.h"
#include "platform/Tween.h"

#include <cstdint>

// The background laid over the screen during a fever, fading in and out over 36 frames.
class FeverHaikei : public rt::MovieClip {
public:
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;
    static constexpr int32_t FADE_FRAMES = 36;

    FeverHaikei();
    ~FeverHaikei() override;
    void _set();
    void _del();
    bool isActive() const { return stat_ == STAT_ACTIVE; }

private:
    int32_t stat_ = STAT_DEACTIVE;
    rt::WeakRef<rt::Tween> in_, out_;
};
