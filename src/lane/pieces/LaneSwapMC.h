#pragma once
#include "platform/Bitmap.h"
#include "platform/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>

class LaneRotateContainer;

// The hop of one lane picture during a reorder: half a circle of radius 60 about the midpoint of
// two slot holders in 7 frames; the end callback gets (end slot, start slot) on the 8th call.
class LaneSwapMC : public rt::Sprite {
public:
    static constexpr double RADIUS = 60;
    static constexpr int32_t FRAME_CNT_MAX = 7; // int(24 x 0.3)

    LaneSwapMC();
    void _start(int32_t sushiNo, LaneRotateContainer* startTarget, LaneRotateContainer* endTarget,
                std::function<void(int32_t endNo, int32_t startNo)> callEndFunction,
                std::shared_ptr<rt::BitmapData> bitmapData);
    void play_loop();
    void _del();
    void _remove();
    bool isActive() const { return stat_ == 1; }
    int32_t angle() const { return angle_; }
    int32_t angleStep() const { return step_; }
    rt::Bitmap* bitmap() const { return bitmap_; }

private:
    void placeAtMidpoint();
    void placePicture();

    rt::Sprite* in_ = nullptr;
    rt::Bitmap* bitmap_ = nullptr;
    rt::WeakRef<LaneRotateContainer> start_;
    rt::WeakRef<LaneRotateContainer> end_;
    std::function<void(int32_t, int32_t)> endFn_;
    int32_t stat_ = 0;
    int32_t frameCnt_ = 0;
    int32_t angle_ = 0;
    int32_t step_ = 0;
};
