#pragma once
#include "platform/MovieClip.h"

#include <cstdint>

namespace rt {
class TextField;
}

// The fever cool-down icon with its start button `btn`.
// FIXME: a stand-in: it shows a charging dial and never offers a fever; the fever mode fills it in later.
class FeverIcon : public rt::MovieClip {
public:
    static constexpr int32_t MODE_FEVER = 0;
    static constexpr int32_t MODE_CHARGING = 1;
    static constexpr int32_t MODE_FULL = 2;
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;

    FeverIcon();
    void _init();
    void update();
    void hideToNextUpdate();
    int32_t mode() const { return mode_; }
    bool isActive() const { return stat_ == STAT_ACTIVE; }

    rt::MovieClip* btn = nullptr;
    rt::DisplayObject* gauge = nullptr;
    rt::TextField* timelimit_text = nullptr;
    rt::DisplayObject* ng_mark = nullptr;

private:
    int32_t mode_ = MODE_CHARGING;
    int32_t stat_ = STAT_DEACTIVE;
};
