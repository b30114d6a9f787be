/*
 * Repaints a target bitmap only inside the rectangles where this frame differs from the last.
 * paintFrame walks the layers' display trees into two parallel lists, paints to draw and boxes
 * with signatures, and hands the second to damage_, which answers with the rectangles to redo.
 * Those are refilled from a kept backdrop or a flat colour, and the paints reaching them are drawn
 * again in list order, back to front. Large opaque paints may hide earlier ones, which are then
 * skipped and used to fill the caches. The index of a paint links all these lists, so their order
 * must stay the same throughout a frame.
 */
#include "platform/render/DisplayPainter.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/render/CairoUtil.h"
#include "platform/render/ColorMath.h"
#include "platform/render/PangoTextLayout.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

// Frames drawn again only where they changed: what a frame paints is listed first, with a
// signature of each paint, and compared with the frame before.
namespace rt::render {

namespace {
// The old value of h takes part in the sum, so the order of the calls counts: the same values
// mixed in another order give another signature.
void mix(uint64_t& h, uint64_t v)
{
    // splitmix64's finaliser over the running value.
    uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    h = z ^ (z >> 31);
}
// Hashes the bit pattern, not the number: 0.0 and -0.0 sign differently, which at worst repaints
// something that looks the same.
void mix(uint64_t& h, double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    mix(h, u);
}
// Signs the identity of an object, not its content; callers mix in a version beside it where the
// content can change.
void mix(uint64_t& h, const void* p) { mix(h, uint64_t(reinterpret_cast<uintptr_t>(p))); }
void mix(uint64_t& h, const Matrix& m)
{
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        mix(h, v);
}
void mix(uint64_t& h, const ColorTransform& ct)
{
    for (double v : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                     ct.greenOffset, ct.blueOffset, ct.alphaOffset})
        mix(h, v);
}

// Checks drawnAs before the cast and gives null when the object is not of the kind asked for. With
// own set it looks for a sprite's drawing beneath its children, otherwise for a shape's.
const Graphics* graphicsOf(const DisplayObject& o, bool own)
{
    if (own)
        return o.drawnAs() == DisplayObject::Drawn::Sprite ? &static_cast<const Sprite&>(o).graphics : nullptr;
    return o.drawnAs() == DisplayObject::Drawn::Shape ? &static_cast<const Shape&>(o).graphics : nullptr;
}

// Antialiased edges, round caps and smoothed pictures reach a little past the bounds.
constexpr double REACH = 3;
} // namespace

// Paints carry only the index of their layer, so this must run before drawing a paint whose layer
// differs from the one before it.
void DisplayPainter::setLayer(const Layer& layer)
{
    root_ = layer.root;
    base_ = layer.m;
    rootMatrix_ = layer.m.after(layer.root->localMatrix());
}

// The order matters: list, find the damage, refill it, then draw. The boxes used for clipping come
// from damage_ after its update, and the objects listed must live until the call returns, since
// paints hold plain pointers to them.
void DisplayPainter::paintFrame(const std::vector<Layer>& layers, BitmapData& target, uint32_t background)
{
    if (target.width() == 0 || target.height() == 0)
        return;
    // What the target holds can be kept only if it is the same pixel buffer at the same version as
    // when the last frame ended. If anything else has drawn into it, the whole of it is painted
    // again.
    bool whole = target.pixels() != framePixels_ || target.version() != frameVersion_;
    beginTarget(target);
    smoothing_ = true;
    layers_ = layers;
    framePaints_.clear();
    damagePaints_.clear();
    // SIZE_MAX stands for no cover; listPaint replaces it with the index of a paint that covers
    // enough.
    cover_ = SIZE_MAX;
    for (uint32_t i = 0; i < layers_.size(); ++i) {
        setLayer(layers_[i]);
        listObject(*layers_[i].root, layers_[i].m, ColorTransform{}, i);
    }
    const std::vector<PixelRect>& rects = damage_.update(damagePaints_, target.width(), target.height(), whole);

    // A cover that hides nothing (a page's background, first of all) is no curtain.
    const std::vector<FrameDamage::Paint>& listed = damage_.paints();
    const PixelRect all{0, 0, target.width(), target.height()};
    // One paint below the cover that lies wholly inside it is enough to keep the cover; the search
    // stops there.
    bool hides = false;
    for (size_t i = 0; cover_ != SIZE_MAX && i < cover_ && !hides; ++i)
        hides = covered_.contains(listed[i].box.intersection(all));
    if (!hides)
        cover_ = SIZE_MAX;
    // The ground is made opaque whatever alpha the caller passed.
    uint32_t bg = background | 0xFF000000u;
    // Under a curtain the backdrop would only keep what it hides.
    size_t first = rects.empty() || cover_ != SIZE_MAX ? 0 : useBackdrop(target, bg);
    // The first paints are already in the backdrop, so drawing later starts at index first.
    // Backdrop and target have the same width, hence the offset row - px is good for both.
    uint32_t* px = target.pixels();
    for (const PixelRect& r : rects)
        for (int y = r.y0; y < r.y1; ++y) {
            uint32_t* row = px + size_t(y) * size_t(target.width());
            if (first > 0)
                std::copy(backdrop_.data() + (row - px) + r.x0, backdrop_.data() + (row - px) + r.x1, row + r.x0);
            else
                std::fill(row + r.x0, row + r.x1, bg);
        }
    // damagePaints_ now holds the frame before's paints; the boxes of this frame's are in
    // damage_, in the same order as framePaints_.
    const std::vector<FrameDamage::Paint>& boxes = damage_.paints();
    // Must follow the damage update, because it stores the boxes of this frame's paints.
    findSharedPlacements();
    // Each paint is drawn once, clipped to the rectangles it reaches.
    uint32_t layer = UINT32_MAX;
    hidden_.clear();
    for (size_t i = first; i < framePaints_.size(); ++i) {
        bool underCover = i < cover_ && cover_ != SIZE_MAX;
        // Boxes may stick out one pixel beyond the target; cutting them to it keeps that margin
        // from counting as visible.
        PixelRect shown = boxes[i].box.intersection(all);
        if (underCover && covered_.contains(shown)) {
            hidden_.push_back(i);
            continue;
        }
        damage_.reaching(boxes[i].box, clipRects_);
        // A paint the cover hides but for a strip along its edge (a background as wide as the
        // curtain) is drawn only there, and as it would be the first time, with nothing kept.
        cacheless_ = underCover && 8 * (shown.area() - shown.intersection(covered_).area()) < shown.area();
        if (cacheless_) {
            hidden_.push_back(i);
            strips_.clear();
            for (const PixelRect& r : clipRects_)
                r.subtract(covered_, strips_);
            clipRects_.swap(strips_);
        }
        if (clipRects_.empty())
            continue;
        // clip_ is the one rectangle around all the pieces, a coarse bound. The exact pieces stay
        // in clipRects_, which applyCairoClip turns into cairo's clip.
        PixelRect u = clipRects_[0];
        for (const PixelRect& r : clipRects_)
            u = {std::min(u.x0, r.x0), std::min(u.y0, r.y0), std::max(u.x1, r.x1), std::max(u.y1, r.y1)};
        clip_ = {double(u.x0), double(u.y0), double(u.x1 - u.x0), double(u.y1 - u.y0)};
        cairoClipPending_ = true;
        const FramePaint& p = framePaints_[i];
        // The index starts as UINT32_MAX, so the first paint drawn sets its layer too.
        if (p.layer != layer)
            setLayer(layers_[layer = p.layer]);
        sharedNow_ = sharedOf_[i] >= 0 && !cacheless_ ? &shared_[size_t(sharedOf_[i])] : nullptr;
        drawPaint(p);
        // The copy's blits wait while the next paint is one of them too.
        if (sharedNow_ && !(i + 1 < framePaints_.size() && sharedOf_[i + 1] == sharedOf_[i]))
            flushShared(*sharedNow_);
        sharedNow_ = nullptr;
    }
    // Has to be off before warmHidden, whose whole purpose is to leave copies in the caches.
    cacheless_ = false;
    warmHidden(target);
    // warmHidden may leave an empty clip rectangle behind, so the clip state is put back to the
    // whole target.
    clipRects_.clear();
    cairoClipPending_ = false;
    clip_ = target.rect();
    endTarget(target);
    // Recorded after endTarget, so that the next frame compares against the state in which this
    // one left the target.
    framePixels_ = target.pixels();
    frameVersion_ = target.version();
}

// Groups the bitmap paints that would be resampled to the same pixels, apart from a shift by whole
// pixels, so that one resampled copy can serve them all. Fills sharedOf_ with the group of each
// paint, or -1 for a paint drawn by itself.
void DisplayPainter::findSharedPlacements()
{
    shared_.clear();
    sharedOf_.assign(framePaints_.size(), -1);
    struct Key {
        const BitmapData* bd;
        uint64_t version;
        uint64_t bits[6]; // the linear part and the fractions of a pixel (none for the enlarged)
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const
        {
            uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(k.bd)) ^ k.version * 0x9E3779B97F4A7C15ull;
            for (uint64_t b : k.bits)
                h = (h ^ b) * 0x100000001B3ull;
            return size_t(h);
        }
    };
    // Keys compare bit for bit: two placements share a copy only when their numbers are exactly
    // equal, with no tolerance.
    auto bits = [](double v) {
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    // Kept between calls to reuse its storage, but emptied each time, as its values are indices
    // into this frame's shared_.
    thread_local std::unordered_map<Key, int32_t, KeyHash> groups;
    groups.clear();
    const std::vector<FrameDamage::Paint>& boxes = damage_.paints();
    for (size_t i = 0; i < framePaints_.size(); ++i) {
        const FramePaint& p = framePaints_[i];
        if (p.kind != FrameKind::Bitmap)
            continue;
        const auto& b = static_cast<const Bitmap&>(*p.o);
        const Matrix& m = p.m;
        // Only pictures resampled as they are drawn: turned or scaled, smoothed, of their own
        // colours but for their alpha.
        if (!b.bitmapData || !b.smoothing || b.blendMode != BlendMode::Normal || (m.b == 0 && m.c == 0 && m.a == 1 && m.d == 1))
            continue;
        // The alpha multiplier is left out of the test, so copies of one picture at different
        // strengths can still form a group.
        ColorTransform key = p.ct;
        key.alphaMultiplier = 1;
        if (!key.isIdentity() || p.ct.alphaOffset != 0)
            continue;
        // The limit on the position also keeps the whole pixel shifts computed below well within
        // an int.
        double bx = std::floor(m.tx), by = std::floor(m.ty);
        if (!std::isfinite(bx) || !std::isfinite(by) || std::abs(bx) > 1e6 || std::abs(by) > 1e6)
            continue;
        const BitmapData& bd = *b.bitmapData;
        // Small ones are copied for good at their second ask.
        if (std::abs(m.a * m.d - m.b * m.c) * bd.width() * bd.height() <= PlacedCache::SMALL_COPY_PIXELS)
            continue;
        // At twice the size or more along both axes the fraction of a pixel is left out of the
        // key. Placements that differ by less than a pixel then share one copy, and their shifts
        // are rounded.
        bool enlarged = std::hypot(m.a, m.b) >= 2 && std::hypot(m.c, m.d) >= 2 && bd.width() > 24 && bd.height() > 24;
        Key k{&bd, bd.version(),
              {bits(m.a), bits(m.b), bits(m.c), bits(m.d), enlarged ? 0 : bits(m.tx - bx), enlarged ? 0 : bits(m.ty - by)}};
        auto [it, added] = groups.try_emplace(k, int32_t(shared_.size()));
        if (added) {
            shared_.emplace_back();
            // The first placement found is the origin of its group; the others are stored as whole
            // pixel shifts from it.
            shared_.back().tx0 = m.tx;
            shared_.back().ty0 = m.ty;
        }
        sharedOf_[i] = it->second;
        SharedPlacement& s = shared_[size_t(it->second)];
        // With the first placement at x 10.25 and this one at 52.25, the fractions agree and the
        // shift is 42. The first itself gets 0, 0.
        s.shown.push_back({boxes[i].box, {int(std::lround(m.tx - s.tx0)), int(std::lround(m.ty - s.ty0))}});
    }
    // A picture drawn once this frame is drawn as it is.
    for (size_t i = 0; i < framePaints_.size(); ++i)
        if (sharedOf_[i] >= 0 && shared_[size_t(sharedOf_[i])].shown.size() < 2)
            sharedOf_[i] = -1;
}

// Draws the paints hidden by the cover without showing them, so that their cached pictures are
// ready when it goes away. The work is bounded per frame, and what is left over waits for a later
// one.
void DisplayPainter::warmHidden(const BitmapData& target)
{
    if (hidden_.empty())
        return;
    // Drawn through an empty clip: every blit and every path of cairo leaves the target alone,
    // while the caches fill as they would for a visible paint.
    clip_ = target.rect();
    clipRects_.assign(1, PixelRect{});
    // The budget is tested before a paint is drawn, so the last one may overrun it.
    uint64_t start = madePixels();
    uint32_t layer = UINT32_MAX;
    const std::vector<uint8_t>& fresh = damage_.fresh();
    for (size_t i : hidden_) {
        if (madePixels() - start >= WARM_PIXELS)
            break;
        // The frame that brings a paint in (a scene built under the curtain) has done enough.
        if (fresh[i])
            continue;
        cairoClipPending_ = true;
        const FramePaint& p = framePaints_[i];
        if (p.layer != layer)
            setLayer(layers_[layer = p.layer]);
        drawPaint(p);
    }
}

// Returns how many of the first paints the backdrop already holds, zero if there is none. The
// caller copies the backdrop into the damaged rectangles and goes on drawing from that index.
size_t DisplayPainter::useBackdrop(const BitmapData& target, uint32_t background)
{
    const std::vector<FrameDamage::Paint>& now = damage_.paints();
    size_t area = size_t(target.width()) * size_t(target.height());
    size_t held = backdropPaints_.size();
    // The held paints must be the start of this frame's list, unchanged and in order, on a target
    // of the same area and over the same ground colour. If one of them differs, the backdrop is
    // built anew.
    bool valid = held > 0 && held <= now.size() && backdrop_.size() == area && backdropGround_ == background;
    for (size_t i = 0; valid && i < held; ++i)
        valid = FrameDamage::same(now[i], backdropPaints_[i]);
    if (valid)
        return held;
    // A new one, of the first paints that stayed as they were since the frame before (and so
    // are drawn as they will go on being drawn); damagePaints_ holds that frame's.
    backdropPaints_.clear();
    // Takes the longest unbroken run from the start. If the third of five paints changed, two are
    // kept: a later one cannot go in, since it has to lie on top of the changed one.
    size_t keep = 0;
    while (keep < now.size() && keep < damagePaints_.size() && !damage_.changed()[keep] &&
           FrameDamage::same(now[keep], damagePaints_[keep]))
        ++keep;
    if (keep == 0) {
        // With nothing still at the bottom, the memory is given back rather than held for a later
        // frame.
        backdrop_.clear();
        backdrop_.shrink_to_fit();
        return 0;
    }
    backdrop_.assign(area, background);
    backdropGround_ = background;
    // The surface draws straight into backdrop_, so the vector must not be resized until the
    // surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(backdrop_.data()), CAIRO_FORMAT_ARGB32, target.width(), target.height(),
        target.width() * 4);
    cairo_t* cr = cairo_create(surface);
    // After these swaps the drawing methods work on the backdrop, while the locals hold the
    // target's context and surface. The second pair of swaps reverses this, leaving the backdrop's
    // in the locals to be destroyed.
    std::swap(cr_, cr);
    std::swap(targetSurface_, surface);
    const uint32_t* pixels = targetPixels_;
    targetPixels_ = backdrop_.data();
    // Has to follow cr_, or applyCairoClip would take the backdrop's context for that of a cached
    // picture and set no clip.
    targetCr_ = cr_;
    clip_ = target.rect();
    // The backdrop is drawn whole, not just where this frame is damaged, because later frames may
    // need other parts of it.
    clipRects_.assign(1, PixelRect{0, 0, target.width(), target.height()});
    for (size_t i = 0; i < keep; ++i) {
        cairoClipPending_ = true;
        setLayer(layers_[framePaints_[i].layer]);
        drawPaint(framePaints_[i]);
    }
    // Finishes cairo's pending drawing before the pixels are read directly from the vector.
    cairo_surface_flush(targetSurface_);
    std::swap(cr_, cr);
    std::swap(targetSurface_, surface);
    targetPixels_ = pixels;
    targetCr_ = cr_;
    clipRects_.clear();
    cairoClipPending_ = false;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // Remembers what was drawn, for the comparison at the start of the next call.
    backdropPaints_.assign(now.begin(), now.begin() + std::ptrdiff_t(keep));
    return keep;
}

// Sets cairo's clip to clipRects_ once per paint, when first asked. It discards the current path,
// so it must be called before a path is built.
void DisplayPainter::applyCairoClip()
{
    // Pictures drawn for the caches have contexts of their own.
    if (!cairoClipPending_ || cr_ != targetCr_)
        return;
    cairoClipPending_ = false;
    cairo_matrix_t user;
    // The rectangles are in target pixels, so they are added under the identity matrix, and the
    // caller's matrix is restored afterwards. The old clip is reset first because cairo_clip can
    // only narrow what is there.
    cairo_get_matrix(cr_, &user);
    cairo_reset_clip(cr_);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    for (const PixelRect& r : clipRects_)
        cairo_rectangle(cr_, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    cairo_clip(cr_);
    cairo_set_matrix(cr_, &user);
}

// Walks the tree in drawing order, passing down the combined matrix and colours. An object that is
// not placed or is invisible ends the walk there, with its children.
void DisplayPainter::listObject(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt,
                                uint32_t layer)
{
    // As drawObject and drawUnmasked decide.
    Matrix m;
    ColorTransform ct;
    if (!placeUnder(o, parent, parentCt, m, ct) || invisibleThrough(ct))
        return;
    // A mask or a blend mode works on the subtree as one picture, so the subtree becomes a single
    // paint and any change inside it repaints its whole bounds. An unmasked bitmap is one paint in
    // either case, and its blend mode is signed in signLeaf.
    if (o.mask() || (o.blendMode != BlendMode::Normal && o.drawnAs() != DisplayObject::Drawn::Bitmap))
        listPaint(o, FrameKind::Layered, m, ct, layer);
    else
        listContent(o, m, ct, layer);
}

void DisplayPainter::listContent(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, uint32_t layer)
{
    switch (o.drawnAs()) {
    case DisplayObject::Drawn::Shape:
        listPaint(o, FrameKind::Graphics, m, ct, layer);
        break;
    case DisplayObject::Drawn::Bitmap:
        listPaint(o, FrameKind::Bitmap, m, ct, layer);
        break;
    case DisplayObject::Drawn::Text:
        listPaint(o, FrameKind::Text, m, ct, layer);
        break;
    case DisplayObject::Drawn::Sprite:
        // A sprite's own drawing is listed before its children, so that they lie on top of it.
        listPaint(o, FrameKind::OwnGraphics, m, ct, layer);
        [[fallthrough]];
    case DisplayObject::Drawn::Container:
        for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children())
            listObject(*child, m, ct, layer);
        break;
    case DisplayObject::Drawn::Nothing:
        break;
    }
}

// Adds one paint to both lists, or to neither: all the early returns come before the two pushes,
// which keeps the indices in step.
void DisplayPainter::listPaint(const DisplayObject& o, FrameKind kind, const Matrix& m, const ColorTransform& ct,
                               uint32_t layer)
{
    uint64_t h = uint64_t(kind);
    Rectangle reach;
    if (kind == FrameKind::Layered) {
        signSubtree(o, m, ct, false, h);
        mix(h, uint64_t(o.blendMode));
        reach = o.boundsThrough(m);
    } else {
        Rectangle local;
        // signLeaf also tells whether there is anything to paint, and gives the bounds before the
        // matrix is applied.
        if (!signLeaf(o, kind, m, ct, h, local) || offTarget(local, m))
            return;
        reach = m.applyBounds(local);
    }
    if (reach.isEmpty() && kind == FrameKind::Layered)
        return; // as deviceRect finds it: nothing to paint
    double l = std::floor(reach.x - REACH), t = std::floor(reach.y - REACH);
    double r = std::ceil(reach.right() + REACH), b = std::ceil(reach.bottom() + REACH);
    if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b))
        return; // placed nowhere, as a position that is no number puts it
    // Far outside the target, whole numbers of pixels would overflow.
    l = std::clamp(l, -1.0, clip_.right() + 1);
    t = std::clamp(t, -1.0, clip_.bottom() + 1);
    r = std::clamp(r, -1.0, clip_.right() + 1);
    b = std::clamp(b, -1.0, clip_.bottom() + 1);
    // The clamp leaves one pixel of margin. On a target 800 wide, a reach from 790 to 5000 becomes
    // 787 to 801, while one starting at 900 becomes 801 to 801, which is empty and is dropped.
    PixelRect box{int(l), int(t), int(r), int(b)};
    if (box.empty())
        return;
    PixelRect covered;
    // A cover must hide at least half the target, 240000 pixels of 800 by 600. A later one
    // replaces an earlier one, and its index is the current size because the paint has not been
    // pushed yet.
    if (coversOpaquely(o, kind, m, ct, covered) &&
        2 * covered.area() >= (long long)(clip_.width) * (long long)(clip_.height)) {
        cover_ = framePaints_.size();
        covered_ = covered;
    }
    framePaints_.push_back({&o, kind, layer, m, ct});
    damagePaints_.push_back({&o, uint32_t(kind), h, box, steady(o, kind, m, ct)});
}

// Tells whether drawing the paint now gives the same pixels as the last time, given an equal
// signature. A graphic first drawn directly and then from a cached picture may differ slightly, so
// it is not steady until the cache has served it.
bool DisplayPainter::steady(const DisplayObject& o, FrameKind kind, const Matrix& m, const ColorTransform& ct) const
{
    switch (kind) {
    case FrameKind::Bitmap:
        // Drawn from what its signature holds alone: its copies are made as it is drawn.
        return true;
    case FrameKind::Text: {
        // Drawn directly or from its picture, a text's glyphs come out the same.
        const DrawingCache::Entry* e = drawings_.find(o);
        return e && e->drawnLastAs(static_cast<const TextField&>(o).version(), m, ct);
    }
    case FrameKind::Graphics:
    case FrameKind::OwnGraphics: {
        const DrawingCache::Entry* e = drawings_.find(o);
        const Graphics* g = graphicsOf(o, kind == FrameKind::OwnGraphics);
        // The alpha multiplier is left out of the match, so a change of alpha alone does not make
        // a graphic unsteady; its signature changes all the same.
        ColorTransform key = ct;
        key.alphaMultiplier = 1;
        return e && g && e->lastWay != DrawingCache::Entry::Way::Direct && e->drawnLastAs(g->version(), m, key);
    }
    case FrameKind::Layered:
        break;
    }
    return false;
}

// Finds a rectangle of the target that the paint surely fills with opaque pixels. Doubtful cases
// answer false, which costs extra drawing, whereas a wrong true would leave out something visible.
bool DisplayPainter::coversOpaquely(const DisplayObject& o, FrameKind kind, const Matrix& m,
                                    const ColorTransform& ct, PixelRect& covered)
{
    // Written so that an alpha that is not a number is refused as well. A turned or skewed
    // rectangle would not be a rectangle of whole pixels, so those matrices are refused too.
    if (!(ct.alphaMultiplier >= 1) || ct.alphaOffset < 0 || m.b != 0 || m.c != 0)
        return false;
    // Rounds inward, where listPaint rounds outward: a pixel filled in part is not covered. With x
    // 10.2, width 100 and an edge of 0.5, the columns from 11 up to but not including 109 count.
    auto inside = [&](const Rectangle& local, double edge) {
        Rectangle r = m.applyBounds(local);
        double l = std::ceil(r.x + edge), t = std::ceil(r.y + edge);
        double rr = std::floor(r.right() - edge), b = std::floor(r.bottom() - edge);
        l = std::clamp(l, 0.0, clip_.right());
        t = std::clamp(t, 0.0, clip_.bottom());
        rr = std::clamp(rr, 0.0, clip_.right());
        b = std::clamp(b, 0.0, clip_.bottom());
        covered = {int(l), int(t), int(rr), int(b)};
        return !covered.empty();
    };
    if (kind == FrameKind::Bitmap) {
        // A picture with no see-through pixel, drawn as it is; its edges are smoothed over half
        // a pixel.
        const auto& b = static_cast<const Bitmap&>(o);
        // opaquePicture comes last because it may read every pixel; a picture too small to be a
        // cover never gets that far.
        return b.blendMode == BlendMode::Normal && b.bitmapData && inside(b.bitmapData->rect(), 0.5) &&
               2 * covered.area() >= (long long)(clip_.width) * (long long)(clip_.height) &&
               opaquePicture(*b.bitmapData);
    }
    if (kind != FrameKind::Graphics && kind != FrameKind::OwnGraphics)
        return false;
    const Graphics* g = graphicsOf(o, kind == FrameKind::OwnGraphics);
    const auto& cmds = g->commands();
    // The first fill: opaque, and one rectangle.
    size_t i = 0;
    while (i < cmds.size() && cmds[i].op == Graphics::Op::LineStyle)
        ++i;
    if (i + 1 >= cmds.size())
        return false;
    const Graphics::Command& fill = cmds[i];
    // A gradient counts as opaque when all its stops are; a fill with a bitmap does not count.
    bool opaque = fill.op == Graphics::Op::BeginFill ? fill.alpha >= 1
                  : fill.op == Graphics::Op::BeginGradientFill
                      ? std::all_of(fill.alphas.begin(), fill.alphas.end(), [](double a) { return a >= 1; })
                      : false;
    const Graphics::Command& rect = cmds[i + 1];
    if (!opaque || rect.op != Graphics::Op::Rect || !(rect.v[2] > 0) || !(rect.v[3] > 0))
        return false;
    if (i + 2 < cmds.size() && cmds[i + 2].op != Graphics::Op::EndFill && cmds[i + 2].op != Graphics::Op::LineStyle &&
        cmds[i + 2].op != Graphics::Op::BeginFill && cmds[i + 2].op != Graphics::Op::BeginGradientFill &&
        cmds[i + 2].op != Graphics::Op::BeginBitmapFill)
        return false; // more of the same path: an outline or a hole may cut into it
    return inside({rect.v[0], rect.v[1], rect.v[2], rect.v[3]}, 0);
}

// Remembers the answer per picture and version, so an unchanged picture is scanned once rather
// than every frame.
bool DisplayPainter::opaquePicture(const BitmapData& bd)
{
    // One not drawn yet is not drawn for this.
    if (!bd.drawn())
        return false;
    auto it = opaque_.find(&bd);
    if (it != opaque_.end() && it->second.first == bd.version())
        return it->second.second;
    // Keeps the table from growing without end; the price is another scan of the pictures still in
    // use.
    if (opaque_.size() > 256)
        opaque_.clear();
    const uint32_t* px = bd.pixels();
    size_t n = size_t(bd.width()) * size_t(bd.height());
    bool opaque = n > 0 && std::all_of(px, px + n, [](uint32_t p) { return p >> 24 == 255; });
    opaque_[&bd] = {bd.version(), opaque};
    return opaque;
}

// Mixes into h what the look of one object depends on, apart from its children and mask, and sets
// local to its untransformed bounds. Returns false when there is nothing to paint; h has been
// changed by then, which listPaint ignores by dropping the paint.
bool DisplayPainter::signLeaf(const DisplayObject& o, FrameKind kind, const Matrix& m, const ColorTransform& ct,
                              uint64_t& h, Rectangle& local)
{
    mix(h, m);
    mix(h, ct);
    switch (kind) {
    case FrameKind::Graphics:
    case FrameKind::OwnGraphics: {
        const Graphics* g = graphicsOf(o, kind == FrameKind::OwnGraphics);
        if (!g || g->empty() || !invertible(m))
            return false;
        mix(h, g->version());
        // A bitmap used as a fill has a version of its own, so it is signed beside the drawing
        // that uses it.
        for (const auto& c : g->commands())
            if (c.op == Graphics::Op::BeginBitmapFill && c.bitmap) {
                mix(h, c.bitmap.get());
                mix(h, c.bitmap->version());
            }
        local = g->bounds();
        return true;
    }
    case FrameKind::Bitmap: {
        const auto& b = static_cast<const Bitmap&>(o);
        const auto& bd = b.bitmapData;
        if (!bd || bd->width() == 0 || bd->height() == 0 || !invertible(m))
            return false;
        mix(h, bd.get());
        mix(h, bd->version());
        mix(h, uint64_t(b.smoothing) | uint64_t(b.blendMode) << 1);
        local = bd->rect();
        return true;
    }
    case FrameKind::Text: {
        const auto& tf = static_cast<const TextField&>(o);
        auto* layout = dynamic_cast<const PangoTextLayout*>(tf.layout());
        if (!layout)
            return false;
        mix(h, tf.version());
        mix(h, uint64_t(tf.background) | uint64_t(tf.border) << 1 | uint64_t(tf.backgroundColor) << 2 |
                   uint64_t(tf.borderColor) << 32);
        mix(h, tf.scrollY());
        if (tf.type == TextFieldType::Input) {
            Stage* st = tf.stage();
            // The caret shows for 12 frames and hides for 12: on at 0 to 11, off at 12 to 23.
            // Signing the state instead of the frame count repaints an idle field only when the
            // caret flips.
            bool caret = st && st->focus() == &tf && (st->frameCount() / 12) % 2 == 0;
            mix(h, uint64_t(caret) + 2);
        }
        // Glyphs may overhang their box a little.
        Rectangle box = layout->box();
        local = {box.x - 8, box.y - 8, box.width + 16, box.height + 16};
        return true;
    }
    case FrameKind::Layered:
        break;
    }
    return false;
}

// Signs everything a layered paint shows, going down in drawing order. Since the address of each
// object is mixed in, swapping two children changes the signature even if they look alike.
void DisplayPainter::signSubtree(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, bool inMask,
                                 uint64_t& h)
{
    mix(h, &o);
    // The result is ignored on purpose: the subtree is one paint whatever its parts draw, and a
    // part that paints nothing still signs its kind, matrix and colours.
    auto leaf = [&](FrameKind kind) {
        Rectangle local;
        mix(h, uint64_t(kind));
        signLeaf(o, kind, m, ct, h, local);
    };
    DisplayObject::Drawn drawn = o.drawnAs();
    if (drawn == DisplayObject::Drawn::Shape) {
        leaf(FrameKind::Graphics);
    } else if (drawn == DisplayObject::Drawn::Bitmap) {
        leaf(FrameKind::Bitmap);
    } else if (drawn == DisplayObject::Drawn::Text) {
        leaf(FrameKind::Text);
    } else if (drawn == DisplayObject::Drawn::Container || drawn == DisplayObject::Drawn::Sprite) {
        if (drawn == DisplayObject::Drawn::Sprite)
            leaf(FrameKind::OwnGraphics);
        for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children()) {
            Matrix cm;
            ColorTransform cct;
            if (!placeUnder(*child, m, ct, cm, cct))
                continue;
            mix(h, uint64_t(child->blendMode));
            signSubtree(*child, cm, cct, inMask, h);
        }
    }
    // Masks met inside a mask are not followed, which also ends the recursion if two objects mask
    // each other. The mask takes its matrix from maskMatrix and plain colours, not those of the
    // object it cuts.
    if (const DisplayObject* mask = o.mask(); mask && !inMask) {
        mix(h, uint64_t(0x6D61736B));
        signSubtree(*mask, maskMatrix(*mask), ColorTransform{}, true, h);
    }
}

// The caller must have set the layer and the clip. The paint must come from listPaint, which has
// dropped the ones with nothing to draw.
void DisplayPainter::drawPaint(const FramePaint& p)
{
    switch (p.kind) {
    case FrameKind::Graphics:
    case FrameKind::OwnGraphics:
        // The pointer is not null here, because signLeaf refuses a paint without graphics before
        // it is listed.
        drawGraphics(*p.o, *graphicsOf(*p.o, p.kind == FrameKind::OwnGraphics), p.m, p.ct);
        break;
    case FrameKind::Bitmap:
        drawBitmap(static_cast<const Bitmap&>(*p.o), p.m, p.ct);
        break;
    case FrameKind::Text:
        drawText(static_cast<const TextField&>(*p.o), p.m, p.ct);
        break;
    case FrameKind::Layered:
        if (p.o->mask())
            drawMasked(*p.o, p.m, p.ct);
        else
            drawUnmasked(*p.o, p.m, p.ct);
        break;
    }
}

} // namespace rt::render
