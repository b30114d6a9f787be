#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <functional>
#include <memory>

// A looping preview over a slot or cell, a 34-frame clip of its own: the new-sushi marker of the
// lane and the board (NewYokokuMC) and the board's merge preview (MergeYokokuMC). It rests hidden
// on frame 1 and loops frames 2 to 34 while active; `_set` restarts the loop and puts the picture
// of the number into `_container` when the number changes.
class YokokuMC : public rt::MovieClip {
public:
    static constexpr int32_t LOOP_FIRST = 2;
    static constexpr int32_t LOOP_LAST = 34;
    using PictureFactory = std::function<std::unique_ptr<rt::DisplayObject>(int32_t sushiNo)>;

    void _set(int32_t n);
    void _del();
    bool isActive() const { return active_; }
    // Where the owner's sushi pictures come from (by default the factory's).
    void setPictures(PictureFactory pictures) { pictures_ = std::move(pictures); }

    int32_t shownNo() const { return shownNo_; }
    int32_t frame() const { return currentFrame(); }
    int32_t restartFrame() const { return restartFrame_; }

    rt::Sprite* _container = nullptr;

protected:
    YokokuMC(const char* symbol, int32_t restartFrame);

private:
    PictureFactory pictures_;
    int32_t restartFrame_;
    bool active_ = false;
    int32_t shownNo_ = -1;
};

// The new-sushi preview restarts from frame 2.
class NewYokokuMC : public YokokuMC {
public:
    NewYokokuMC() : YokokuMC("NewYokokuMC", LOOP_FIRST) {}
};

// The merge preview restarts from the middle of its 34 frames.
class MergeYokokuMC : public YokokuMC {
public:
    static constexpr int32_t RESTART_FRAME = 17;
    MergeYokokuMC() : YokokuMC("MergeYokokuMC", RESTART_FRAME) {}
};
