#pragma once
#include "platform/Geom.h"
#include "platform/render/CairoTypes.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rt {
class DisplayObject;
}

namespace rt::render {

// Pictures of vector drawings that hold still. A drawing whose version, scale, rotation and
// colour stayed as they were the frame before is painted once into a picture per half-pixel
// phase of its position and blitted from then on, its alpha applied as it is blitted (per fill
// and outline, from one picture each, when it has several). One that keeps turning or growing
// is painted directly, since its picture would never be used twice, unless it only turns: then
// its upright picture at its scale is turned as it is blitted.
class DrawingCache {
public:
    struct Entry {
        std::weak_ptr<void> life;
        // What the drawing looked like last frame, for the holding-still test.
        uint64_t lastVersion = ~0ull;
        double la = 0, lb = 0, lc = 0, ld = 0;
        ColorTransform lastCt;
        // How many fills and outlines the drawing paints.
        uint64_t partsVersion = ~0ull;
        int parts = 0;
        // What the pictures show.
        uint64_t version = ~0ull;
        double a = 0, b = 0, c = 0, d = 0;
        ColorTransform ct;
        cairo_surface_t* phase[4] = {nullptr, nullptr, nullptr, nullptr};
        int ox[4] = {0, 0, 0, 0}, oy[4] = {0, 0, 0, 0};
        // The same, one picture per fill or outline, for a see-through drawing of several.
        std::vector<cairo_surface_t*> partPhase[4];
        // A drawing that keeps turning at one scale: its picture upright at that scale.
        uint64_t turnVersion = ~0ull;
        double turnSx = 0, turnSy = 0;
        ColorTransform turnCt;
        cairo_pattern_t* turn = nullptr;
        int turnOx = 0, turnOy = 0;
        uint64_t lastUse = 0;
        void dropPictures();
    };

    DrawingCache() = default;
    DrawingCache(const DrawingCache&) = delete;
    DrawingCache& operator=(const DrawingCache&) = delete;
    ~DrawingCache();

    Entry& entryFor(const DisplayObject& owner);
    void endFrame();
    size_t size() const { return entries_.size(); }

private:
    std::unordered_map<const DisplayObject*, Entry> entries_;
    uint64_t frame_ = 0;
};

} // namespace rt::render
