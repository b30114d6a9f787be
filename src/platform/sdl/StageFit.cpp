#include "platform/sdl/StageFit.h"

#include "platform/DeviceProfile.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>

namespace rt {

StageFit StageFit::forTarget(int width, int height, int screenWidth, int screenHeight)
{
    StageFit f;
    if (width <= 0 || height <= 0)
        return f;
    // The screen in stage units: the stage shown whole, and more of the scene on the longer side.
    double visibleW = Stage::WIDTH, visibleH = Stage::HEIGHT;
    if (screenWidth > 0 && screenHeight > 0) {
        double s = std::min(screenWidth / Stage::WIDTH, screenHeight / Stage::HEIGHT);
        visibleW = screenWidth / s;
        visibleH = screenHeight / s;
    }
    f.scale = std::min(width / visibleW, height / visibleH);
    // Whole pixels that hold all of the screen; the tolerance keeps a side that fills the window
    // from growing past it by a rounding error.
    double w = std::min<double>(width, std::ceil(visibleW * f.scale - 1e-6));
    double h = std::min<double>(height, std::ceil(visibleH * f.scale - 1e-6));
    f.screen = {std::floor((width - w) / 2), std::floor((height - h) / 2), w, h};
    // The stage is centred on the screen.
    f.offsetX = f.screen.x + std::floor((w - Stage::WIDTH * f.scale) / 2);
    f.offsetY = f.screen.y + std::floor((h - Stage::HEIGHT * f.scale) / 2);
    return f;
}

StageFit StageFit::forDevice(int width, int height)
{
    const DeviceProfile& d = DeviceProfile::current();
    return forTarget(width, height, d.screenWidth, d.screenHeight);
}

Point StageFit::toStage(double px, double py) const
{
    if (empty())
        return {};
    return {(px - offsetX) / scale, (py - offsetY) / scale};
}

Rectangle StageFit::stageRect() const { return {offsetX, offsetY, Stage::WIDTH * scale, Stage::HEIGHT * scale}; }

} // namespace rt
