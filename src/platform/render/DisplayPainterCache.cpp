#include "platform/render/DisplayPainter.h"

#include "platform/DisplayObject.h"
#include "platform/render/AffineBlit.h"
#include "platform/render/CairoUtil.h"
#include "platform/render/ColorMath.h"
#include "platform/render/RoundDrawing.h"
#include "platform/render/StraightStroke.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

// The painter's fast paths: cached pictures of drawings and the direct blit of pictures.
namespace rt::render {

namespace {
// How many fills and outlines a drawing paints.
class PartCounter final : public GraphicsSink {
public:
    bool fill(const PathBuf&, const Graphics::Command&) override
    {
        ++parts;
        return false;
    }
    bool stroke(const PathBuf&, const Graphics::Command&) override
    {
        ++parts;
        return false;
    }
    int parts = 0;
};
} // namespace

namespace {
// Small pictures that turn as they move (rice grains in flight) are drawn at one of TURN_STEPS
// angles about their centre, and their centre to a quarter of a pixel. That is less than a third
// of a pixel from the exact drawing at the corners of the largest of them, and so they keep
// meeting the same angles and fractions again and are resampled once for each.
constexpr int SMALL_TURNED_SIDE = 24;
constexpr double TURN_STEPS = 128;
constexpr double CENTRE_STEPS = 4;

Matrix settledSmallTurn(const Matrix& m, int width, int height)
{
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    bool turned = m.b != 0 || m.c != 0;
    // Only a turn with a scale: skewed or mirrored pictures are drawn as they are.
    if (!turned || !(sx > 0 && sy > 0) || std::abs(m.a * m.c + m.b * m.d) > 1e-6 * sx * sy || m.a * m.d - m.b * m.c <= 0)
        return m;
    auto settle = [](double v, double steps) { return std::round(v * steps) / steps; };
    double step = 2 * M_PI / TURN_STEPS;
    double angle = std::round(std::atan2(m.b, m.a) / step) * step;
    sx = settle(sx, 4096);
    sy = settle(sy, 4096);
    double c = std::cos(angle), s = std::sin(angle);
    Matrix out{c * sx, s * sx, -s * sy, c * sy, 0, 0};
    Point half{width / 2.0, height / 2.0};
    Point centre = m.apply(half), turnedHalf = out.apply(half);
    out.tx = settle(centre.x, CENTRE_STEPS) - turnedHalf.x;
    out.ty = settle(centre.y, CENTRE_STEPS) - turnedHalf.y;
    return out;
}
} // namespace

bool DisplayPainter::drawCachedGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m,
                                        const ColorTransform& ct)
{
    if (maskMode_ || cacheless_ || ct.alphaOffset != 0)
        return false;
    DrawingCache::Entry& e = drawings_.entryFor(owner);
    if (e.roundVersion != g.version()) {
        e.roundVersion = g.version();
        e.roundness = roundness(g);
    }
    if (e.partsVersion != g.version()) {
        PartCounter counter;
        replay_.run(g, counter);
        e.partsVersion = g.version();
        e.parts = counter.parts;
    }
    // Alpha is painted with, so a fade keeps its pictures.
    ColorTransform key = ct;
    key.alphaMultiplier = 1;
    double alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
    bool sameDrawing = e.lastVersion == g.version() && sameTransform(e.lastCt, key);
    bool still = e.drawnLastAs(g.version(), m, key);
    // Turned only: the same scale both ways as last frame, no skew and no mirror.
    auto scales = [](double a, double b, double c, double d) { return std::pair{std::hypot(a, b), std::hypot(c, d)}; };
    auto [sx, sy] = scales(m.a, m.b, m.c, m.d);
    auto [lsx, lsy] = scales(e.la, e.lb, e.lc, e.ld);
    bool turnedOnly = sameDrawing && !still && std::abs(sx - lsx) <= 1e-9 * sx && std::abs(sy - lsy) <= 1e-9 * sy &&
                      std::abs(m.a * m.c + m.b * m.d) <= 1e-9 * sx * sy && m.a * m.d - m.b * m.c > 0;
    e.noteLast(g.version(), m, key);
    using Way = DrawingCache::Entry::Way;
    Way last = e.lastWay;
    e.lastWay = Way::Direct;
    // Alpha reaches each fill and outline on its own (an outline lets the fill below show
    // through), so a see-through drawing of several parts paints one picture per part.
    bool perPart = alpha < 1 && e.parts > 1;
    // A drawing that looks the same at every turn (a ring turning with the lane) is drawn from
    // its picture upright, which strays less than ROUND_PIXELS from it turned: placed the same
    // way from frame to frame, that picture's copy placed on whole pixels is kept.
    Matrix turning = m;
    if ((m.b != 0 || m.c != 0) && m.a * m.d - m.b * m.c > 0 && std::abs(m.a * m.c + m.b * m.d) <= 1e-9 * sx * sy &&
        std::abs(sx - sy) <= 1e-9 * sx && e.roundness * sx <= ROUND_PIXELS) {
        turning.a = turning.d = sx;
        turning.b = turning.c = 0;
    }
    if (!still)
        return !perPart && (drawTurning(e, g, turning, key, alpha, turnedOnly) || drawFromFilm(e, g, m, key, alpha));
    // One that stopped turning stays drawn from its turning picture, as it was drawn last.
    if (last == Way::Turned && !perPart && drawTurning(e, g, turning, key, alpha, false))
        return true;
    e.pictureFor(g.version(), m, key);
    double bx, by;
    int qx, qy;
    halfPixelPlace(m, bx, by, qx, qy);
    int k = qy * 2 + qx;
    Matrix local{m.a, m.b, m.c, m.d, qx * 0.5, qy * 0.5};
    // A drawing that holds still is worth a picture up to a few times the size of the whole
    // target (a scene change's curtain reaches well past the screen, and fades while it holds
    // still): its blit costs a fraction of painting it again.
    double keepArea = std::max(FILM_PICTURE_AREA, STILL_PICTURE_TARGETS * keepArea_);
    if (!perPart && !e.phase[k])
        e.phase[k] = pictureOf(g, local, key, e.ox[k], e.oy[k], -1, keepArea);
    if (perPart && e.partPhase[k].empty()) {
        for (int part = 0; part < e.parts; ++part) {
            cairo_surface_t* pic = pictureOf(g, local, key, e.ox[k], e.oy[k], part, keepArea);
            if (!pic)
                break;
            e.partPhase[k].push_back(pic);
        }
    }
    if (perPart ? int(e.partPhase[k].size()) != e.parts : !e.phase[k])
        return false;
    if (perPart) {
        for (cairo_surface_t* pic : e.partPhase[k])
            showPicture(pic, bx + e.ox[k], by + e.oy[k], alpha);
    } else {
        showPicture(e.phase[k], bx + e.ox[k], by + e.oy[k], alpha);
    }
    e.lastWay = Way::Picture;
    return true;
}

void DisplayPainter::halfPixelPlace(const Matrix& m, double& bx, double& by, int& qx, int& qy)
{
    // Positions are kept to the nearest half pixel, one picture (or set of parts) per phase.
    bx = std::floor(m.tx);
    by = std::floor(m.ty);
    qx = int(std::floor((m.tx - bx) * 2 + 0.5));
    qy = int(std::floor((m.ty - by) * 2 + 0.5));
    if (qx == 2) {
        qx = 0;
        bx += 1;
    }
    if (qy == 2) {
        qy = 0;
        by += 1;
    }
}

void DisplayPainter::showPicture(cairo_surface_t* pic, double x, double y, double alpha)
{
    if (blitDirect(pic, Matrix::translation(x, y), alpha, false))
        return;
    applyCairoClip();
    cairo_identity_matrix(cr_);
    cairo_set_source_surface(cr_, pic, x, y);
    if (alpha >= 1)
        cairo_paint(cr_);
    else
        cairo_paint_with_alpha(cr_, alpha);
    cairo_set_source_rgb(cr_, 0, 0, 0);
}

bool DisplayPainter::drawFromFilm(DrawingCache::Entry& e, const Graphics& g, const Matrix& m,
                                  const ColorTransform& key, double alpha)
{
    double bx, by;
    int qx, qy;
    halfPixelPlace(m, bx, by, qx, qy);
    uint64_t content = drawings_.contentOf(e, g);
    if (content == 0)
        return false;
    bool fresh = false;
    DrawingCache::Frame& f = drawings_.frameFor(content, m, key, qy * 2 + qx, fresh);
    if (fresh)
        return false; // drawn so for the first time lately: painted directly
    if (!f.picture) {
        Matrix local{m.a, m.b, m.c, m.d, qx * 0.5, qy * 0.5};
        if (!(pictureArea(g, local) <= FILM_PICTURE_AREA) || !drawings_.hasRoom(pictureArea(g, local)))
            return false;
        cairo_surface_t* pic = pictureOf(g, local, key, f.ox, f.oy, -1, FILM_PICTURE_AREA);
        if (!pic)
            return false;
        drawings_.keep(f, pic);
    }
    showPicture(f.picture, bx + f.ox, by + f.oy, alpha);
    // The picture its phase would have held still.
    e.lastWay = DrawingCache::Entry::Way::Picture;
    return true;
}

double DisplayPainter::pictureArea(const Graphics& g, const Matrix& m)
{
    Rectangle b = m.applyBounds(g.bounds());
    double l = std::floor(b.x) - 2, t = std::floor(b.y) - 2;
    double w = std::ceil(b.right()) + 2 - l, h = std::ceil(b.bottom()) + 2 - t;
    return w > 0 && h > 0 ? w * h : -1;
}

cairo_surface_t* DisplayPainter::pictureOf(const Graphics& g, const Matrix& m, const ColorTransform& ct, int& ox,
                                           int& oy, int part, double maxArea)
{
    double area = pictureArea(g, m);
    if (!(area > 0 && area <= maxArea))
        return nullptr;
    Rectangle b = m.applyBounds(g.bounds());
    return newPicture({b.x - 2, b.y - 2, b.width + 4, b.height + 4}, ox, oy,
                      [&](const Matrix& to) { replayGraphics(g, to.after(m), ct, part); });
}

cairo_surface_t* DisplayPainter::newPicture(const Rectangle& reach, int& ox, int& oy,
                                            const std::function<void(const Matrix&)>& draw)
{
    double l = std::floor(reach.x), t = std::floor(reach.y);
    double w = std::ceil(reach.right()) - l, h = std::ceil(reach.bottom()) - t;
    cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    madePixels_ += uint64_t(w * h);
    cairo_t* outer = cr_;
    Rectangle outerClip = clip_;
    cr_ = cairo_create(pic);
    clip_ = {0, 0, w, h};
    draw(Matrix::translation(-l, -t));
    cairo_destroy(cr_);
    cr_ = outer;
    clip_ = outerClip;
    cairo_surface_flush(pic);
    ox = int(l);
    oy = int(t);
    return pic;
}

bool DisplayPainter::drawTurning(DrawingCache::Entry& e, const Graphics& g, const Matrix& m, const ColorTransform& key,
                                 double alpha, bool turnedOnly)
{
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    // A turning matrix's scale wobbles in its last bits from angle to angle.
    bool usable = e.turn && e.turnVersion == g.version() && std::abs(e.turnSx - sx) <= 1e-9 * sx &&
                  std::abs(e.turnSy - sy) <= 1e-9 * sy && sameTransform(e.turnCt, key);

    if (!usable) {
        if (!turnedOnly)
            return false;
        if (e.turn)
            cairo_pattern_destroy(e.turn);
        e.turn = nullptr;
        int ox = 0, oy = 0;
        cairo_surface_t* pic = pictureOf(g, Matrix::scaling(sx, sy), key, ox, oy, -1, TURNING_PICTURE_AREA);
        if (!pic)
            return false;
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
    if (blitDirect(patternSurface(e.turn), through, alpha, true)) {
        e.lastWay = DrawingCache::Entry::Way::Turned;
        return true;
    }
    if (!setMatrix(through))
        return false;
    applyCairoClip();
    setPatternMatrix(e.turn, Matrix{});
    cairo_pattern_set_filter(e.turn, CAIRO_FILTER_GOOD);
    cairo_set_source(cr_, e.turn);
    if (alpha >= 1)
        cairo_paint(cr_);
    else
        cairo_paint_with_alpha(cr_, alpha);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    e.lastWay = DrawingCache::Entry::Way::Turned;
    return true;
}

void DisplayPainter::makeShared(SharedPlacement& s, ConstPixelView from, const Matrix& first, bool smooth,
                                PixelView dst)
{
    s.made = true;
    // The part of the copy any of the paints shows: their boxes on the target, from each one's
    // whole pixel, inside what the picture covers.
    int bx = int(std::floor(first.tx)), by = int(std::floor(first.ty));
    double fx = first.tx - bx, fy = first.ty - by;
    Matrix local{first.a, first.b, first.c, first.d, fx, fy};
    Rectangle b = local.applyBounds({0, 0, double(from.width), double(from.height)});
    PixelRect covers{int(std::floor(b.x)) - 1, int(std::floor(b.y)) - 1, int(std::ceil(b.right())) + 1,
                     int(std::ceil(b.bottom())) + 1};
    PixelRect target{0, 0, dst.width, dst.height}, area;
    for (const auto& [box, at] : s.shown) {
        PixelRect r = box.intersection(target);
        if (r.empty())
            continue;
        int x = bx + at.first, y = by + at.second;
        r = PixelRect{r.x0 - x, r.y0 - y, r.x1 - x, r.y1 - y}.intersection(covers);
        if (r.empty())
            continue;
        area = area.empty() ? r
                            : PixelRect{std::min(area.x0, r.x0), std::min(area.y0, r.y0), std::max(area.x1, r.x1),
                                        std::max(area.y1, r.y1)};
    }
    s.area = area;
    if (area.empty())
        return;
    int w = area.x1 - area.x0, h = area.y1 - area.y0;
    s.pixels.assign(size_t(w) * size_t(h), 0);
    blitAffine({s.pixels.data(), w, h}, {0, 0, double(w), double(h)}, from,
               {first.a, first.b, first.c, first.d, fx - area.x0, fy - area.y0}, 1, smooth);
    madePixels_ += uint64_t(w) * uint64_t(h);
}

void DisplayPainter::flushShared(SharedPlacement& s)
{
    if (s.pending.empty())
        return;
    PixelView dst;
    if (targetPixels(dst)) {
        const PixelRect& a = s.area;
        ConstPixelView copy{s.pixels.data(), a.x1 - a.x0, a.y1 - a.y0, a.x1 - a.x0};

        int top = dst.height, bottom = 0;
        for (const auto& b : s.pending)
            for (const PixelRect& r : b.clips) {
                top = std::min(top, std::max(r.y0, b.y));
                bottom = std::max(bottom, std::min(r.y1, b.y + copy.height));
            }
        constexpr int BAND = 32;
        for (int y = top; y < bottom; y += BAND)
            for (const auto& b : s.pending)
                for (const PixelRect& r : b.clips) {
                    Rectangle band{double(r.x0), double(std::max(r.y0, y)), double(r.x1 - r.x0),
                                   double(std::min(r.y1, y + BAND) - std::max(r.y0, y))};
                    if (band.height > 0)
                        blitPlaced(dst, band, copy, b.x, b.y, b.alpha);
                }
        cairo_surface_mark_dirty(targetSurface_);
    }
    s.pending.clear();
}

bool DisplayPainter::paintsTargetDirectly() const
{
    return layerDepth_ == 0 && !maskMode_ && cairo_get_target(cr_) == targetSurface_;
}

bool DisplayPainter::targetPixels(PixelView& dst)
{
    cairo_surface_flush(targetSurface_);
    int tw = cairo_image_surface_get_width(targetSurface_);
    if (cairo_image_surface_get_stride(targetSurface_) != tw * 4)
        return false;
    dst = {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(targetSurface_)), tw,
           cairo_image_surface_get_height(targetSurface_)};
    return true;
}

bool DisplayPainter::drawStraightStroke(const Graphics& g, const Matrix& m, const ColorTransform& ct)
{
    StraightStroke s;
    if (!paintsTargetDirectly() || !straightStrokeOf(g, s))
        return false;
    // Only where the outline keeps a round section: the same scale both ways and no skew.
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    if (!(sx > 0) || !std::isfinite(sx) || std::abs(sx - sy) > 1e-9 * sx ||
        std::abs(m.a * m.c + m.b * m.d) > 1e-9 * sx * sy)
        return false;
    Point a = m.apply({s.x0, s.y0}), b = m.apply({s.x1, s.y1});
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    // A hairline stays one pixel wide at any scale.
    double radius = s.thickness > 0 ? s.thickness * sx / 2 : 0.5;
    uint32_t argb = premultipliedPixel(transformColor(s.color, s.alpha, ct));
    PixelView dst;
    if (!targetPixels(dst))
        return false;
    inClip([&](const Rectangle& clip) { paintStraightStroke(dst, clip, a.x, a.y, b.x, b.y, radius, argb); });
    cairo_surface_mark_dirty(targetSurface_);
    return true;
}

bool DisplayPainter::blitDirect(cairo_surface_t* src, const Matrix& exact, double alpha, bool smooth)
{
    if (!src || !paintsTargetDirectly() || cairo_image_surface_get_format(src) != CAIRO_FORMAT_ARGB32 ||
        !std::isfinite(exact.tx) || !std::isfinite(exact.ty))
        return false;
    int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
    Matrix m = smooth && sw <= SMALL_TURNED_SIDE && sh <= SMALL_TURNED_SIDE ? settledSmallTurn(exact, sw, sh) : exact;
    bool whole = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
    // Strong shrinking wants pixman's filtering; past a strong enlargement the sampler's 64th
    // of a pixel would show as steps.
    double det = std::abs(m.a * m.d - m.b * m.c);
    if (!whole && smooth && (det < SHRINK_FILTERED || det > ENLARGED_SAMPLED * ENLARGED_SAMPLED))
        return false;
    cairo_surface_flush(src);
    PixelView dst;
    if (cairo_image_surface_get_stride(src) != sw * 4 || !targetPixels(dst))
        return false;
    auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src));
    SurfaceInfo& info = surfaceInfo(src, pixels, sw, sh);
    if (whole && !cacheless_ && (info.placed >= 2 || ++info.placed >= 2)) {
        // Placed on whole pixels again: through the runs of its pixels from now on.
        ConstPixelView all{pixels, sw, sh, sw};
        if (!info.runs) {
            info.runs = std::make_unique<PixelRuns>(findRuns(all));
            madePixels_ += uint64_t(sw) * uint64_t(sh);
        }
        inClip([&](const Rectangle& clip) { blitRuns(dst, clip, *info.runs, int(m.tx), int(m.ty), alpha); });
        cairo_surface_mark_dirty(targetSurface_);
        return true;
    }
    // Only the inked part of the picture is walked; past it everything is clear anyway.
    InkBox ink = info.ink;
    if (ink.width > 0) {
        // A clear pixel kept around the ink lets every sample that reaches it take the
        // sampler's fast path, which wants all four of its pixels inside the picture.
        int l = std::max(0, ink.x - 1), t = std::max(0, ink.y - 1);
        ink = {l, t, std::min(sw, ink.x + ink.width + 1) - l, std::min(sh, ink.y + ink.height + 1) - t};
        ConstPixelView from{pixels + size_t(ink.y) * size_t(sw) + size_t(ink.x), ink.width, ink.height, sw};
        Matrix through = m.after(Matrix::translation(ink.x, ink.y));
        // A picture that keeps being drawn through the same scale at the same fraction of a
        // pixel (a plate anywhere on the lane, a sushi on the board) is resampled once.
        if (whole) {
            inClip([&](const Rectangle& clip) { blitPlaced(dst, clip, from, int(through.tx), int(through.ty), alpha); });
        } else if (const PlacedCache::Copy* c = cacheless_ ? nullptr : placed_.find(info.serial, from, through, smooth)) {
            inClip([&](const Rectangle& clip) {
                blitRuns(dst, clip, c->runs, int(std::floor(through.tx)) + c->ox, int(std::floor(through.ty)) + c->oy,
                         alpha);
            });
        } else if (SharedPlacement* s = sharedNow_) {
            // This paint's matrix moved to where the first paint's is.
            Matrix first = through;
            first.tx -= exact.tx - s->tx0;
            first.ty -= exact.ty - s->ty0;
            if (!s->made)
                makeShared(*s, from, first, smooth, dst);
            const PixelRect& a = s->area;
            int x = int(std::floor(first.tx)) + int(std::lround(exact.tx - s->tx0)) + a.x0;
            int y = int(std::floor(first.ty)) + int(std::lround(exact.ty - s->ty0)) + a.y0;
            if (!a.empty()) {
                std::vector<PixelRect> clips = clipRects_;
                if (clips.empty())
                    clips.push_back({int(std::ceil(clip_.x)), int(std::ceil(clip_.y)), int(std::floor(clip_.right())),
                                     int(std::floor(clip_.bottom()))});
                s->pending.push_back({x, y, alpha, std::move(clips)});
            }
        } else {
            inClip([&](const Rectangle& clip) { blitAffine(dst, clip, from, through, alpha, smooth); });
        }
    }
    cairo_surface_mark_dirty(targetSurface_);
    return true;
}

} // namespace rt::render
