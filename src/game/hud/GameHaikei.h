/*
 * Declares a background that takes no mouse input and holds one picture, replaced by update
 * according to the saved setting, or by TYPE_DEFAULT without a state manager.
 */
#pragma once
#include "platform/MovieClip.h"

#include <cstdint>

namespace rt {
class Bitmap;
}
class StatesManager;

// The main screen's background picture, chosen by the background setting when it is built.
class GameHaikei : public rt::MovieClip {
public:
    static constexpr int32_t TYPE_NUM = 5;
    static constexpr int32_t TYPE_DEFAULT = 0;
    static constexpr int32_t TYPE_BEACH = 1;
    static constexpr int32_t TYPE_WHITE = 2;
    static constexpr int32_t TYPE_SKY = 3;
    static constexpr int32_t TYPE_FUJINAMI = 4;
    static constexpr int32_t HOLDER_X = -120;
    static constexpr int32_t HOLDER_Y = -150;

    explicit GameHaikei(StatesManager* stm = nullptr);
    void update();
    int32_t shownType() const { return shown_; }

private:
    StatesManager* stm_;
    rt::Sprite* holder_ = nullptr;
    // Owned by holder_ as its child; null until the first update.
    rt::Bitmap* picture_ = nullptr;
    // -1 until the first update, which the constructor makes.
    int32_t shown_ = -1;
};
