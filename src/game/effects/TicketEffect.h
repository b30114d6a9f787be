#pragma once
#include "platform/MovieClip.h"
#include "platform/Tween.h"

#include <cstdint>
#include <string>

namespace rt {
class Bitmap;
}

// A won ticket's picture flying from its resting place to the ticket button in 12 frames; it
// ends hidden at the target with "EVENT_COMPLETE".
class TicketEffect : public rt::MovieClip {
public:
    static constexpr int32_t FRAME_NUM = 12;
    static inline const std::string EVENT_COMPLETE = "EVENT_COMPLETE";

    TicketEffect();
    ~TicketEffect() override;

    void _start(int32_t targetX, int32_t targetY, int32_t typeNo);
    void _remove();
    bool isActive() const { return active_; }

    rt::Sprite* _in = nullptr;

private:
    void arrive();

    rt::Bitmap* picture_ = nullptr;
    int32_t stdX_ = 0;
    int32_t stdY_ = 0;
    bool active_ = false;
    bool restTaken_ = false;
    rt::WeakRef<rt::Tween> x_, y_;
};
