#pragma once
#include "platform/Geom.h"

namespace rt {

// How the 640 x 1120 stage sits in a picture of w x h pixels: scaled uniformly to fit and
// centred on whole pixels, with bars on the longer side. Pointer positions go back through it.
struct StageFit {
    double scale = 0;
    double offsetX = 0;
    double offsetY = 0;

    static StageFit forTarget(int width, int height);

    bool empty() const { return scale <= 0; }
    Matrix matrix() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
    Point toStage(double px, double py) const;
    // The stage's own rectangle in target pixels.
    Rectangle stageRect() const;
};

} // namespace rt
