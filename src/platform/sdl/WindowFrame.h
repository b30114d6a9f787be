#pragma once
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/sdl/StageFit.h"

#include <memory>

namespace rt {

class Stage;

// The picture a window shows: the device's screen (the stage with the native overlay over it)
// fitted to the window's pixels, drawn at the window's own resolution (pictures are kept filtered
// to the scale they are shown at, so that any fit costs about what its pixels do). From frame to
// frame only what changed is painted again; a frame a capture waits for is drawn whole.
class WindowFrame {
public:
    // Draws the screen's part of a window of width x height into a picture of that part's size,
    // made anew when the size changes; empty when the window is. The window shows it at
    // `fit().screen`, with bars around it.
    const BitmapData* draw(const Stage& stage, int width, int height);
    const StageFit& fit() const { return fit_; }

private:
    std::unique_ptr<BitmapData> picture_;
    Renderer renderer_;
    StageFit fit_;
};

} // namespace rt
