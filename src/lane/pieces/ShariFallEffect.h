#pragma once
#include "platform/MovieClip.h"
#include "platform/Tween.h"

#include <cstdint>
#include <functional>

// The one rice drop of the board: `_in` fades in and falls from y -100 to 0 over 12 frames,
// then the end callback gets the cell index.
class ShariFallEffect : public rt::MovieClip {
public:
    static constexpr int32_t FRAME_LENGTH = 12;
    static constexpr double IN_START_Y = -100;
    static constexpr double IN_STD_Y = 0;

    explicit ShariFallEffect(std::function<void(int32_t index)> callback);
    ~ShariFallEffect() override;
    void start(int32_t index);
    void end();
    bool isActive() const { return active_; }
    int32_t index() const { return index_; }

    rt::DisplayObject* _in = nullptr;

private:
    std::function<void(int32_t)> callback_;
    rt::WeakRef<rt::Tween> alphaTween_;
    rt::WeakRef<rt::Tween> yTween_;
    bool active_ = false;
    int32_t index_ = -1;
};
