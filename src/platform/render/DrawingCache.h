#pragma once
#include "platform/Geom.h"
#include "platform/Graphics.h"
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
// and outline, from one picture each, when it has several). One that keeps turning at one scale
// has its upright picture at that scale turned as it is blitted. One that keeps growing or
// shrinking is painted directly, unless it grows the same way again (a clip that loops, a
// pop-up that grows as the one before it did, whichever object draws it): the ways drawings
// were lately drawn are the film, and a way seen a second time is kept as a picture.
class DrawingCache {
public:
    // One way a drawing was drawn, from its film: its picture once made.
    struct Frame {
        cairo_surface_t* picture = nullptr;
        int ox = 0, oy = 0;
        uint64_t lastUse = 0;
    };
    // The pixels the film may hold.
    static constexpr size_t FILM_PIXELS = 4u << 20;

    struct Entry {
        std::weak_ptr<void> life;
        // What the drawing looked like last frame, for the holding-still test.
        uint64_t lastVersion = ~0ull;
        double la = 0, lb = 0, lc = 0, ld = 0;
        ColorTransform lastCt;
        // How far the drawing strays from looking the same at every turn (see roundness).
        uint64_t roundVersion = ~0ull;
        double roundness = 0;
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
        // The number of the drawing's commands as of `contentVersion` (0: not filmed).
        uint64_t contentVersion = ~0ull;
        uint64_t content = 0;
        uint64_t lastUse = 0;
        // How it was drawn last: painted directly, from a picture of its phase (held still or
        // from the film, alike), or from its turning picture. One drawn from a picture is drawn
        // the same way while it holds still.
        enum class Way : uint8_t { Direct, Picture, Turned };
        Way lastWay = Way::Direct;
        void dropPictures();
        // Keeps the pictures when they show `version` through the linear part of `m` with colour
        // `ct`; else drops them, for new ones of that.
        void pictureFor(uint64_t version, const Matrix& m, const ColorTransform& ct);
        // Whether the drawing was drawn last frame as `version` through the linear part of `m`
        // with colour `ct`.
        bool drawnLastAs(uint64_t version, const Matrix& m, const ColorTransform& colour) const;
        // Notes how the drawing looked this frame, for the next frame's holding-still test.
        void noteLast(uint64_t version, const Matrix& m, const ColorTransform& ct)
        {
            lastVersion = version;
            lastCt = ct;
            la = m.a;
            lb = m.b;
            lc = m.c;
            ld = m.d;
        }
    };

    DrawingCache() = default;
    DrawingCache(const DrawingCache&) = delete;
    DrawingCache& operator=(const DrawingCache&) = delete;
    ~DrawingCache();

    Entry& entryFor(const DisplayObject& owner);
    // The owner's entry, if it has a live one.
    const Entry* find(const DisplayObject& owner) const;
    // The number of `g`'s commands: the same for drawings of equal commands, whichever object
    // draws them; 0 for a drawing with a picture fill, whose picture may change under them.
    uint64_t contentOf(Entry& e, const Graphics& g);
    // The film's frame of `content` drawn through the linear part of `m` with colour `ct` at
    // half-pixel phase `phase`, added when it is new; `fresh` tells which.
    Frame& frameFor(uint64_t content, const Matrix& m, const ColorTransform& ct, int phase, bool& fresh);
    // Whether the film may take a picture of `pixels` more.
    bool hasRoom(double pixels) const { return double(filmPixels_) + pixels <= double(FILM_PIXELS); }
    // Takes `picture` as the frame's.
    void keep(Frame& f, cairo_surface_t* picture);
    void endFrame();
    size_t size() const { return entries_.size() + film_.size(); }

private:
    struct FrameKey {
        uint64_t content;
        uint64_t m[4];
        uint64_t ct[8];
        int phase;
        bool operator==(const FrameKey&) const = default;
    };
    struct FrameKeyHash {
        size_t operator()(const FrameKey& k) const;
    };
    struct Content {
        std::vector<Graphics::Command> commands;
        uint64_t number = 0;
        uint64_t lastUse = 0;
    };
    std::unordered_map<const DisplayObject*, Entry> entries_;
    // Drawings by the hash of their commands, and the frames of the film.
    std::unordered_multimap<uint64_t, Content> contents_;
    std::unordered_map<FrameKey, Frame, FrameKeyHash> film_;
    uint64_t lastContent_ = 0;
    size_t filmPixels_ = 0;
    uint64_t frame_ = 0;
};

} // namespace rt::render
