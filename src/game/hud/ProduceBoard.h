/*
 * Declares a display without mouse input whose owner passes each new amount to update.
 */
#pragma once
#include "platform/MovieClip.h"

namespace rt {
class TextField;
}

// The money one lap of the lane earns, as "<amount>/lap".
class ProduceBoard : public rt::MovieClip {
public:
    // Applies to the amount's characters only; TANNI_WIDTH is added once for the suffix.
    static constexpr double CHARACTER_WIDTH = 15.5;
    static constexpr double TANNI_WIDTH = 46;
    static constexpr double WIDTH_MAX = 300;
    static constexpr double MARK_MARGIN = 40;

    ProduceBoard();
    void update(double money);
    double textWidth() const { return width_; }

    rt::TextField* _text = nullptr;
    rt::DisplayObject* coin_mark = nullptr;

private:
    // 0 until the first update.
    double width_ = 0;
};
