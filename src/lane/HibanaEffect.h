#pragma once
#include "platform/MovieClip.h"

#include <cstdint>

// One spark of the lane's spark layer: its picture shows frames 2 up to the last but one, one
// per step, and the spark ends on the step after. Frame 1 rests the picture and its inner
// animation `_in`; entering frame 2 starts `_in` again (both are frame actions of the symbol).
class HibanaEffect : public rt::MovieClip {
public:
    HibanaEffect();

    void _set();
    void play_loop();
    bool isActive() const { return active_; }
    int32_t FRAME_CNT_MAX() const { return totalFrames(); }

private:
    bool active_ = false;
    int32_t frameCnt_ = 0;
};
