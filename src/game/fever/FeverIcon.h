#pragma once
#include "platform/MovieClip.h"

#include <cstdint>

namespace rt {
class TextField;
}
class SphereGauge;
class StatesManager;

// The fever icon: during the hour after a fever a dial with the time left, then the fever start
// button `btn`, barred with `ng_mark` while the lane earns nothing.
class FeverIcon : public rt::MovieClip {
public:
    static constexpr int32_t MODE_FEVER = 0;
    static constexpr int32_t MODE_CHARGING = 1;
    static constexpr int32_t MODE_FULL = 2;
    static constexpr int32_t STAT_DEACTIVE = 0;
    static constexpr int32_t STAT_ACTIVE = 1;

    // The game state is the application's unless given (tests).
    explicit FeverIcon(StatesManager* stm = nullptr);
    void _init();
    void update();
    void hideToNextUpdate();
    int32_t mode() const { return mode_; }
    bool isActive() const { return stat_ == STAT_ACTIVE; }

    rt::MovieClip* btn = nullptr;
    SphereGauge* gauge = nullptr;
    rt::TextField* timelimit_text = nullptr;
    rt::DisplayObject* ng_mark = nullptr;

private:
    StatesManager* stm_ = nullptr;
    int32_t mode_ = MODE_CHARGING;
    int32_t stat_ = STAT_DEACTIVE;
};
