#pragma once
#include "platform/MovieClip.h"
#include "popups/HolderPicture.h"

#include <cstdint>
#include <memory>

namespace rt {
class TextField;
}

// One slot of the achievement book: the achievement's picture once unlocked, else its lock with
// its number as the player counts (1 .. 87), a new mark while its detail was never opened, and
// the highlight of the selection. The slot takes the pointer as a whole.
class AchievementIcon : public rt::MovieClip {
public:
    static inline const std::string SYMBOL = "AchievementIcon";

    AchievementIcon();

    // A missing picture (no table row) shows the layout's "？？？" mark, never an old picture.
    void _update(std::int32_t no, std::shared_ptr<rt::BitmapData> bitmapData, bool locked, bool newRelease);
    void _select(bool on);

    rt::DisplayObjectContainer& _in;
    rt::DisplayObjectContainer& lock_mc;
    rt::TextField& no_text;
    rt::DisplayObject& new_mark;
    rt::DisplayObject& select_mc;

    const HolderPicture& picture() const { return picture_; }

private:
    HolderPicture picture_;
};
