#pragma once
#include "platform/Geom.h"
#include "platform/render/CairoTypes.h"
#include "platform/render/DrawingCache.h"
#include "platform/render/GraphicsReplay.h"
#include "platform/render/PlacedCache.h"
#include "platform/render/SurfaceCache.h"

#include <cstdint>

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
class Graphics;
class TextField;
} // namespace rt

namespace rt::render {

class PangoTextLayout;

// Walks a display tree and paints it with cairo. Alpha and colour transforms are pushed down
// to the colours of each drawing, picture and glyph run; only blend modes and masks that are not
// a single filled path paint through an offscreen group, clipped to the object's bounds.
// Drawings that hold still are blitted from cached pictures; turned or scaled pictures drawn
// straight onto the target go through a span blitter instead of pixman's general path.
class DisplayPainter {
public:
    void paint(const DisplayObject& root, BitmapData& target, const Matrix& m, const ColorTransform* ct,
               const Rectangle* clip, bool smoothing, bool applyRootTransform);

private:
    friend class PaintSink;
    void drawObject(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt);
    void drawUnmasked(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
    void drawMasked(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
    void drawContent(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
    void drawGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m, const ColorTransform& ct);
    // `part` >= 0 paints only that fill or outline (counted in painting order).
    void replayGraphics(const Graphics& g, const Matrix& m, const ColorTransform& ct, int part = -1);
    bool drawCachedGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m, const ColorTransform& ct);
    bool drawTurning(DrawingCache::Entry& e, const Graphics& g, const Matrix& m, const ColorTransform& key,
                     double alpha, bool turnedOnly);
    // A drawing whose scale changes as it changed before, from its film.
    bool drawFromFilm(DrawingCache::Entry& e, const Graphics& g, const Matrix& m, const ColorTransform& key,
                      double alpha);
    // m's translation as the whole pixel (bx, by) and the half-pixel phase (qx, qy) past it.
    static void halfPixelPlace(const Matrix& m, double& bx, double& by, int& qx, int& qy);
    // A cached picture with its top-left corner at (x, y) of the target, faded by alpha.
    void showPicture(cairo_surface_t* pic, double x, double y, double alpha);
    // The pixels pictureOf's picture of `g` through `m` would cover.
    static double pictureArea(const Graphics& g, const Matrix& m);
    // A picture of `g` (or of one part) drawn through `m` into a new surface whose origin sits
    // at (ox, oy) of m's space; null when it would cover more than `maxArea` pixels.
    cairo_surface_t* pictureOf(const Graphics& g, const Matrix& m, const ColorTransform& ct, int& ox, int& oy,
                               int part, double maxArea);
    // A turned picture is resampled over its whole box on every frame: past this area painting
    // the drawing itself costs less.
    static constexpr double TURN_PICTURE_AREA = 384.0 * 384.0;
    // Below this area scale a smoothed picture is drawn from a copy filtered down to its scale.
    static constexpr double SHRINK_FILTERED = 0.5;
    // Up to this scale (both ways) a smoothed picture is enlarged by our own sampler.
    static constexpr double ENLARGED_SAMPLED = 12;
    // Draws the picture straight onto the target through `m` (from its pixels to the target's),
    // unless a layer is open or the matrix wants pixman's filtering; false when it did not.
    bool blitDirect(cairo_surface_t* src, const Matrix& m, double alpha, bool smooth);
    void drawBitmap(const Bitmap& b, const Matrix& m, const ColorTransform& ct);
    void drawText(const TextField& tf, const Matrix& m, const ColorTransform& ct);
    void drawColourGlyphs(const PangoTextLayout& layout, const Matrix& m, const ColorTransform& ct,
                          const Rectangle& reach);

    // Sets the user space; false (and nothing should be drawn) when it collapses.
    bool setMatrix(const Matrix& m);
    // True when content within `local` cannot reach the clip through `m`.
    bool offTarget(const Rectangle& local, const Matrix& m) const;
    // Pixel rectangle of the target covering the subtree, clipped; empty when nothing shows.
    Rectangle deviceRect(const DisplayObject& o, const Matrix& m) const;
    Matrix maskMatrix(const DisplayObject& mask) const;
    bool singleFillPath(const Graphics& g);

    // A pattern showing the picture through `ct`; `alpha` is left for the caller to paint with,
    // `used` tells what went into the pattern's pixels.
    cairo_pattern_t* pictureSource(const std::shared_ptr<BitmapData>& bd, const ColorTransform& ct, double& alpha,
                                   cairo_surface_t*& scratch, ColorTransform* used = nullptr);

    cairo_t* cr_ = nullptr;
    cairo_surface_t* targetSurface_ = nullptr;
    SurfaceCache surfaces_;
    DrawingCache drawings_;
    PlacedCache placed_;
    GraphicsReplay replay_;
    PathBuf maskPath_;
    const DisplayObject* root_ = nullptr;
    Matrix base_;
    Matrix rootMatrix_;
    Rectangle clip_;
    const uint32_t* targetPixels_ = nullptr;
    bool smoothing_ = true;
    bool maskMode_ = false;
    // Groups and mask clips open: while any is, nothing may bypass cairo.
    int layerDepth_ = 0;
};

} // namespace rt::render
