#pragma once
#include "platform/MovieClip.h"
#include "popups/HolderPicture.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace rt {
class TextField;
}

// The banner that announces newly unlocked achievements, one after another: the scene queues
// them (`_set`, each once) and steps the banner every frame. A banner shows the clip's frames
// 1 .. last, one per step; taking the next one from the queue (its name, picture and sound, and
// the saved mark that it was announced) is a step of its own.
class AchievementNotice : public rt::MovieClip {
public:
    static constexpr std::int32_t STAT_IDLE = 0;
    static constexpr std::int32_t STAT_SHOWING = 1;

    AchievementNotice();
    void _set(int32_t no);
    void play_loop();

    const std::deque<int32_t>& queue() const { return queue_; }
    std::int32_t stat() const { return stat_; }
    // The achievement of the banner showing now, if any.
    std::optional<std::int32_t> showing() const { return showing_; }
    const HolderPicture& iconPicture() const { return icon_; }

    rt::TextField& title_text;
    rt::DisplayObjectContainer& icon_mc;

private:
    void take();

    HolderPicture icon_;
    std::deque<int32_t> queue_;
    std::int32_t stat_ = STAT_IDLE;
    std::int32_t frameCnt_ = 1;
    std::optional<std::int32_t> showing_;
};
