#pragma once
#include "platform/Geom.h"
#include "platform/render/AffineBlit.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rt::render {

// Copies of pictures resampled the way they keep being drawn: through one scale and turn and
// at one fraction of a pixel (a plate in its place on the lane, a sushi half a pixel down on the
// board). The second time a picture is asked for so (a large one: in a later frame than the
// first), its copy is made; from then on it is placed on whole pixels, which costs a fraction of
// resampling the picture again.
class PlacedCache {
public:
    struct Copy {
        // The copy's top-left pixel, from the whole-pixel part of the matrix's translation.
        int ox = 0, oy = 0;
        // Its pixels, as the runs of those not clear.
        PixelRuns runs;
    };

    // The copy of `src` drawn through `m` (from its pixels to the target's), or null while the
    // same drawing has not been asked for before. `serial` names the source's pixels, which
    // never change under one serial.
    const Copy* find(uint64_t serial, ConstPixelView src, const Matrix& m, bool smooth);
    // Copies this small are made at a picture's second ask even within one frame.
    static constexpr double SMALL_COPY_PIXELS = 128.0 * 128.0;
    // Counts a frame and sweeps out what is stale.
    void endFrame();
    size_t size() const { return entries_.size(); }
    // Pixels of the copies made so far.
    uint64_t madePixels() const { return madePixels_; }

private:
    struct Key {
        uint64_t serial;
        int64_t a, b, c, d, fx, fy;
        bool smooth;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Copy copy;
        bool made = false;
        uint64_t firstAsked = 0, lastUse = 0;
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
    size_t pixelsHeld_ = 0;
    uint64_t frame_ = 0;
    uint64_t madePixels_ = 0;
};

} // namespace rt::render
