#pragma once
#include "game/Tweens.h"
#include "platform/MovieClip.h"

#include <array>
#include <cstdint>

// The merge combo counter of the lane: the count pops up beside the merging slot, grows in over
// 12 frames and fades over 36; a new combo moves and restarts it.
class ComboEffectMC : public rt::MovieClip {
public:
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;
    static constexpr int32_t DIGIT_STD_X = 0;

    ComboEffectMC();

    void _set(int32_t comboCount);
    void _del();
    bool isActive() const { return stat_ == STAT_ACTIVE; }
    double digitKankaku() const { return kankaku_; }

    std::array<rt::MovieClip*, 3> digits{};

private:
    void draw(int32_t count);

    int32_t stat_ = STAT_DEACTIVE;
    double kankaku_ = 0;
    int32_t stdScale_ = 1;
    int32_t stdAlpha_ = 1;
    PopUpTweens pop_;
};
