#pragma once
#include "platform/Geom.h"
#include "platform/render/AffineBlit.h"
#include "platform/render/CairoTypes.h"
#include "platform/render/DrawingCache.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/GraphicsReplay.h"
#include "platform/render/PlacedCache.h"
#include "platform/render/SurfaceCache.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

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

    // A tree to draw in a frame, through `m` (its root's own placement after it).
    struct Layer {
        const DisplayObject* root;
        Matrix m;
    };
    // Draws a whole frame, the layers in order over an opaque `background`, painting again only
    // where it differs from the last frame this painter drew into `target`. The whole frame is
    // drawn when the target is new to it or was changed by anything else since.
    void paintFrame(const std::vector<Layer>& layers, BitmapData& target, uint32_t background);
    // What the last paintFrame painted again.
    const std::vector<PixelRect>& frameDamage() const { return damage_.rects(); }

private:
    friend class PaintSink;
    // One paint of a frame: a drawing, picture or text, or a subtree that paints as one layer.
    enum class FrameKind : uint8_t { Graphics, OwnGraphics, Bitmap, Text, Layered };
    struct FramePaint {
        const DisplayObject* o;
        FrameKind kind;
        uint32_t layer;
        Matrix m;
        ColorTransform ct;
    };
    void beginTarget(BitmapData& target);
    void endTarget(BitmapData& target);
    void setLayer(const Layer& layer);
    // Lists what drawObject would paint, in its order, with its signature and reach.
    void listObject(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt, uint32_t layer);
    void listContent(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, uint32_t layer);
    void listPaint(const DisplayObject& o, FrameKind kind, const Matrix& m, const ColorTransform& ct, uint32_t layer);
    // Whether the paint, unchanged since the frame before, was drawn then as it is drawn now.
    bool steady(const DisplayObject& o, FrameKind kind, const Matrix& m, const ColorTransform& ct) const;
    // Everything in a layered subtree that decides its pixels, mixed into `h`.
    void signSubtree(const DisplayObject& o, const Matrix& m, const ColorTransform& ct, bool inMask, uint64_t& h);
    bool signLeaf(const DisplayObject& o, FrameKind kind, const Matrix& m, const ColorTransform& ct, uint64_t& h,
                  Rectangle& local);
    void drawPaint(const FramePaint& p);
    // Whether the paint is a drawing that fills a rectangle opaquely (as a scene change's
    // curtain does) or a picture with no see-through pixel (a full-screen page's background),
    // and the target pixels it covers whole.
    bool coversOpaquely(const DisplayObject& o, FrameKind kind, const Matrix& m, const ColorTransform& ct,
                        PixelRect& covered);
    // Whether every pixel of the picture is opaque (found once per version of it).
    bool opaquePicture(const BitmapData& bd);
    // Paints hidden under the frame's cover are not painted; they are drawn without touching the
    // target instead, in order, until the frame has made WARM_PIXELS of pictures, so that their
    // pictures, filtered copies and placed copies are ready when the cover goes, a few at a time.
    void warmHidden(const BitmapData& target);
    // Pictures this frame draws more than once alike (the same pixels through the same scale
    // and turn at the same fraction of a pixel: a burst of one sushi over the screen) share one
    // copy resampled for the frame, as far as the frame shows any of them. Pictures enlarged
    // twice or more share it wherever the fractions fall, each placed to the nearest whole pixel
    // from the first: half a pixel is a quarter of one of theirs at most.
    struct SharedPlacement {
        // The first paint's translation; each paint's box on the target, and its whole pixels
        // from the first.
        double tx0 = 0, ty0 = 0;
        std::vector<std::pair<PixelRect, std::pair<int, int>>> shown;
        bool made = false;
        PixelRect area; // of the copy, from the whole pixel the first paint's matrix places it at
        std::vector<uint32_t> pixels;
        // Blits of paints that follow one another, laid down together band by band, so that each
        // band of the target stays in the cache through all of them.
        struct Blit {
            int x, y;
            double alpha;
            std::vector<PixelRect> clips;
        };
        std::vector<Blit> pending;
    };
    void flushShared(SharedPlacement& s);
    void findSharedPlacements();
    // Resamples the part of `from` through `first` (the first paint's) that the placement's
    // paints show.
    void makeShared(SharedPlacement& s, ConstPixelView from, const Matrix& first, bool smooth, PixelView dst);
    // Pixels of cached pictures, filtered and placed copies and runs made so far.
    uint64_t madePixels() const { return madePixels_ + surfaces_.madePixels() + placed_.madePixels(); }
    static constexpr uint64_t WARM_PIXELS = 1u << 20;
    // The backdrop: the frame's first paints, as long as they stay as they are, kept painted
    // over the background in a picture of the target's size. Where a frame paints again, it
    // starts from a copy of it. Returns how many of the paints it holds.
    size_t useBackdrop(const BitmapData& target, uint32_t background);
    // o's matrix and colour under its parent's; false when o is hidden or a mask.
    static bool placeUnder(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt, Matrix& m,
                           ColorTransform& ct);
    void drawObject(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentCt);
    void drawUnmasked(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
    void drawMasked(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
    void drawContent(const DisplayObject& o, const Matrix& m, const ColorTransform& ct);
    void drawGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m, const ColorTransform& ct);
    // `part` >= 0 paints only that fill or outline (counted in painting order).
    void replayGraphics(const Graphics& g, const Matrix& m, const ColorTransform& ct, int part = -1);
    bool drawCachedGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m, const ColorTransform& ct);
    // A drawing that is one straight outline, painted straight onto the target; false when it
    // is not one or cannot be painted so.
    bool drawStraightStroke(const Graphics& g, const Matrix& m, const ColorTransform& ct);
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
    // A new picture covering `reach` (target pixels) with its origin at (ox, oy); `draw` paints
    // into it through cr_, given the translation from the target to the picture.
    cairo_surface_t* newPicture(const Rectangle& reach, int& ox, int& oy, const std::function<void(const Matrix&)>& draw);
    // A picture of `g` (or of one part) drawn through `m` into a new surface whose origin sits
    // at (ox, oy) of m's space; null when it would cover more than `maxArea` pixels.
    cairo_surface_t* pictureOf(const Graphics& g, const Matrix& m, const ColorTransform& ct, int& ox, int& oy,
                               int part, double maxArea);
    // Pictures of one way among many that a drawing is drawn (a frame of the film, a text): past
    // this area they crowd each other out of the room they share, and painting the drawing
    // itself costs less.
    static constexpr double FILM_PICTURE_AREA = 384.0 * 384.0;
    // A drawing that keeps turning at one scale has one picture for all its frames, and our own
    // sampler reads only the rows and runs it covers: up to the size of a screen that costs less
    // than painting the drawing again (a ring of 640 pixels: about a third).
    static constexpr double TURNING_PICTURE_AREA = 1024.0 * 1024.0;
    // A drawing that holds still is kept as a picture up to this many times the target's area.
    static constexpr double STILL_PICTURE_TARGETS = 2.5;
    // A drawing round about its origin is drawn upright while it turns when that strays from
    // its turned drawing by no more than this many pixels.
    static constexpr double ROUND_PIXELS = 0.35;
    // Below this area scale a smoothed picture is drawn from a copy filtered down to its scale.
    static constexpr double SHRINK_FILTERED = 0.5;
    // Up to this scale (both ways) a smoothed picture is enlarged by our own sampler.
    static constexpr double ENLARGED_SAMPLED = 12;
    // Draws the picture straight onto the target through `m` (from its pixels to the target's),
    // unless a layer is open or the matrix wants pixman's filtering; false when it did not.
    bool blitDirect(cairo_surface_t* src, const Matrix& m, double alpha, bool smooth);
    // True when our own loops may paint onto the target now: no layer, mask or picture drawn
    // for a cache is open.
    bool paintsTargetDirectly() const;
    // The target's pixels with cairo's drawing flushed into them, for our own loops; false when
    // its rows are not packed as they expect.
    bool targetPixels(PixelView& dst);
    // Calls `paint` with the clip, or with each of its rectangles while a frame paints again
    // only what changed.
    template <class F>
    void inClip(F&& paint) const
    {
        if (clipRects_.empty()) {
            paint(clip_);
            return;
        }
        for (const PixelRect& r : clipRects_)
            paint(Rectangle{double(r.x0), double(r.y0), double(r.x1 - r.x0), double(r.y1 - r.y0)});
    }
    void drawBitmap(const Bitmap& b, const Matrix& m, const ColorTransform& ct);
    void drawText(const TextField& tf, const Matrix& m, const ColorTransform& ct);
    void drawTextDirect(const TextField& tf, const Matrix& m, const ColorTransform& ct);
    // A text that keeps its content, scale, turn and colour from one frame to the next (still or
    // only moving) is drawn into a picture per half-pixel phase and blitted from then on; false
    // when it is not drawn so. Either way its glyphs come out the same.
    bool drawCachedText(const TextField& tf, const Matrix& m, const ColorTransform& ct, double bx, double by, int qx,
                        int qy);
    void drawColourGlyphs(const PangoTextLayout& layout, const Matrix& m, const ColorTransform& ct,
                          const Rectangle& reach);

    // cairo is clipped to clipRects_ only once something is drawn through it: most of a frame's
    // paints are blitted by our own loops, and cairo draws slowly through a clip of many
    // rectangles. Called before cairo draws onto the target; keeps the user space.
    void applyCairoClip();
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
    // While a frame paints again what changed: the rectangles of clip_ that are painted (the
    // target is clipped to them); empty otherwise.
    std::vector<PixelRect> clipRects_;
    bool cairoClipPending_ = false;
    cairo_t* targetCr_ = nullptr;
    const uint32_t* targetPixels_ = nullptr;
    bool smoothing_ = true;
    bool maskMode_ = false;
    // Groups and mask clips open: while any is, nothing may bypass cairo.
    int layerDepth_ = 0;
    // Pictures kept while still may be as large as this.
    double keepArea_ = 0;

    std::vector<Layer> layers_;
    std::vector<FramePaint> framePaints_;
    // The last paint of the frame that covers at least half the target opaquely, and what it
    // covers.
    size_t cover_ = SIZE_MAX;
    PixelRect covered_;
    std::vector<size_t> hidden_;
    std::vector<SharedPlacement> shared_;
    std::vector<int32_t> sharedOf_; // each paint's, or -1
    // The one the paint being drawn belongs to.
    SharedPlacement* sharedNow_ = nullptr;
    std::unordered_map<const BitmapData*, std::pair<uint64_t, bool>> opaque_;
    std::vector<PixelRect> strips_;
    // The paint being drawn is drawn as it would be the first time, nothing kept for it.
    bool cacheless_ = false;
    uint64_t madePixels_ = 0;
    std::vector<FrameDamage::Paint> damagePaints_;
    FrameDamage damage_;
    std::vector<uint32_t> backdrop_;
    std::vector<FrameDamage::Paint> backdropPaints_;
    uint32_t backdropGround_ = 0;
    // The target as the last frame left it.
    const uint32_t* framePixels_ = nullptr;
    uint64_t frameVersion_ = 0;
};

} // namespace rt::render
