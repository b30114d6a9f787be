#include "platform/render/DisplayPainter.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/render/AffineBlit.h"
#include "platform/render/ColorMath.h"
#include "platform/render/PangoTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>

namespace rt::render {

namespace {
cairo_operator_t operatorFor(BlendMode b)
{
    switch (b) {
    case BlendMode::Multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Add:
        return CAIRO_OPERATOR_ADD;
    case BlendMode::Screen:
        return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Normal:
        break;
    }
    return CAIRO_OPERATOR_OVER;
}

bool invertible(const Matrix& m)
{
    double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && det != 0 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

cairo_matrix_t toCairo(const Matrix& m)
{
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

void setSource(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The first fill of a drawing, when it is the drawing's only painted part.
class SingleFill final : public GraphicsSink {
public:
    explicit SingleFill(PathBuf& out) : out_(out) {}
    bool fill(const PathBuf& path, const Graphics::Command&) override
    {
        if (++fills == 1)
            out_ = path;
        return fills > 1;
    }
    bool stroke(const PathBuf&, const Graphics::Command&) override
    {
        fills = 2;
        return true;
    }
    int fills = 0;

private:
    PathBuf& out_;
};
} // namespace

// Paints the filled areas and outlines of one drawing through the colour transform in effect.
class PaintSink final : public GraphicsSink {
public:
    PaintSink(DisplayPainter& p, const ColorTransform& ct) : p_(p), cr_(p.cr_), ct_(ct) {}

    bool fill(const PathBuf& path, const Graphics::Command& s) override
    {
        path.emit(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        if (p_.maskMode_) {
            cairo_set_source_rgba(cr_, 0, 0, 0, 1);
            cairo_fill(cr_);
            return false;
        }
        switch (s.op) {
        case Graphics::Op::BeginFill:
            setSource(cr_, transformColor(s.color, s.alpha, ct_));
            cairo_fill(cr_);
            break;
        case Graphics::Op::BeginGradientFill:
            gradient(s);
            break;
        case Graphics::Op::BeginBitmapFill:
            bitmapFill(s);
            break;
        default:
            break;
        }
        return false;
    }

    bool stroke(const PathBuf& path, const Graphics::Command& s) override
    {
        path.emit(cr_);
        double w = s.v[0];
        if (w <= 0) {
            // A hairline stays one pixel wide at any scale.
            double dx = 1, dy = 0;
            cairo_device_to_user_distance(cr_, &dx, &dy);
            w = std::hypot(dx, dy);
        }
        cairo_set_line_width(cr_, w);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        if (p_.maskMode_)
            cairo_set_source_rgba(cr_, 0, 0, 0, 1);
        else
            setSource(cr_, transformColor(s.color, s.alpha, ct_));
        cairo_stroke(cr_);
        return false;
    }

private:
    void gradient(const Graphics::Command& s)
    {
        if (s.colors.empty() || !invertible(s.matrix)) {
            cairo_new_path(cr_);
            return;
        }
        cairo_pattern_t* pat = s.gradient == GradientType::Radial
                                   ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2)
                                   : cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
        for (size_t i = 0; i < s.colors.size(); ++i) {
            double ratio = i < s.ratios.size() ? s.ratios[i] : (s.colors.size() > 1 ? 255.0 * double(i) / double(s.colors.size() - 1) : 0);
            double a = i < s.alphas.size() ? s.alphas[i] : 1;
            Rgba c = transformColor(s.colors[i], a, ct_);
            cairo_pattern_add_color_stop_rgba(pat, std::clamp(ratio / 255.0, 0.0, 1.0), c.r, c.g, c.b, c.a);
        }
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
        cairo_matrix_t pm = toCairo(s.matrix.inverted());
        cairo_pattern_set_matrix(pat, &pm);
        cairo_set_source(cr_, pat);
        cairo_fill(cr_);
        cairo_pattern_destroy(pat);
    }

    void bitmapFill(const Graphics::Command& s)
    {
        if (!s.bitmap || s.bitmap->width() == 0 || s.bitmap->height() == 0 || !invertible(s.matrix)) {
            cairo_new_path(cr_);
            return;
        }
        double alpha = 1;
        cairo_surface_t* scratch = nullptr;
        cairo_pattern_t* pat = p_.pictureSource(s.bitmap, ct_, alpha, scratch);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pat, s.smooth && p_.smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_matrix_t pm = toCairo(s.matrix.inverted());
        cairo_pattern_set_matrix(pat, &pm);
        cairo_set_source(cr_, pat);
        if (alpha >= 1) {
            cairo_fill(cr_);
        } else {
            cairo_save(cr_);
            cairo_clip(cr_);
            cairo_paint_with_alpha(cr_, alpha);
            cairo_restore(cr_);
        }
        cairo_matrix_t id;
        cairo_matrix_init_identity(&id);
        cairo_pattern_set_matrix(pat, &id);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        if (scratch) {
            cairo_pattern_destroy(pat);
            cairo_surface_destroy(scratch);
        }
    }

    DisplayPainter& p_;
    cairo_t* cr_;
    const ColorTransform& ct_;
};

void DisplayPainter::paint(const DisplayObject& root, BitmapData& target, const Matrix& m, const ColorTransform* ct,
                           const Rectangle* clip, bool smoothing, bool applyRootTransform)
{
    if (target.width() == 0 || target.height() == 0)
        return;
    cairo_surface_t* surface = wrapPixels(target);
    targetSurface_ = surface;
    layerDepth_ = 0;
    cr_ = cairo_create(surface);
    targetPixels_ = target.pixels();
    smoothing_ = smoothing;
    maskMode_ = false;
    root_ = &root;
    base_ = m;
    clip_ = target.rect();
    if (clip) {
        Rectangle c = clip->intersection(clip_);
        clip_ = {std::floor(c.x), std::floor(c.y), std::ceil(c.right()) - std::floor(c.x),
                 std::ceil(c.bottom()) - std::floor(c.y)};
        if (c.isEmpty())
            clip_ = {};
        cairo_rectangle(cr_, clip_.x, clip_.y, clip_.width, clip_.height);
        cairo_clip(cr_);
    }
    ColorTransform outer = ct ? *ct : ColorTransform{};
    if (!clip_.isEmpty()) {
        if (applyRootTransform) {
            rootMatrix_ = m.after(root.localMatrix());
            drawObject(root, m, outer);
        } else if (invertible(m)) {
            // A picture of the object as it is in itself: its own placement, colour, blend and
            // mask are left out.
            rootMatrix_ = m;
            drawContent(root, m, outer);
        }
    }
    cairo_destroy(cr_);
    cairo_surface_destroy(surface);
    targetSurface_ = nullptr;
    cr_ = nullptr;
    root_ = nullptr;
    targetPixels_ = nullptr;
    surfaces_.endFrame();
    drawings_.endFrame();
    target.touch();
}

bool DisplayPainter::setMatrix(const Matrix& m)
{
    if (!invertible(m))
        return false;
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr_, &cm);
    return true;
}

Rectangle DisplayPainter::deviceRect(const DisplayObject& o, const Matrix& m) const
{
    Rectangle b = o.boundsThrough(m);
    if (b.isEmpty())
        return {};
    // Antialiased edges and round caps spill a little past the computed bounds.
    double l = std::floor(b.x) - 2, t = std::floor(b.y) - 2;
    Rectangle r{l, t, std::ceil(b.right()) + 2 - l, std::ceil(b.bottom()) + 2 - t};
    return r.intersection(clip_);
}

Matrix DisplayPainter::maskMatrix(const DisplayObject& mask) const
{
    Matrix acc;
    const DisplayObject* p = &mask;
    for (; p && p != root_; p = p->parent())
        acc = p->localMatrix().after(acc);
    return p == root_ ? rootMatrix_.after(acc) : base_.after(acc);
}

void DisplayPainter::drawObject(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt)
{
    if (!o.visible || o.isMask())
        return;
    Matrix m = parent.after(o.localMatrix());
    ColorTransform own = o.colorTransform;
    own.alphaMultiplier *= o.alpha;
    ColorTransform ct = parentCt.concat(own);
    if (invisibleThrough(ct) && !maskMode_)
        return;
    if (o.mask())
        drawMasked(o, m, ct);
    else
        drawUnmasked(o, m, ct);
}

void DisplayPainter::drawUnmasked(const DisplayObject& o, const Matrix& m, const ColorTransform& ct)
{
    // A picture blends by itself; anything else blends as one flattened layer.
    if (o.blendMode == BlendMode::Normal || maskMode_ || dynamic_cast<const Bitmap*>(&o)) {
        drawContent(o, m, ct);
        return;
    }
    Rectangle r = deviceRect(o, m);
    if (r.isEmpty())
        return;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_clip(cr_);
    cairo_push_group(cr_);
    ++layerDepth_;
    drawContent(o, m, ct);
    --layerDepth_;
    cairo_identity_matrix(cr_);
    cairo_pop_group_to_source(cr_);
    cairo_set_operator(cr_, operatorFor(o.blendMode));
    cairo_paint(cr_);
    cairo_restore(cr_);
}

bool DisplayPainter::singleFillPath(const Graphics& g)
{
    SingleFill sink(maskPath_);
    replay_.run(g, sink);
    return sink.fills == 1;
}

void DisplayPainter::drawMasked(const DisplayObject& o, const Matrix& m, const ColorTransform& ct)
{
    const DisplayObject& mask = *o.mask();
    Matrix mm = maskMatrix(mask);
    if (!invertible(mm))
        return;
    Rectangle r = deviceRect(o, m);
    Rectangle mr = mask.boundsThrough(mm);
    r = r.intersection({std::floor(mr.x) - 1, std::floor(mr.y) - 1, std::ceil(mr.width) + 3, std::ceil(mr.height) + 3});
    if (r.isEmpty())
        return;
    cairo_save(cr_);
    ++layerDepth_;
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
    cairo_clip(cr_);

    // A mask that is one filled path clips directly; anything else masks through two layers.
    const Graphics* g = nullptr;
    if (auto* s = dynamic_cast<const Shape*>(&mask))
        g = &s->graphics;
    else if (auto* sp = dynamic_cast<const Sprite*>(&mask); sp && sp->numChildren() == 0)
        g = &sp->graphics;
    if (g && singleFillPath(*g)) {
        setMatrix(mm);
        maskPath_.emit(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr_);
        drawUnmasked(o, m, ct);
    } else {
        cairo_push_group(cr_);
        drawUnmasked(o, m, ct);
        cairo_identity_matrix(cr_);
        cairo_pattern_t* content = cairo_pop_group(cr_);
        cairo_push_group(cr_);
        bool was = maskMode_;
        maskMode_ = true;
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
    if (auto* sh = dynamic_cast<const Shape*>(&o)) {
        drawGraphics(o, sh->graphics, m, ct);
    } else if (auto* bm = dynamic_cast<const Bitmap*>(&o)) {
        drawBitmap(*bm, m, ct);
    } else if (auto* tf = dynamic_cast<const TextField*>(&o)) {
        drawText(*tf, m, ct);
    } else if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        if (auto* sp = dynamic_cast<const Sprite*>(c))
            drawGraphics(o, sp->graphics, m, ct);
        for (const auto& child : c->children())
            drawObject(*child, m, ct);
    }
}

void DisplayPainter::drawGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m, const ColorTransform& ct)
{
    if (g.empty() || !invertible(m))
        return;
    if (!drawCachedGraphics(owner, g, m, ct))
        replayGraphics(g, m, ct);
}

void DisplayPainter::replayGraphics(const Graphics& g, const Matrix& m, const ColorTransform& ct)
{
    if (!setMatrix(m))
        return;
    PaintSink sink(*this, ct);
    replay_.run(g, sink);
}

bool DisplayPainter::drawCachedGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m,
                                        const ColorTransform& ct)
{
    if (maskMode_ || ct.alphaOffset != 0)
        return false;
    DrawingCache::Entry& e = drawings_.entryFor(owner);
    bool sameDrawing = e.lastVersion == g.version();
    bool still = sameDrawing && e.la == m.a && e.lb == m.b && e.lc == m.c && e.ld == m.d;
    // Turned only: the same scale both ways as last frame, no skew and no mirror.
    auto scales = [](double a, double b, double c, double d) { return std::pair{std::hypot(a, b), std::hypot(c, d)}; };
    auto [sx, sy] = scales(m.a, m.b, m.c, m.d);
    auto [lsx, lsy] = scales(e.la, e.lb, e.lc, e.ld);
    bool turnedOnly = sameDrawing && !still && std::abs(sx - lsx) <= 1e-9 * sx && std::abs(sy - lsy) <= 1e-9 * sy &&
                      std::abs(m.a * m.c + m.b * m.d) <= 1e-9 * sx * sy && m.a * m.d - m.b * m.c > 0;
    e.lastVersion = g.version();
    e.la = m.a;
    e.lb = m.b;
    e.lc = m.c;
    e.ld = m.d;
    if (!still)
        return drawTurning(e, g, m, ct, turnedOnly);
    ColorTransform key = ct;
    key.alphaMultiplier = 1;
    if (e.version != g.version() || e.a != m.a || e.b != m.b || e.c != m.c || e.d != m.d || !sameTransform(e.ct, key)) {
        e.dropPictures();
        e.version = g.version();
        e.a = m.a;
        e.b = m.b;
        e.c = m.c;
        e.d = m.d;
        e.ct = key;
    }
    // Positions are kept to the nearest half pixel, one picture per phase.
    double bx = std::floor(m.tx), by = std::floor(m.ty);
    int qx = int(std::floor((m.tx - bx) * 2 + 0.5)), qy = int(std::floor((m.ty - by) * 2 + 0.5));
    if (qx == 2) {
        qx = 0;
        bx += 1;
    }
    if (qy == 2) {
        qy = 0;
        by += 1;
    }
    int k = qy * 2 + qx;
    if (!e.phase[k]) {
        Matrix local{m.a, m.b, m.c, m.d, qx * 0.5, qy * 0.5};
        int px = 0, py = 0;
        e.phase[k] = pictureOf(g, local, key, px, py);
        e.ox[k] = px;
        e.oy[k] = py;
    }
    if (!e.phase[k])
        return false;
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, e.phase[k], bx + e.ox[k], by + e.oy[k]);
    double alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
    if (alpha >= 1)
        cairo_paint(cr_);
    else
        cairo_paint_with_alpha(cr_, alpha);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    return true;
}

cairo_surface_t* DisplayPainter::pictureOf(const Graphics& g, const Matrix& m, const ColorTransform& ct, int& ox, int& oy)
{
    Rectangle b = m.applyBounds(g.bounds());
    double l = std::floor(b.x) - 2, t = std::floor(b.y) - 2;
    double w = std::ceil(b.right()) + 2 - l, h = std::ceil(b.bottom()) + 2 - t;
    // Huge drawings (backgrounds) gain nothing from a copy of themselves.
    if (!(w > 0 && h > 0 && w * h <= 384.0 * 384.0))
        return nullptr;
    cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    cairo_t* outer = cr_;
    cr_ = cairo_create(pic);
    replayGraphics(g, {m.a, m.b, m.c, m.d, m.tx - l, m.ty - t}, ct);
    cairo_destroy(cr_);
    cr_ = outer;
    cairo_surface_flush(pic);
    ox = int(l);
    oy = int(t);
    return pic;
}

bool DisplayPainter::drawTurning(DrawingCache::Entry& e, const Graphics& g, const Matrix& m, const ColorTransform& ct,
                                 bool turnedOnly)
{
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    ColorTransform key = ct;
    key.alphaMultiplier = 1;
    bool usable = e.turn && e.turnVersion == g.version() && e.turnSx == sx && e.turnSy == sy && sameTransform(e.turnCt, key);
    if (!usable) {
        if (!turnedOnly)
            return false;
        if (e.turn)
            cairo_pattern_destroy(e.turn);
        e.turn = nullptr;
        int ox = 0, oy = 0;
        cairo_surface_t* pic = pictureOf(g, Matrix::scaling(sx, sy), key, ox, oy);
        if (!pic)
            return false;
        recordInk(pic, reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(pic)),
                  cairo_image_surface_get_width(pic), cairo_image_surface_get_height(pic));
        e.turn = cairo_pattern_create_for_surface(pic);
        cairo_surface_destroy(pic);
        e.turnVersion = g.version();
        e.turnSx = sx;
        e.turnSy = sy;
        e.turnCt = key;
        e.turnOx = ox;
        e.turnOy = oy;
    }
    // From the picture's pixels to the screen: undo the scale it was drawn at, then m.
    Matrix through = m.after(Matrix::scaling(1 / sx, 1 / sy)).after(Matrix::translation(e.turnOx, e.turnOy));
    double alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
    if (blitDirect(e.turn, through, alpha, true))
        return true;
    if (!setMatrix(through))
        return false;
    cairo_matrix_t id;
    cairo_matrix_init_identity(&id);
    cairo_pattern_set_matrix(e.turn, &id);
    cairo_pattern_set_filter(e.turn, CAIRO_FILTER_GOOD);
    cairo_set_source(cr_, e.turn);
    if (alpha >= 1)
        cairo_paint(cr_);
    else
        cairo_paint_with_alpha(cr_, alpha);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    return true;
}

bool DisplayPainter::blitDirect(cairo_pattern_t* pat, const Matrix& m, double alpha, bool smooth)
{
    if (layerDepth_ > 0 || maskMode_ || cairo_get_target(cr_) != targetSurface_)
        return false;
    // Whole-pixel moves are pixman's fast path; strong shrinking wants its filtering.
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty))
        return false;
    double det = std::abs(m.a * m.d - m.b * m.c);
    if (smooth && (det < 0.5 || det > 4))
        return false;
    cairo_surface_t* src = nullptr;
    if (cairo_pattern_get_surface(pat, &src) != CAIRO_STATUS_SUCCESS || !src)
        return false;
    cairo_surface_flush(src);
    cairo_surface_flush(targetSurface_);
    int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
    if (cairo_image_surface_get_stride(src) != sw * 4 || cairo_image_surface_get_stride(targetSurface_) != cairo_image_surface_get_width(targetSurface_) * 4)
        return false;
    PixelView dst{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(targetSurface_)),
                  cairo_image_surface_get_width(targetSurface_), cairo_image_surface_get_height(targetSurface_)};
    auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src));
    // Only the inked part of the picture is walked; past it everything is clear anyway.
    InkBox ink{0, 0, sw, sh};
    surfaceInk(src, ink);
    if (ink.width > 0) {
        ConstPixelView from{pixels + size_t(ink.y) * size_t(sw) + size_t(ink.x), ink.width, ink.height, sw};
        blitAffine(dst, clip_, from, m.after(Matrix::translation(ink.x, ink.y)), alpha, smooth);
    }
    cairo_surface_mark_dirty(targetSurface_);
    return true;
}

cairo_pattern_t* DisplayPainter::pictureSource(const std::shared_ptr<BitmapData>& bd, const ColorTransform& ct,
                                               double& alpha, cairo_surface_t*& scratch)
{
    scratch = nullptr;
    alpha = 1;
    // An alpha multiplier alone is painted with; anything else changes the pixels (cached).
    ColorTransform pixelCt = ct;
    if (ct.alphaOffset == 0 && !maskMode_) {
        alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
        pixelCt.alphaMultiplier = 1;
    }
    bool plain = maskMode_ || pixelCt.isIdentity();
    if (bd->pixels() == targetPixels_) {
        // Drawing a picture into itself reads a copy taken before this draw touches it.
        scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bd->width(), bd->height());
        cairo_surface_flush(scratch);
        unsigned char* dst = cairo_image_surface_get_data(scratch);
        int stride = cairo_image_surface_get_stride(scratch);
        const uint32_t* src = bd->pixels();
        for (int y = 0; y < bd->height(); ++y) {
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
    double alpha = 1;
    cairo_surface_t* scratch = nullptr;
    cairo_pattern_t* pat = pictureSource(bd, ct, alpha, scratch);
    bool smooth = b.smoothing && smoothing_;
    if (!scratch && b.blendMode == BlendMode::Normal && blitDirect(pat, m, alpha, smooth))
        return;
    cairo_matrix_t id;
    cairo_matrix_init_identity(&id);
    cairo_pattern_set_matrix(pat, &id);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pat, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr_, pat);
    cairo_operator_t op = maskMode_ ? CAIRO_OPERATOR_OVER : operatorFor(b.blendMode);
    cairo_set_operator(cr_, op);
    cairo_rectangle(cr_, 0, 0, bd->width(), bd->height());
    if (alpha >= 1) {
        cairo_fill(cr_);
    } else {
        cairo_save(cr_);
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_restore(cr_);
    }
    if (op != CAIRO_OPERATOR_OVER)
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    if (scratch) {
        cairo_pattern_destroy(pat);
        cairo_surface_destroy(scratch);
    }
}

void DisplayPainter::drawText(const TextField& tf, const Matrix& m, const ColorTransform& ct)
{
    auto* layout = dynamic_cast<const PangoTextLayout*>(tf.layout());
    if (!layout || !setMatrix(m))
        return;
    auto colour = [&](uint32_t rgb) {
        if (maskMode_)
            cairo_set_source_rgba(cr_, 0, 0, 0, 1);
        else
            setSource(cr_, transformColor(rgb, 1, ct));
    };
    Rectangle box = layout->box();
    if (tf.background) {
        colour(tf.backgroundColor);
        cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
        cairo_fill(cr_);
    }
    bool overflow = layout->textWidth() + 2 * TextField::GUTTER > box.width + 0.5 ||
                    layout->textHeight() + 2 * TextField::GUTTER > box.height + 0.5;
    if (overflow) {
        cairo_save(cr_);
        cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
        cairo_clip(cr_);
    }
    for (const auto& run : layout->glyphRuns()) {
        colour(run.color);
        cairo_move_to(cr_, run.x, run.baseline);
        pango_cairo_show_glyph_string(cr_, run.font, run.glyphs);
    }
    if (tf.type == TextFieldType::Input) {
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
    if (tf.border) {
        double dx = 1, dy = 0;
        cairo_device_to_user_distance(cr_, &dx, &dy);
        double w = std::hypot(dx, dy);
        colour(tf.borderColor);
        cairo_set_line_width(cr_, w);
        cairo_rectangle(cr_, box.x + w / 2, box.y + w / 2, box.width - w, box.height - w);
        cairo_stroke(cr_);
    }
}

} // namespace rt::render
