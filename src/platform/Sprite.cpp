/*
 * Keeps named spots in a short list that is searched in order; a name already present is not
 * overwritten.
 */
#include "platform/Sprite.h"

namespace rt {

std::optional<Point> Sprite::dummySpot(const std::string& spotName) const
{
    for (const auto& [n, p] : dummySpots_)
        if (n == spotName)
            return p;
    return std::nullopt;
}

void Sprite::keepDummySpot(const std::string& spotName, Point spot)
{
    if (!dummySpot(spotName))
        dummySpots_.emplace_back(spotName, spot);
}

} // namespace rt
