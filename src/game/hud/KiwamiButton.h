#pragma once
#include "platform/MovieClip.h"

#include <cstdint>

class StatesManager;

// The final-mode button: one of three looks, chosen by the background setting, and a halo.
class KiwamiButton : public rt::MovieClip {
public:
    explicit KiwamiButton(StatesManager* stm = nullptr);
    // The look (frame 1 .. 3) for a background setting.
    static int32_t frameOf(int32_t haikeiNo);

    rt::MovieClip* gokou = nullptr;
    rt::DisplayObject* tap_area = nullptr;
};
