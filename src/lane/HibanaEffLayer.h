#pragma once
#include "platform/Sprite.h"

#include <array>
#include <cstdint>

// The lane's layer of 12 sparks shown at the fever speed levels: a number of them at once, or
// one more every 4th step while the loop runs. Hidden whenever no spark is burning.
class HibanaEffLayer : public rt::Sprite {
public:
    static constexpr int32_t HIBANA_NUM = 12;
    static constexpr int32_t SPARK_FRAMES = 12;
    static constexpr int32_t LOOP_BETWEEN = 4;

    HibanaEffLayer();

    void display(int32_t count);
    void displayLoop() { looping_ = true; }
    void displayLoopStop() { looping_ = false; }
    void play_loop();

    bool isLooping() const { return looping_; }
    int32_t activeCount() const;

private:
    bool startOne();

    std::array<rt::Sprite*, HIBANA_NUM> sparks_{};
    std::array<int32_t, HIBANA_NUM> left_{};
    bool looping_ = false;
    int32_t loopCnt_ = 0;
};
