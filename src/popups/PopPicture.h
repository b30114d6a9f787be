#pragma once
#include <memory>

namespace rt {
class BitmapData;
class DisplayObjectContainer;
}

namespace PopPicture {

// Replaces what the holder shows by the picture (none: an empty holder), smoothed, centred on the
// holder's origin and scaled.
void put(rt::DisplayObjectContainer& holder, std::shared_ptr<rt::BitmapData> bd, double scale = 1);

} // namespace PopPicture
