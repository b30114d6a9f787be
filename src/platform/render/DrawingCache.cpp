/*
 * Keeps cairo pictures of drawings for reuse, both in an entry per owner and in a film shared
 * between owners. entryFor gives the owner's entry, contentOf turns the drawing's commands into a
 * number remembered there, frameFor finds or adds the film frame for that number, matrix, colour
 * and phase, and keep hands the frame its picture. endFrame advances the frame count that each
 * `lastUse` is measured against and at intervals frees what went unused, so references to entries
 * and frames should not be held across it.
 */
#include "platform/render/DrawingCache.h"

#include "platform/DisplayObject.h"

#include "platform/render/ColorMath.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace rt::render {

namespace {
// Sweeps come every 30 frames, so something last used at frame 0 survives the one at 120 (120 is
// not more than 120) and goes at 150.
constexpr uint64_t KEEP_FRAMES = 120;
}

void DrawingCache::Entry::pictureFor(uint64_t v, const Matrix& m, const ColorTransform& colour)
{
    // `tx` and `ty` are left out: a drawing that only moves keeps its pictures.
    if (version == v && a == m.a && b == m.b && c == m.c && d == m.d && sameTransform(ct, colour))
        return;
    dropPictures();
    version = v;
    a = m.a;
    b = m.b;
    c = m.c;
    d = m.d;
    ct = colour;
}

bool DrawingCache::Entry::drawnLastAs(uint64_t v, const Matrix& m, const ColorTransform& colour) const
{
    return lastVersion == v && sameTransform(lastCt, colour) && la == m.a && lb == m.b && lc == m.c && ld == m.d;
}

void DrawingCache::Entry::dropPictures()
{
    // Taken by reference, so the null lands in the array and a second call finds nothing to
    // destroy.
    for (auto*& s : phase) {
        if (s)
            cairo_surface_destroy(s);
        s = nullptr;
    }
    for (auto& parts : partPhase) {
        for (cairo_surface_t* s : parts)
            cairo_surface_destroy(s);
        parts.clear();
    }
    if (turn)
        cairo_pattern_destroy(turn);
    turn = nullptr;
}

DrawingCache::~DrawingCache()
{
    // Entry has no destructor that frees its surfaces, so whoever erases or overwrites one must
    // drop its pictures first.
    for (auto& [k, e] : entries_)
        e.dropPictures();
    for (auto& [k, f] : film_)
        if (f.picture)
            cairo_surface_destroy(f.picture);
}

namespace {
uint64_t bitsOf(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// FNV-1a, eight bytes at a time.
struct Hash {
    uint64_t h = 0xCBF29CE484222325ull;
    void add(uint64_t v)
    {
        h = (h ^ v) * 0x100000001B3ull;
        // Multiplying carries bits only upward; the shift brings high ones back down.
        h ^= h >> 29;
    }
    void add(double v) { add(bitsOf(v)); }
};

// Settles what equal hashes leave open. It also compares `gradient`, `bitmap` and `smooth`, which
// contentOf does not hash; a new field that affects the look must be compared here, or unlike
// drawings would share a number.
bool sameCommand(const Graphics::Command& x, const Graphics::Command& y)
{
    const Matrix &p = x.matrix, &q = y.matrix;
    return x.op == y.op && std::equal(std::begin(x.v), std::end(x.v), std::begin(y.v)) && x.color == y.color &&
           x.alpha == y.alpha && x.gradient == y.gradient && x.colors == y.colors && x.alphas == y.alphas &&
           x.ratios == y.ratios && p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx &&
           p.ty == q.ty && x.bitmap == y.bitmap && x.smooth == y.smooth;
}
} // namespace

uint64_t DrawingCache::contentOf(Entry& e, const Graphics& g)
{
    if (e.contentVersion == g.version())
        return e.content;
    e.contentVersion = g.version();
    // Set before the loop, so the early return for a bitmap fill leaves 0 remembered for this
    // version.
    e.content = 0;
    Hash h;
    for (const Graphics::Command& c : g.commands()) {
        if (c.op == Graphics::Op::BeginBitmapFill)
            return 0;
        h.add(uint64_t(c.op));
        for (double v : c.v)
            h.add(v);
        h.add(uint64_t(c.color));
        h.add(c.alpha);
        for (uint32_t col : c.colors)
            h.add(uint64_t(col));
        for (double v : c.alphas)
            h.add(v);
        for (double v : c.ratios)
            h.add(v);
        for (double v : {c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.tx, c.matrix.ty})
            h.add(v);
    }
    const auto& cmds = g.commands();
    auto [lo, hi] = contents_.equal_range(h.h);
    for (auto it = lo; it != hi; ++it) {
        const auto& known = it->second.commands;
        if (known.size() == cmds.size() && std::equal(known.begin(), known.end(), cmds.begin(), sameCommand)) {
            it->second.lastUse = frame_;
            return e.content = it->second.number;
        }
    }
    // Numbers start at 1, as 0 means not filmed, and are not reused, so frames left from a
    // forgotten drawing cannot match a new one.
    contents_.emplace(h.h, Content{cmds, ++lastContent_, frame_});
    return e.content = lastContent_;
}

size_t DrawingCache::FrameKeyHash::operator()(const FrameKey& k) const
{
    Hash h;
    h.add(k.content);
    for (uint64_t v : k.m)
        h.add(v);
    for (uint64_t v : k.ct)
        h.add(v);
    h.add(uint64_t(k.phase));
    return size_t(h.h);
}

DrawingCache::Frame& DrawingCache::frameFor(uint64_t content, const Matrix& m, const ColorTransform& ct, int phase,
                                            bool& fresh)
{
    FrameKey key{content,
                 {bitsOf(m.a), bitsOf(m.b), bitsOf(m.c), bitsOf(m.d)},
                 {bitsOf(ct.redMultiplier), bitsOf(ct.greenMultiplier), bitsOf(ct.blueMultiplier),
                  bitsOf(ct.alphaMultiplier), bitsOf(ct.redOffset), bitsOf(ct.greenOffset), bitsOf(ct.blueOffset),
                  bitsOf(ct.alphaOffset)},
                 phase};
    // An existing frame is left untouched; a new one has no picture until keep gives it one.
    auto [it, added] = film_.try_emplace(key);
    fresh = added;
    it->second.lastUse = frame_;
    return it->second;
}

// Takes over the caller's reference to an image surface. The frame must have no picture yet, since
// an old one would be neither destroyed nor subtracted. The limit is the caller's to check with
// hasRoom: sixteen pictures of 512 x 512 fill the film exactly.
void DrawingCache::keep(Frame& f, cairo_surface_t* picture)
{
    filmPixels_ += size_t(cairo_image_surface_get_width(picture)) * size_t(cairo_image_surface_get_height(picture));
    f.picture = picture;
}

const DrawingCache::Entry* DrawingCache::find(const DisplayObject& owner) const
{
    auto it = entries_.find(&owner);
    return it == entries_.end() || it->second.life.expired() ? nullptr : &it->second;
}

DrawingCache::Entry& DrawingCache::entryFor(const DisplayObject& owner)
{
    // A new entry's empty `life` counts as expired, so it takes the same path as a dead owner's.
    Entry& e = entries_[&owner];
    if (e.life.expired()) {
        // New, or a dead object's address handed to a new one.
        e.dropPictures();
        e = Entry{};
        e.life = owner.lifeToken();
    }
    e.lastUse = frame_;
    return e;
}

void DrawingCache::endFrame()
{
    ++frame_;
    if (frame_ % 30 != 0)
        return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.life.expired() || frame_ - it->second.lastUse > KEEP_FRAMES) {
            it->second.dropPictures();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = film_.begin(); it != film_.end();) {
        if (frame_ - it->second.lastUse > KEEP_FRAMES) {
            if (cairo_surface_t* pic = it->second.picture) {
                // The size has to be read before the surface is destroyed, and matches what keep
                // added.
                filmPixels_ -= size_t(cairo_image_surface_get_width(pic)) * size_t(cairo_image_surface_get_height(pic));
                cairo_surface_destroy(pic);
            }
            it = film_.erase(it);
        } else {
            ++it;
        }
    }
    // A drawing's number is kept while it is drawn: one that comes back later gets a new one.
    for (auto it = contents_.begin(); it != contents_.end();) {
        if (frame_ - it->second.lastUse > KEEP_FRAMES)
            it = contents_.erase(it);
        else
            ++it;
    }
}

} // namespace rt::render
