#pragma once
#include <cstdint>

// Source over of runs of premultiplied ARGB pixels, the hot loop under every picture placed on
// whole pixels. The widest vector form the processor has is chosen once; every form gives the
// same pixels.
namespace rt::render {

// Source over of n pixels of a row, the source faded by a8 (255: not at all).
void blendRow(const uint32_t* from, uint32_t* to, int n, uint32_t a8);

// The forms themselves, for tests that hold them to one another. blendRowWide is null where
// the processor lacks it.
void blendRowNarrow(const uint32_t* from, uint32_t* to, int n, uint32_t a8);
extern void (*const blendRowWide)(const uint32_t* from, uint32_t* to, int n, uint32_t a8);

} // namespace rt::render
