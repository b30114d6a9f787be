/*
 * Paints a tree of display objects into a bitmap, mostly through cairo. From paint, drawObject
 * places an object under its parent, drawMasked and drawUnmasked open the clips and layers it
 * needs, and drawContent draws it by kind and sends children back to drawObject. Matrices and
 * colour transforms travel down as arguments, while the cairo context, the clip, the layer depth
 * and the mask mode are shared members, so a step that changes one for its content puts it back.
 * Drawings, pictures and texts try a quicker way before the general one. beginTarget and endTarget
 * must enclose all of it.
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
#include "platform/render/PaintSink.h"
#include "platform/render/PangoTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace rt::render {

namespace {
// The first fill of a drawing, when it is the drawing's only painted part.
class SingleFill final : public GraphicsSink {
public:
    explicit SingleFill(PathBuf& out) : out_(out) {}
    bool fill(const PathBuf& path, const Graphics::Command&) override
    {
        // Only the first fill is copied. Later ones just raise the count, and singleFillPath
        // accepts a count of exactly 1.
        if (++fills == 1)
            out_ = path;
        return fills > 1;
    }
    bool stroke(const PathBuf&, const Graphics::Command&) override
    {
        // A stroke sets the count past 1 at once, so a drawing with an outline never passes as a
        // single fill, even if the stroke comes first.
        fills = 2;
        return true;
    }
    int fills = 0;

private:
    PathBuf& out_;
};
} // namespace

void DisplayPainter::paint(const DisplayObject& root, BitmapData& target, const Matrix& m, const ColorTransform* ct,
                           const Rectangle* clip, bool smoothing, bool applyRootTransform)
{
    if (target.width() == 0 || target.height() == 0)
        return;
    // Resets clip_ to the whole target, which the caller's clip is then intersected with; the
    // order matters.
    beginTarget(target);
    smoothing_ = smoothing;
    root_ = &root;
    base_ = m;
    if (clip) {
        Rectangle c = clip->intersection(clip_);
        // Rounds outwards to whole pixels: a clip from 3.2 to 7.5 becomes 3 to 8.
        clip_ = {std::floor(c.x), std::floor(c.y), std::ceil(c.right()) - std::floor(c.x),
                 std::ceil(c.bottom()) - std::floor(c.y)};
        // Rounding out an empty rectangle at 3.2 would give it a width of 1, so an empty result is
        // reset and nothing is drawn.
        if (c.isEmpty())
            clip_ = {};
        cairo_rectangle(cr_, clip_.x, clip_.y, clip_.width, clip_.height);
        cairo_clip(cr_);
        keepArea_ = clip_.width * clip_.height;
    }
    ColorTransform outer = ct ? *ct : ColorTransform{};
    if (!clip_.isEmpty()) {
        if (applyRootTransform) {
            // maskMatrix starts from this matrix for masks below the root, so it must be set
            // before drawing and must match the placement the root is drawn with.
            rootMatrix_ = m.after(root.localMatrix());
            drawObject(root, m, outer);
        } else if (invertible(m)) {
            // A picture of the object as it is in itself: its own placement, colour, blend and
            // mask are left out.
            rootMatrix_ = m;
            drawContent(root, m, outer);
        }
    }
    // Runs for an empty clip too, since beginTarget has already made the surface and the context.
    endTarget(target);
}

void DisplayPainter::beginTarget(BitmapData& target)
{
    targetSurface_ = wrapPixels(target);
    layerDepth_ = 0;
    cr_ = cairo_create(targetSurface_);
    targetCr_ = cr_;
    cairoClipPending_ = false;
    // pictureSource compares against this address to notice a picture being drawn into itself.
    targetPixels_ = target.pixels();
    maskMode_ = false;
    clip_ = target.rect();
    keepArea_ = clip_.width * clip_.height;
}

void DisplayPainter::endTarget(BitmapData& target)
{
    cairo_destroy(cr_);
    cairo_surface_destroy(targetSurface_);
    targetSurface_ = nullptr;
    cr_ = targetCr_ = nullptr;
    cairoClipPending_ = false;
    root_ = nullptr;
    targetPixels_ = nullptr;
    surfaces_.endFrame();
    drawings_.endFrame();
    placed_.endFrame();
    target.touch();
}

bool DisplayPainter::offTarget(const Rectangle& local, const Matrix& m) const
{
    // With a clip starting at 0, a drawing whose right edge is at -1 is still drawn and one at -3
    // is skipped.
    Rectangle b = m.applyBounds(local);
    // Hairlines and antialiased edges reach a little past the bounds.
    return b.right() + 2 < clip_.x || b.x - 2 > clip_.right() || b.bottom() + 2 < clip_.y || b.y - 2 > clip_.bottom();
}

bool DisplayPainter::setMatrix(const Matrix& m)
{
    // A refused matrix leaves the previous one in the context, so callers must draw nothing when
    // this returns false.
    if (!invertible(m))
        return false;
    setCairoMatrix(cr_, m);
    return true;
}

Rectangle DisplayPainter::deviceRect(const DisplayObject& o, const Matrix& m) const
{
    Rectangle b = o.boundsThrough(m);
    if (b.isEmpty())
        return {};
    // Antialiased edges and round caps spill a little past the computed bounds.
    double l = std::floor(b.x) - 2, t = std::floor(b.y) - 2;
    // Bounds from 10.3 to 20.6 become 8 to 23, before the cut to the clip.
    Rectangle r{l, t, std::ceil(b.right()) + 2 - l, std::ceil(b.bottom()) + 2 - t};
    return r.intersection(clip_);
}

// Climbs from the mask through its parents, putting each local matrix in front of those gathered
// so far. If the climb meets the painted root, rootMatrix_ already holds the root's placement, or
// omits it as paint was asked to. A mask outside that root is placed from the top of its own tree
// under base_.
Matrix DisplayPainter::maskMatrix(const DisplayObject& mask) const
{
    Matrix acc;
    const DisplayObject* p = &mask;
    for (; p && p != root_; p = p->parent())
        acc = p->localMatrix().after(acc);
    return p == root_ ? rootMatrix_.after(acc) : base_.after(acc);
}

// Gives the object's matrix and colour transform under its parent. It returns false, with m and ct
// untouched, for hidden objects and for those serving as a mask, which show only through
// drawMasked.
bool DisplayPainter::placeUnder(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt,
                                Matrix& m, ColorTransform& ct)
{
    if (!o.visible || o.isMask())
        return false;
    m = parent.after(o.localMatrix());
    ColorTransform own = o.colorTransform;
    // The object's alpha joins its transform's multiplier, so 0.5 and 0.5 make 0.25 before the
    // parent's transform is applied.
    own.alphaMultiplier *= o.alpha;
    ct = parentCt.concat(own);
    return true;
}

void DisplayPainter::drawObject(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt)
{
    Matrix m;
    ColorTransform ct;
    // Inside a mask an object of zero alpha still counts, because there only shapes matter.
    if (!placeUnder(o, parent, parentCt, m, ct) || (invisibleThrough(ct) && !maskMode_))
        return;
    if (o.mask())
        drawMasked(o, m, ct);
    else
        drawUnmasked(o, m, ct);
}

void DisplayPainter::drawUnmasked(const DisplayObject& o, const Matrix& m, const ColorTransform& ct)
{
    // A picture blends by itself; anything else blends as one flattened layer.
    if (o.blendMode == BlendMode::Normal || maskMode_ || o.drawnAs() == DisplayObject::Drawn::Bitmap) {
        drawContent(o, m, ct);
        return;
    }
    Rectangle r = deviceRect(o, m);
    if (r.isEmpty())
        return;
    // Comes before cairo_save, because a clip set after it would be lost again at cairo_restore.
    applyCairoClip();
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_clip(cr_);
    // The content and its children are drawn over each other in a clear layer first, so the blend
    // mode meets the backdrop once, with the finished picture.
    cairo_push_group(cr_);
    // Above zero, this tells that drawing goes into a layer or through a mask's clip rather than
    // plainly onto the target.
    ++layerDepth_;
    drawContent(o, m, ct);
    --layerDepth_;
    cairo_identity_matrix(cr_);
    cairo_pop_group_to_source(cr_);
    setBlendOperator(cr_, o.blendMode);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

bool DisplayPainter::singleFillPath(const Graphics& g)
{
    // The path is left in maskPath_ for drawMasked, and it is of use only when this returns true.
    SingleFill sink(maskPath_);
    replay_.run(g, sink);
    return sink.fills == 1;
}

void DisplayPainter::drawMasked(const DisplayObject& o, const Matrix& m, const ColorTransform& ct)
{
    const DisplayObject& mask = *o.mask();
    Matrix mm = maskMatrix(mask);
    // A mask collapsed to a line or a point covers no area, so the object is not drawn at all.
    if (!invertible(mm))
        return;
    Rectangle mr = mask.boundsThrough(mm);
    if (mr.isEmpty())
        return; // an empty mask shows nothing
    Rectangle r = deviceRect(o, m);
    // Starts a pixel early and adds 3 to the width, which leaves at least one pixel past the far
    // edge. A mask from 10.6 to 15.8 gives 9 to 18.
    r = r.intersection({std::floor(mr.x) - 1, std::floor(mr.y) - 1, std::ceil(mr.width) + 3, std::ceil(mr.height) + 3});
    if (r.isEmpty())
        return;
    applyCairoClip();
    cairo_save(cr_);
    ++layerDepth_;
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_clip(cr_);

    // A mask that is one filled path clips directly; anything else masks through two layers.
    const Graphics* g = nullptr;
    // A sprite with children is left out, since its children belong to the mask's shape as well.
    // With g null, the mask takes the way through two layers.
    if (auto* s = dynamic_cast<const Shape*>(&mask))
        g = &s->graphics;
    else if (auto* sp = dynamic_cast<const Sprite*>(&mask); sp && sp->numChildren() == 0)
        g = &sp->graphics;
    if (g && singleFillPath(*g)) {
        // The path is given to cairo before the content is drawn, because a masked object inside
        // that content overwrites maskPath_. Cairo places path points by the matrix in force when
        // they are added, so the mask's matrix comes first.
        setMatrix(mm);
        maskPath_.emit(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr_);
        drawUnmasked(o, m, ct);
    } else {
        // The content is drawn into one layer and the mask into another; cairo_mask then paints
        // the first through the alpha of the second.
        cairo_push_group(cr_);
        drawUnmasked(o, m, ct);
        cairo_identity_matrix(cr_);
        cairo_pattern_t* content = cairo_pop_group(cr_);
        cairo_push_group(cr_);
        // Masks nest: a masked object inside a mask gets here with the mode already on, so the old
        // value is put back rather than false.
        bool was = maskMode_;
        maskMode_ = true;
        // Calls drawContent rather than drawObject, which would skip the mask because placeUnder
        // refuses masks. mm already holds its placement.
        drawContent(mask, mm, ColorTransform{});
        maskMode_ = was;
        cairo_identity_matrix(cr_);
        cairo_pattern_t* shape = cairo_pop_group(cr_);
        cairo_set_source(cr_, content);
        cairo_mask(cr_, shape);
        cairo_pattern_destroy(shape);
        cairo_pattern_destroy(content);
    }
    --layerDepth_;
    cairo_restore(cr_);
}

void DisplayPainter::drawContent(const DisplayObject& o, const Matrix& m, const ColorTransform& ct)
{
    switch (o.drawnAs()) {
    case DisplayObject::Drawn::Shape:
        drawGraphics(o, static_cast<const Shape&>(o).graphics, m, ct);
        break;
    case DisplayObject::Drawn::Bitmap:
        drawBitmap(static_cast<const Bitmap&>(o), m, ct);
        break;
    case DisplayObject::Drawn::Text:
        drawText(static_cast<const TextField&>(o), m, ct);
        break;
    case DisplayObject::Drawn::Sprite:
        // A sprite's own drawing comes first and so lies beneath its children, which are painted
        // in list order with the last on top.
        drawGraphics(o, static_cast<const Sprite&>(o).graphics, m, ct);
        [[fallthrough]];
    case DisplayObject::Drawn::Container:
        for (const auto& child : static_cast<const DisplayObjectContainer&>(o).children())
            drawObject(*child, m, ct);
        break;
    case DisplayObject::Drawn::Nothing:
        break;
    }
}

void DisplayPainter::drawGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m,
                                  const ColorTransform& ct)
{
    if (g.empty() || !invertible(m) || offTarget(g.bounds(), m))
        return;
    // The first two return true when they have done the drawing; replaying the commands is the way
    // that remains.
    if (!drawStraightStroke(g, m, ct) && !drawCachedGraphics(owner, g, m, ct))
        replayGraphics(g, m, ct);
}

void DisplayPainter::replayGraphics(const Graphics& g, const Matrix& m, const ColorTransform& ct, int part)
{
    if (!setMatrix(m))
        return;
    applyCairoClip();
    PaintSink sink(*this, ct, part);
    replay_.run(g, sink);
}

// Gives a pattern showing the picture through ct, and the alpha left for the caller to paint with.
// When scratch comes back set, the caller must destroy both the pattern and scratch; otherwise the
// pattern belongs to the cache and must not be destroyed.
cairo_pattern_t* DisplayPainter::pictureSource(const std::shared_ptr<BitmapData>& bd, const ColorTransform& ct,
                                               double& alpha, cairo_surface_t*& scratch, ColorTransform* used)
{
    scratch = nullptr;
    alpha = 1;
    // An alpha multiplier alone is painted with; anything else changes the pixels (cached).
    ColorTransform pixelCt = ct;
    // With a multiplier of 0.5 and no alpha offset, alpha becomes 0.5 and the pixels keep full
    // strength, so a fade needs no new copy at each step. An alpha offset cannot be painted with,
    // so it goes into the pixels together with the multiplier.
    if (ct.alphaOffset == 0 && !maskMode_) {
        alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
        pixelCt.alphaMultiplier = 1;
    }
    bool plain = maskMode_ || pixelCt.isIdentity();
    // Reports the transform already in the pixels, which drawBitmap hands on when it asks for a
    // shrunk copy.
    if (used)
        *used = plain ? ColorTransform{} : pixelCt;
    if (bd->pixels() == targetPixels_) {
        // Drawing a picture into itself reads a copy taken before this draw touches it.
        scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bd->width(), bd->height());
        cairo_surface_flush(scratch);
        unsigned char* dst = cairo_image_surface_get_data(scratch);
        int stride = cairo_image_surface_get_stride(scratch);
        const uint32_t* src = bd->pixels();
        for (int y = 0; y < bd->height(); ++y) {
            // Rows are found by cairo's stride, which is in bytes, while the picture's own rows
            // lie width pixels apart.
            auto* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(stride));
            for (int x = 0; x < bd->width(); ++x) {
                uint32_t p = src[size_t(y) * size_t(bd->width()) + size_t(x)];
                row[x] = plain ? p : transformPremultiplied(p, pixelCt);
            }
        }
        cairo_surface_mark_dirty(scratch);
        return cairo_pattern_create_for_surface(scratch);
    }
    return plain ? surfaces_.plain(bd) : surfaces_.transformed(bd, pixelCt);
}

void DisplayPainter::drawBitmap(const Bitmap& b, const Matrix& m, const ColorTransform& ct)
{
    const auto& bd = b.bitmapData;
    if (!bd || bd->width() == 0 || bd->height() == 0 || !setMatrix(m))
        return;
    // A picture drawn on first use is drawn now, through cairo.
    if (!bd->drawn())
        madePixels_ += 4 * uint64_t(bd->width()) * uint64_t(bd->height());
    double alpha = 1;
    cairo_surface_t* scratch = nullptr;
    ColorTransform pixelCt;
    cairo_pattern_t* pat = pictureSource(bd, ct, alpha, scratch, &pixelCt);
    bool smooth = b.smoothing && smoothing_;
    Matrix through = m;
    // The determinant is the factor by which areas change: half size both ways gives 0.25. A
    // scratch copy lives for this one draw and is not shrunk.
    if (smooth && !scratch && !cacheless_ && std::abs(m.a * m.d - m.b * m.c) < SHRINK_FILTERED) {
        // Filtering a picture down on every frame is pixman's slowest path; its copy filtered
        // down once to the scale it is shown at is only turned and placed.
        double kx = std::min(1.0, std::hypot(m.a, m.b)), ky = std::min(1.0, std::hypot(m.c, m.d));
        pat = surfaces_.shrunk(bd, pat, pixelCt, kx, ky);
        // The scale already in the copy is taken out of the matrix: a plain scaling of 0.25 by 0.5
        // leaves 1 by 1. setMatrix has refused singular matrices, so neither kx nor ky is zero
        // here.
        through = m.after(Matrix::scaling(1 / kx, 1 / ky));
        if (!setMatrix(through))
            return;
    }
    // Must be given `through` rather than m, since pat may by now show the shrunk copy.
    if (!scratch && b.blendMode == BlendMode::Normal && blitDirect(patternSurface(pat), through, alpha, smooth))
        return;
    applyCairoClip();
    // A cached pattern is shared between draws, so its matrix, extend and filter are set afresh
    // each time.
    setPatternMatrix(pat, Matrix{});
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pat, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr_, pat);
    setBlendOperator(cr_, maskMode_ ? BlendMode::Normal : b.blendMode);
    // Outside the picture the source is clear, which leaves the target as it was under every
    // operator used here; cairo bounds the paint by the picture's extent.
    if (alpha >= 1)
        cairo_paint(cr_);
    else
        cairo_paint_with_alpha(cr_, alpha);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    // A plain colour as the source makes the context let go of the pattern, and with it the
    // scratch surface.
    cairo_set_source_rgb(cr_, 0, 0, 0);
    if (scratch) {
        cairo_pattern_destroy(pat);
        cairo_surface_destroy(scratch);
    }
}

void DisplayPainter::drawText(const TextField& tf, const Matrix& m, const ColorTransform& ct)
{
    // Texts are placed to the nearest half pixel, whether drawn directly or from their picture,
    // so that one looks the same either way. One placed at no number is not drawn.
    if (!std::isfinite(m.tx) || !std::isfinite(m.ty))
        return;
    double bx, by;
    int qx, qy;
    halfPixelPlace(m, bx, by, qx, qy);
    // With bx at 12 and qx at 1 the text is placed at 12.5.
    Matrix placed{m.a, m.b, m.c, m.d, bx + qx * 0.5, by + qy * 0.5};
    if (!drawCachedText(tf, placed, ct, bx, by, qx, qy))
        drawTextDirect(tf, placed, ct);
}

bool DisplayPainter::drawCachedText(const TextField& tf, const Matrix& m, const ColorTransform& ct, double bx,
                                    double by, int qx, int qy)
{
    // Fields that show a caret, scroll, or paint a box of their own are drawn as they are.
    if (maskMode_ || cacheless_ || tf.type == TextFieldType::Input || tf.background || tf.border || tf.scrollY() > 0)
        return false;
    auto* layout = dynamic_cast<const PangoTextLayout*>(tf.layout());
    if (!layout)
        return false;
    DrawingCache::Entry& e = drawings_.entryFor(tf);
    // Compared before noteLast records the present state; the other way round it would always
    // match. Text whose state differs from its last draw is drawn directly, so no picture is made
    // for a single showing.
    bool same = e.drawnLastAs(tf.version(), m, ct);
    e.noteLast(tf.version(), m, ct);
    // Set ahead of the early returns, so that it holds Direct unless the picture is really shown.
    e.lastWay = DrawingCache::Entry::Way::Direct;
    if (!same)
        return false;
    e.pictureFor(tf.version(), m, ct);
    // One picture for each half-pixel position: 0 for none, 1 for half a pixel right, 2 for half
    // down, 3 for both.
    int k = qy * 2 + qx;
    if (!e.phase[k]) {
        Matrix local{m.a, m.b, m.c, m.d, qx * 0.5, qy * 0.5};
        Rectangle box = layout->box();
        // Glyphs may overhang their box a little, as drawTextDirect allows for.
        Rectangle reach = local.applyBounds({box.x - 8, box.y - 8, box.width + 16, box.height + 16});
        // Written as a negation so that an area of NaN is refused too.
        if (!(reach.width * reach.height <= FILM_PICTURE_AREA))
            return false;
        // Drawn with the half-pixel shift but without bx and by, which are added when it is shown,
        // so its place in whole pixels is not fixed in the picture.
        e.phase[k] = newPicture(reach, e.ox[k], e.oy[k],
                                [&](const Matrix& to) { drawTextDirect(tf, to.after(local), ct); });
    }
    showPicture(e.phase[k], bx + e.ox[k], by + e.oy[k], 1);
    e.lastWay = DrawingCache::Entry::Way::Picture;
    return true;
}

void DisplayPainter::drawTextDirect(const TextField& tf, const Matrix& m, const ColorTransform& ct)
{
    auto* layout = dynamic_cast<const PangoTextLayout*>(tf.layout());
    // Glyphs may overhang their box a little.
    Rectangle reach = layout ? layout->box() : Rectangle{};
    reach = {reach.x - 8, reach.y - 8, reach.width + 16, reach.height + 16};
    if (!layout || offTarget(reach, m) || !setMatrix(m))
        return;
    applyCairoClip();
    // In a mask only coverage counts, so everything is painted in opaque black whatever its own
    // colour or alpha.
    auto colour = [&](uint32_t rgb) {
        if (maskMode_)
            cairo_set_source_rgba(cr_, 0, 0, 0, 1);
        else
            setSourceColor(cr_, transformColor(rgb, 1, ct));
    };
    Rectangle box = layout->box();
    if (tf.background) {
        colour(tf.backgroundColor);
        cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
        cairo_fill(cr_);
    }
    double scroll = tf.scrollY();
    // The gutter counts on both sides, with half a unit of tolerance. Text that fits is not
    // clipped, so glyphs may overhang the box.
    bool overflow = layout->textWidth() + 2 * TextField::GUTTER > box.width + 0.5 ||
                    layout->textHeight() + 2 * TextField::GUTTER > box.height + 0.5 || scroll > 0;
    if (overflow) {
        cairo_save(cr_);
        cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
        cairo_clip(cr_);
    }
    // A scrolled field shows its text moved up inside the same clipped box.
    Matrix textM = scroll > 0 ? m.after(Matrix::translation(0, -scroll)) : m;
    // Cairo keeps the clip where it was set, so changing the matrix now moves the text but not the
    // box around it.
    if (scroll > 0)
        setMatrix(textM);
    bool plainColours = ct.alphaOffset == 0 && ct.alphaMultiplier >= 1 && rgbIdentity(ct);
    if (layout->colourGlyphs() && !maskMode_ && !plainColours) {
        drawColourGlyphs(*layout, textM, ct, reach);
    } else {
        for (const auto& run : layout->glyphRuns()) {
            colour(run.color);
            cairo_move_to(cr_, run.x, run.baseline);
            pango_cairo_show_glyph_string(cr_, run.font, run.glyphs);
        }
    }
    if (tf.type == TextFieldType::Input) {
        // The caret needs the focus to be on this very field. It shows for frames 0 to 11, is
        // hidden for 12 to 23, and so on.
        Stage* st = tf.stage();
        // The caret blinks at half a second on, half off.
        if (st && st->focus() == &tf && (st->frameCount() / 12) % 2 == 0) {
            Rectangle c = layout->caret();
            colour(tf.defaultTextFormat().color);
            cairo_rectangle(cr_, c.x, c.y, c.width, c.height);
            cairo_fill(cr_);
        }
    }
    if (overflow)
        cairo_restore(cr_);
    if (scroll > 0)
        setMatrix(m);
    if (tf.border) {
        // Finds how long one target pixel is in the field's own units: 0.5 at a scale of 2. The
        // frame is then inset by half of that, which keeps the line inside the box.
        double dx = 1, dy = 0;
        cairo_device_to_user_distance(cr_, &dx, &dy);
        double w = std::hypot(dx, dy);
        colour(tf.borderColor);
        cairo_set_line_width(cr_, w);
        cairo_rectangle(cr_, box.x + w / 2, box.y + w / 2, box.width - w, box.height - w);
        cairo_stroke(cr_);
    }
}

// Colour glyphs ignore the source colour, so text holding them is drawn into a layer whose
// pixels then go through the colour transform.
void DisplayPainter::drawColourGlyphs(const PangoTextLayout& layout, const Matrix& m, const ColorTransform& ct,
                                      const Rectangle& reach)
{
    Rectangle b = m.applyBounds(reach);
    double l = std::floor(b.x), t = std::floor(b.y);
    Rectangle r = Rectangle{l, t, std::ceil(b.right()) - l, std::ceil(b.bottom()) - t}.intersection(clip_);
    if (r.isEmpty())
        return;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_clip(cr_);
    // Colour glyphs get a clear layer of their own, so that the transform below touches no pixels
    // already on the target.
    cairo_push_group_with_content(cr_, CAIRO_CONTENT_COLOR_ALPHA);
    ++layerDepth_;
    setMatrix(m);
    for (const auto& run : layout.glyphRuns()) {
        // Ordinary glyphs get their untransformed colour here, since the whole layer goes through
        // ct afterwards and would otherwise be changed twice.
        setSourceColor(cr_, transformColor(run.color, 1, ColorTransform{}));
        cairo_move_to(cr_, run.x, run.baseline);
        pango_cairo_show_glyph_string(cr_, run.font, run.glyphs);
    }
    --layerDepth_;
    cairo_identity_matrix(cr_);
    cairo_pattern_t* layer = cairo_pop_group(cr_);
    cairo_surface_t* s = nullptr;
    if (cairo_pattern_get_surface(layer, &s) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
            // Clear pixels are passed over because a positive alpha offset would turn the whole
            // layer into a visible block.
            auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
            for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
                if (row[x] >> 24) // the clear space between glyphs stays clear
                    row[x] = transformPremultiplied(row[x], ct);
        }
        // Cairo must be told that the pixels were changed directly, before the layer is used as a
        // source.
        cairo_surface_mark_dirty(s);
    }
    cairo_set_source(cr_, layer);
    cairo_paint(cr_);
    cairo_pattern_destroy(layer);
    cairo_restore(cr_);
}

} // namespace rt::render
