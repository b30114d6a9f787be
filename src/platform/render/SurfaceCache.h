#pragma once
#include "platform/Geom.h"
#include "platform/render/AffineBlit.h"
#include "platform/render/CairoTypes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rt {
class BitmapData;
}

namespace rt::render {

// cairo patterns for the pictures a frame draws. The plain one wraps the picture's own pixels
// (no copy); a colour-transformed one owns a transformed copy; a shrunk one owns a copy filtered
// down to the scale it is shown at. All are rebuilt only when the picture's version moves on, and
// dropped once the picture dies or goes unused for a while.
class SurfaceCache {
public:
    SurfaceCache() = default;
    SurfaceCache(const SurfaceCache&) = delete;
    SurfaceCache& operator=(const SurfaceCache&) = delete;
    ~SurfaceCache();

    cairo_pattern_t* plain(const std::shared_ptr<BitmapData>& bd);
    cairo_pattern_t* transformed(const std::shared_ptr<BitmapData>& bd, const ColorTransform& ct);
    // `source` (the picture `bd` through `ct`, as plain() or transformed() gave it) filtered down
    // to sx by sy of its size, both at most 1: a picture shown strongly shrunk is then drawn at
    // about its own size, however the scale came about (the window's fit, the object's own).
    cairo_pattern_t* shrunk(const std::shared_ptr<BitmapData>& bd, cairo_pattern_t* source, const ColorTransform& ct,
                            double sx, double sy);
    // Counts a frame and sweeps out what is stale.
    void endFrame();
    size_t size() const;
    // Pixels of the pictures filtered down so far.
    uint64_t madePixels() const { return madePixels_; }

private:
    struct Entry {
        std::weak_ptr<BitmapData> owner;
        uint64_t version = 0;
        ColorTransform ct;
        std::vector<uint32_t> pixels; // transformed and shrunk entries only
        double sx = 1, sy = 1;        // shrunk entries only
        cairo_surface_t* surface = nullptr;
        cairo_pattern_t* pattern = nullptr;
        uint64_t lastUse = 0;
        void release();
        // Unless the entry already shows `bd` as `matches` wants, empties it for `bd` through
        // `with`, for the caller to fill; true when it did.
        template <class Match>
        bool renew(const std::shared_ptr<BitmapData>& bd, const ColorTransform& with, Match matches);
    };
    using Variants = std::unordered_multimap<const BitmapData*, Entry>;
    static bool current(const Entry& e, const std::shared_ptr<BitmapData>& bd);
    // The copy of `bd` that `matches`, else a slot for a new one (the least used when the
    // picture has as many copies as it may keep). The caller rebuilds it unless it is current.
    template <class Match>
    Entry& variant(Variants& in, const std::shared_ptr<BitmapData>& bd, Match matches);

    std::unordered_map<const BitmapData*, Entry> plain_;
    Variants transformed_;
    Variants shrunk_;
    uint64_t frame_ = 0;
    uint64_t madePixels_ = 0;
};

// What the painter keeps on a surface it draws from: the ink box of its pixels (rows `width`
// pixels apart), found on first need, and a number no other surface of the process is given.
// A picture that changes gets a new surface, so the number names the surface's pixels.
// A surface placed on whole pixels a second time keeps the runs of its pixels too.
struct SurfaceInfo {
    InkBox ink;
    uint64_t serial = 0;
    int placed = 0;
    std::unique_ptr<PixelRuns> runs;
};
SurfaceInfo& surfaceInfo(cairo_surface_t* s, const uint32_t* pixels, int width, int height);

// A surface over a picture's pixels (no copy); the caller destroys it.
cairo_surface_t* wrapPixels(BitmapData& bd);
cairo_surface_t* wrapPixels(const BitmapData& bd);

} // namespace rt::render
