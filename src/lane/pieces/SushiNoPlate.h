#pragma once
#include "platform/Geom.h"
#include "platform/MovieClip.h"

#include <array>
#include <cstdint>

// The badge that writes a sushi number of one to three digits with digit pictures (frame d + 1
// of a digit shows d); four digits or more show nothing.
class SushiNoPlate : public rt::MovieClip {
public:
    SushiNoPlate();
    void _update(int32_t number);

    rt::MovieClip* digit1 = nullptr;
    rt::MovieClip* digit2 = nullptr;
    rt::MovieClip* digit3 = nullptr;

private:
    std::array<rt::Point, 2> homes_{};
    std::array<rt::Point, 3> threeDigitPos_{};
};
