#pragma once
#include "platform/BitmapData.h"
#include "platform/Renderer.h"

#include <memory>

namespace rt {

class Stage;

// The picture a window shows: the stage fitted to the window's pixels with the native overlay
// over it, drawn at the window's own resolution (pictures are kept filtered to the scale they
// are shown at, so that any fit costs about what its pixels do). From frame to frame only what
// changed is painted again; a frame a capture waits for is drawn whole.
class WindowFrame {
public:
    // Draws into a picture of width x height, made anew when the size changes; empty when the
    // size is. What lies outside the stage on the longer side stays visible; the bars are what
    // nothing covers.
    const BitmapData* draw(const Stage& stage, int width, int height);

private:
    std::unique_ptr<BitmapData> picture_;
    Renderer renderer_;
};

} // namespace rt
