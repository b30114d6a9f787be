#pragma once
#include "platform/MovieClip.h"

// A round dial filled clockwise from the top: the right and the left half of the fill each lie
// under a half-disc mask (`mask1`, `mask2`) that turns to uncover them.
class SphereGauge : public rt::MovieClip {
public:
    SphereGauge();
    // Sets the dial to a percentage 0 .. 100.
    void update(double percent);

    rt::DisplayObject* mask1 = nullptr;
    rt::DisplayObject* mask2 = nullptr;
};
