#pragma once
#include "platform/Geom.h"

namespace rt {

// How a device's screen sits in a picture of w x h pixels (a window): the device shows the
// 640 x 1120 stage scaled to fit and centred, and beyond it on its longer side; the picture shows
// that whole screen at the device's proportions, scaled to fit and centred on whole pixels, with
// bars on the other two sides. Pointer positions go back through the same fit.
struct StageFit {
    double scale = 0;
    // Where the stage's origin lies in the picture.
    double offsetX = 0;
    double offsetY = 0;
    // The device's screen in the picture's pixels (whole pixels); what lies outside it is bars.
    Rectangle screen;

    // A screen of screenWidth x screenHeight device pixels; none (0 x 0) is the stage itself.
    static StageFit forTarget(int width, int height, int screenWidth, int screenHeight);
    // The running device's screen.
    static StageFit forDevice(int width, int height);

    bool empty() const { return scale <= 0; }
    // Stage units to the picture's pixels.
    Matrix matrix() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
    // Stage units to the pixels of a picture of the screen alone (its top-left at the screen's).
    Matrix screenMatrix() const { return {scale, 0, 0, scale, offsetX - screen.x, offsetY - screen.y}; }
    Point toStage(double px, double py) const;
    // The stage's own rectangle in the picture's pixels.
    Rectangle stageRect() const;
};

} // namespace rt
