#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <deque>

// The banner that announces newly unlocked achievements one after another.
// FIXME: a stand-in: it keeps the queue but shows no banner, until the achievement screens are built.
class AchievementNotice : public rt::MovieClip {
public:
    AchievementNotice();
    void _set(int32_t no);
    void play_loop();
    const std::deque<int32_t>& queue() const { return queue_; }

private:
    std::deque<int32_t> queue_;
};
