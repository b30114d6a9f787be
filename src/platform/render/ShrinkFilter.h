#pragma once
#include "platform/render/AffineBlit.h"

#include <cstdint>
#include <vector>

namespace rt::render {

// A premultiplied picture filtered down to sx by sy of its size (both in (0, 1]): every pixel of
// the result is the mean of the part of the picture it covers (a box filter, the picture clear
// outside itself), as cairo's good filter nearly is, at a fraction of its cost. Past a halving a
// cheap 2:1 step (the mean of each two pixels) comes first, once per halving, so that the box
// filter itself never reads more than three pixels across or down.
struct ShrunkPicture {
    int width = 0, height = 0; // ceil(source size * scale), at least 1
    std::vector<uint32_t> pixels;
};
ShrunkPicture shrinkPicture(ConstPixelView src, double sx, double sy);

} // namespace rt::render
