#pragma once

namespace rt {
class Graphics;
}

namespace rt::render {

// How far a drawing strays, in its own units, from looking the same turned about its origin by
// any angle: 0 for circles about the origin, the most a vertex or an edge of its closed polygons
// lies off their circle for rings drawn as polygons about it, and infinity for anything else (a
// line across, a rectangle, a circle elsewhere, a gradient or a picture fill).
double roundness(const Graphics& g);

} // namespace rt::render
