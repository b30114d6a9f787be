#include "platform/sdl/StageFit.h"

#include "platform/Stage.h"

#include <algorithm>
#include <cmath>

namespace rt {

StageFit StageFit::forTarget(int width, int height)
{
    StageFit f;
    if (width <= 0 || height <= 0)
        return f;
    f.scale = std::min(width / Stage::WIDTH, height / Stage::HEIGHT);
    f.offsetX = std::floor((width - Stage::WIDTH * f.scale) / 2);
    f.offsetY = std::floor((height - Stage::HEIGHT * f.scale) / 2);
    return f;
}

Point StageFit::toStage(double px, double py) const
{
    if (empty())
        return {};
    return {(px - offsetX) / scale, (py - offsetY) / scale};
}

Rectangle StageFit::stageRect() const { return {offsetX, offsetY, Stage::WIDTH * scale, Stage::HEIGHT * scale}; }

} // namespace rt
