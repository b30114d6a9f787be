#pragma once
#include "platform/MovieClip.h"
#include "platform/Tween.h"

#include <cstdint>
#include <memory>

namespace rt {
class Bitmap;
}

// The background laid over the screen during a fever, fading in and out over 36 frames. Once
// it has faded in over the background it covers (`setUnder`), it shows one opaque picture of the
// two and the background below rests undrawn, so a fever frame draws one screen-sized picture,
// as a normal frame does.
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
    // The sibling this background lies over (the screen's background picture).
    void setUnder(rt::DisplayObject* under) { under_ = under; }
    bool isCovering() const { return covering_; }

    rt::DisplayObject* picture = nullptr;

private:
    void cover(bool on);

    int32_t stat_ = STAT_DEACTIVE;
    rt::WeakRef<rt::Tween> in_, out_;
    rt::WeakRef<rt::DisplayObject> under_;
    rt::Bitmap* opaque_ = nullptr;
    bool covering_ = false;
};
