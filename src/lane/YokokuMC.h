#pragma once
#include "platform/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>

// A looping preview over a slot or cell: the new-sushi marker of the lane and the board
// (NewYokokuMC) and the board's merge preview (MergeYokokuMC). Hidden and off the pointer at
// rest; `_set` restarts the loop and shows the picture of the number when it changes.
class YokokuMC : public rt::Sprite {
public:
    static constexpr int32_t LOOP_FIRST = 2;
    static constexpr int32_t LOOP_LAST = 34;
    using PictureFactory = std::function<std::unique_ptr<rt::DisplayObject>(int32_t sushiNo)>;

    YokokuMC(PictureFactory pictures, int32_t restartFrame);

    void _set(int32_t n);
    void _del();
    bool isActive() const { return active_; }
    void play_loop();

    int32_t shownNo() const { return shownNo_; }
    int32_t frame() const { return frame_; }

private:
    PictureFactory pictures_;
    int32_t restartFrame_;
    bool active_ = false;
    int32_t frame_ = 1;
    int32_t shownNo_ = -1;
    rt::DisplayObject* picture_ = nullptr;
};

// The new-sushi preview restarts from frame 2, the merge preview from the middle of its loop.
inline std::unique_ptr<YokokuMC> makeNewYokokuMC(YokokuMC::PictureFactory f)
{
    return std::make_unique<YokokuMC>(std::move(f), YokokuMC::LOOP_FIRST);
}
inline std::unique_ptr<YokokuMC> makeMergeYokokuMC(YokokuMC::PictureFactory f)
{
    return std::make_unique<YokokuMC>(std::move(f), (YokokuMC::LOOP_FIRST + YokokuMC::LOOP_LAST) / 2);
}
