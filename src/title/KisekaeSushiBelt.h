#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <vector>

namespace rt {
class Bitmap;
}
class BitmapDataMaster;

// The plating toy's conveyor belt: random pictures of the sushi made so far travel from the start
// marker to the end marker, 90 units apart at 5 units a frame, over a background that repeats
// every 90 units; a press near one takes it off the belt.
class KisekaeSushiBelt : public rt::MovieClip {
public:
    static constexpr int32_t CONTAINER_KANKAKU = 90;
    static constexpr int32_t DEF_PER_FRAME = 5;
    static constexpr int32_t SET_INTERVAL_FRAMES = 18;
    static constexpr int32_t MUKI_RIGHT = 1;
    static constexpr int32_t MUKI_LEFT = -1;
    static constexpr int32_t SUSHI_PICK_RADIUS = 50;

    struct BeltContainer {
        rt::MovieClip* mc = nullptr;
        rt::Bitmap* picture = nullptr;
        bool active = false;
        int32_t sushiNo = -1;
    };

    KisekaeSushiBelt();

    // How many containers fit a belt from one marker to the other, 90 units apart.
    static uint32_t containerNum(int32_t startX, int32_t endX);

    void play_loop();
    // The number of the first sushi within 50 units of the point (belt units), taken off the
    // belt; -1 when none is that near.
    int32_t pickSushi(int32_t x, int32_t y);

    int32_t muki = MUKI_RIGHT;
    int32_t startX = 0;
    int32_t endX = 0;
    uint32_t CONTAINER_NUM = 0;
    int32_t frameCount = 0;
    int32_t newestSushiNo = 1;

    const std::vector<BeltContainer>& containers() const { return containers_; }
    rt::DisplayObject& haikei() const { return *haikei_; }
    double haikeiHomeX() const { return haikeiHomeX_; }

private:
    void setRandomSushi(BeltContainer& c);
    void free(BeltContainer& c);

    BitmapDataMaster* bitmapDataMaster_ = nullptr;
    std::vector<BeltContainer> containers_;
    rt::DisplayObject* haikei_ = nullptr;
    double haikeiHomeX_ = 0;
};
