/*
 * Swings a bitmap around the midpoint of two slot holders and then reports to a callback. `_start`
 * fixes the first angle and a whole-degree step; each `play_loop` call finds the midpoint afresh,
 * so the swing follows holders that move, then places the picture and advances the angle. The call
 * after the last step runs the callback and clears the clip, unless a new swing was started
 * meanwhile.
 */
#include "lane/pieces/LaneSwapMC.h"

#include "lane/pieces/LaneRotateContainer.h"
#include "shell/MyFuncs.h"

#include <cmath>

LaneSwapMC::LaneSwapMC()
{
    in_ = &addChild(std::make_unique<rt::Sprite>());
    bitmap_ = &in_->addChild(std::make_unique<rt::Bitmap>());
    mouseEnabled = false;
    mouseChildren = false;
}

void LaneSwapMC::placeAtMidpoint()
{
    LaneRotateContainer* s = start_.get();
    LaneRotateContainer* e = end_.get();
    if (!s || !e)
        return;
    // With s at 100 and e at 41 this is 41 + 59 / 2 = 70.5, cut to 70.
    x = std::trunc(e->x + (s->x - e->x) / 2);
    y = std::trunc(e->y + (s->y - e->y) / 2);
}

void LaneSwapMC::placePicture()
{
    double rad = angle_ * M_PI / 180;
    in_->x = std::cos(rad) * RADIUS;
    in_->y = std::sin(rad) * RADIUS;
}

void LaneSwapMC::_start(int32_t, LaneRotateContainer* startTarget, LaneRotateContainer* endTarget,
                        std::function<void(int32_t, int32_t)> callEndFunction, std::shared_ptr<rt::BitmapData> bitmapData)
{
    stat_ = 1;
    frameCnt_ = 0;
    visible = true;
    start_ = startTarget;
    end_ = endTarget;
    endFn_ = std::move(callEndFunction);
    bitmap_->bitmapData = std::move(bitmapData);
    bitmap_->smoothing = true;
    bitmap_->scaleX = bitmap_->scaleY = 0.8;
    if (auto& bd = bitmap_->bitmapData) {
        // Half the scaled size, so the picture's centre rides on the circle: a width of 100 gives
        // -40.
        bitmap_->x = -bd->width() * 0.8 / 2;
        bitmap_->y = -bd->height() * 0.8 / 2;
    }
    placeAtMidpoint();
    // The clip is already active here, so with a holder missing the frames still run and the
    // callback gets -1 for that slot.
    if (!startTarget || !endTarget)
        return;
    double dir = std::atan2(startTarget->y - y, startTarget->x - x) * 180 / M_PI;
    int32_t startAngle = static_cast<int32_t>(std::trunc(dir));
    int32_t opposite = static_cast<int32_t>(std::trunc(dir + 180));
    int32_t ahead = MyFuncs::getCircleDefShorter(18, startTarget->no(), endTarget->no());
    int32_t turn = ahead >= 1 && ahead <= 9 ? MyFuncs::getCircleDefShorter(360, startAngle, opposite)
                                            : MyFuncs::getCircleDefLonger(360, startAngle, opposite);
    // Whole-number division: a turn of 180 gives a step of 25. `play_loop` places before it adds,
    // so its seventh call draws 150 degrees from the start.
    step_ = turn / FRAME_CNT_MAX;
    angle_ = startAngle;
    placePicture();
}

void LaneSwapMC::play_loop()
{
    if (stat_ != 1)
        return;
    if (frameCnt_ < FRAME_CNT_MAX) {
        ++frameCnt_;
        placeAtMidpoint();
        placePicture();
        angle_ += step_;
        return;
    }
    LaneRotateContainer* s = start_.get();
    LaneRotateContainer* e = end_.get();
    int32_t endNo = e ? e->no() : -1;
    int32_t startNo = s ? s->no() : -1;
    // Moved out first, so a `_start` made inside the callback can store its own function without
    // replacing the one running. The weak reference tells whether the clip survived the call.
    auto fn = std::move(endFn_);
    rt::WeakRef<LaneSwapMC> self(this);
    if (fn)
        fn(endNo, startNo);
    // The callback may have started the next swing on this clip.
    if (self && frameCnt_ >= FRAME_CNT_MAX && !endFn_)
        _del();
}

void LaneSwapMC::_del()
{
    stat_ = 0;
    visible = false;
    frameCnt_ = 0;
    endFn_ = nullptr;
    _remove();
}

void LaneSwapMC::_remove() { bitmap_->bitmapData.reset(); }
