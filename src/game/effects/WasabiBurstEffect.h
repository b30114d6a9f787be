#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <string>

// The stored wasabi boost: a waiting wasabi on frame 1, and a burst over frames 2 to 34 when a
// boost fires, which ends hidden with "EVENT_COMPLETE".
class WasabiBurstEffect : public rt::MovieClip {
public:
    static constexpr int32_t FRAME_END = 34;
    static inline const std::string EVENT_COMPLETE = "EVENT_COMPLETE";

    WasabiBurstEffect();
    void _set();
    void _start();
    bool isActive() const { return active_; }

private:
    void burstEnd();
    void takeRest();

    int32_t stdX_ = 0;
    int32_t stdY_ = 0;
    bool active_ = false;
    bool restTaken_ = false;
};
