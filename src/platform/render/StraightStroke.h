#pragma once
#include "platform/Geom.h"
#include "platform/Graphics.h"
#include "platform/render/AffineBlit.h"

#include <cstdint>

namespace rt::render {

// A drawing that is one straight outline and nothing else: a belt slat, a tick, a rule.
struct StraightStroke {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double thickness = 0; // 0: a hairline, one pixel wide at any scale
    uint32_t color = 0;
    double alpha = 1;
};
// The one segment `g` strokes; false for anything else (fills, curves, several segments, no
// outline).
bool straightStrokeOf(const Graphics& g, StraightStroke& out);

// Paints a round-capped segment from (x0, y0) to (x1, y1) of the target, `radius` pixels either
// side of it, in the premultiplied colour `argb` (source over), inside `clip`. Each pixel is
// covered by how far its centre lies inside the outline, up to half a pixel either way: the
// edge cairo's coverage gives, without building and filling the outline's path.
void paintStraightStroke(PixelView dst, const Rectangle& clip, double x0, double y0, double x1, double y1,
                         double radius, uint32_t argb);

} // namespace rt::render
