#pragma once
#include "platform/MovieClip.h"

#include <cstdint>

// The fire over the lane while the fever spin is over its top speed: fades in over 12 steps,
// out over 24.
class LaneFireEffect : public rt::MovieClip {
public:
    static constexpr int32_t STAT_CLOSED = 0;
    static constexpr int32_t STAT_OPENING = 1;
    static constexpr int32_t STAT_OPENED = 2;
    static constexpr int32_t STAT_CLOSING = 3;
    static constexpr int32_t START_FRAME_NUM = 12;
    static constexpr double START_ADD_ALPHA = 1.0 / 12;
    static constexpr int32_t END_FRAME_NUM = 24;
    static constexpr double END_ADD_ALPHA = -1.0 / 24;

    LaneFireEffect();
    void _start();
    bool _end();
    void play_loop();
    int32_t stat() const { return stat_; }

private:
    int32_t stat_ = STAT_CLOSED;
    int32_t frameCnt_ = 0;
};
