#pragma once
#include "platform/Geom.h"

#include <cstdint>
#include <vector>

namespace rt::render {

struct PixelView {
    uint32_t* pixels;
    int width, height; // rows are `width` pixels apart
};

struct ConstPixelView {
    const uint32_t* pixels;
    int width, height;
    int stride; // pixels from one row to the next
};

// The smallest rectangle holding every pixel that is not fully clear (empty for a clear
// picture).
struct InkBox {
    int x = 0, y = 0, width = 0, height = 0;
};
InkBox findInk(const uint32_t* pixels, int width, int height);

// Paints a premultiplied picture through an affine matrix onto a premultiplied target (source
// over), with bilinear or nearest sampling and a constant alpha, inside `clip`. pixman takes
// its slow general path for rotated pictures; this loop walks only the covered span of each row.
void blitAffine(PixelView dst, const Rectangle& clip, ConstPixelView src, const Matrix& m, double alpha, bool smooth);

// The same for a picture placed on whole pixels, its top-left pixel at (x, y) of the target.
void blitPlaced(PixelView dst, const Rectangle& clip, ConstPixelView src, int x, int y, double alpha);

// Each row of a picture as runs of pixels that are not clear, the long opaque ones apart: a
// picture placed on whole pixels again and again skips what is clear and copies what is opaque.
// The runs keep their pixels one after another, so that a sparse picture (a ring, a frame) is
// read as one stream rather than a few pixels from each of its rows.
struct PixelRuns {
    struct Run {
        int x0, x1;
        bool opaque;
        uint32_t at; // where the run's first pixel lies in `inked`
    };
    int width = 0, height = 0; // the picture's
    std::vector<uint32_t> rowStart; // row y's runs are runs[rowStart[y]] up to runs[rowStart[y + 1]]
    std::vector<Run> runs;
    std::vector<uint32_t> inked;
};
PixelRuns findRuns(ConstPixelView src);
// blitPlaced of the picture whose runs (and pixels) `findRuns` found.
void blitRuns(PixelView dst, const Rectangle& clip, const PixelRuns& runs, int x, int y, double alpha);

} // namespace rt::render
