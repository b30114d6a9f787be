#pragma once
#include <cstdint>

// Eight bilinear samples at a time along a row of a turned picture, where the processor can:
// the sampler's inner loop for pictures that turn or are mirrored, giving the same pixels as its
// two-at-a-time form.
namespace rt::render {

// Source over of the first n / 8 * 8 samples of a row onto dst, faded by a8: sample k's top-left
// source pixel is at (u + k * du, v + k * dv) in 16.16 relative to `base` (rows `stride` pixels
// apart), and it and its right and lower neighbours lie inside the picture. Returns how many
// were drawn (0 where the processor lacks the wide form).
int turnedRowWide(const uint32_t* base, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t a8,
                  uint32_t* dst);

} // namespace rt::render
