/*
 * Hands out cairo patterns for pictures and keeps them from frame to frame in maps keyed by the
 * picture's address. Each lookup finds or makes an entry, lets renew decide whether it still shows
 * the picture, and on true fills in a new surface and pattern. The shrunk form reads its pixels
 * back out of a pattern made by one of the other two, so that one has to be asked for first. The
 * patterns stay the cache's own.
 */
#include "platform/render/SurfaceCache.h"

#include "platform/BitmapData.h"
#include "platform/render/AffineBlit.h"
#include "platform/render/CairoUtil.h"
#include "platform/render/ColorMath.h"
#include "platform/render/ShrinkFilter.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace rt::render {

namespace {
// Frames an unused entry survives before it is dropped.
constexpr uint64_t KEEP_FRAMES = 120;
// Colour-transformed copies, and shrunk ones, kept per picture.
constexpr size_t MAX_VARIANTS = 3;

const cairo_user_data_key_t INFO_KEY{};

cairo_pattern_t* patternFor(cairo_surface_t* s)
{
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    return p;
}
} // namespace

cairo_surface_t* wrapPixels(BitmapData& bd)
{
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bd.pixels()), CAIRO_FORMAT_ARGB32,
                                               bd.width(), bd.height(), bd.stride());
}

cairo_surface_t* wrapPixels(const BitmapData& bd)
{
    // cairo only reads a source surface; the cast does not lead to writes.
    return wrapPixels(const_cast<BitmapData&>(bd));
}

SurfaceInfo& surfaceInfo(cairo_surface_t* s, const uint32_t* pixels, int w, int h)
{
    static std::atomic<uint64_t> lastSerial = 0;
    // The pixels are searched only on the first call for a surface; later calls return what is
    // attached and ignore the other arguments.
    auto* info = static_cast<SurfaceInfo*>(cairo_surface_get_user_data(s, &INFO_KEY));
    if (!info) {
        info = new SurfaceInfo{findInk(pixels, w, h), ++lastSerial, 0, nullptr};
        // cairo runs the deleter when the surface goes, so the returned reference is good only as
        // long as the surface is.
        cairo_surface_set_user_data(s, &INFO_KEY, info, [](void* p) { delete static_cast<SurfaceInfo*>(p); });
    }
    return *info;
}

void SurfaceCache::Entry::release()
{
    if (pattern)
        cairo_pattern_destroy(pattern);
    if (surface)
        cairo_surface_destroy(surface);
    // A null pattern is what makes renew ask for a rebuild, and clearing both lets release run
    // twice.
    pattern = nullptr;
    surface = nullptr;
}

SurfaceCache::~SurfaceCache()
{
    // Entry has no destructor that gives back its cairo references, so each map is released by
    // hand.
    for (auto& [k, e] : plain_)
        e.release();
    for (auto& [k, e] : transformed_)
        e.release();
    for (auto& [k, e] : shrunk_)
        e.release();
}

bool SurfaceCache::current(const Entry& e, const std::shared_ptr<BitmapData>& bd)
{
    // A dead picture's address can come back for a new one with the same version number.
    return e.version == bd->version() && !e.owner.expired() && e.owner.lock() == bd;
}

template <class Match>
bool SurfaceCache::Entry::renew(const std::shared_ptr<BitmapData>& bd, const ColorTransform& with, Match matches)
{
    if (pattern && current(*this, bd) && matches(*this))
        return false;
    // The old surface may point into the entry's pixels, which the caller is about to resize or
    // replace, so it goes first.
    release();
    owner = bd;
    version = bd->version();
    ct = with;
    return true;
}

cairo_pattern_t* SurfaceCache::plain(const std::shared_ptr<BitmapData>& bd)
{
    Entry& e = plain_[bd.get()];
    if (e.renew(bd, ColorTransform{}, [](const Entry&) { return true; })) {
        e.surface = wrapPixels(*bd);
        e.pattern = patternFor(e.surface);
    }
    e.lastUse = frame_;
    return e.pattern;
}

template <class Match>
SurfaceCache::Entry& SurfaceCache::variant(Variants& in, const std::shared_ptr<BitmapData>& bd, Match matches)
{
    auto [lo, hi] = in.equal_range(bd.get());
    Entry* oldest = nullptr;
    size_t variants = 0;
    for (auto it = lo; it != hi; ++it) {
        ++variants;
        if (!oldest || it->second.lastUse < oldest->lastUse)
            oldest = &it->second;
        // A match may still show an older version of the picture; it is returned all the same, and
        // renew then has it rebuilt in place.
        if (matches(it->second))
            return it->second;
    }
    // A colour or scale that keeps changing (a fade through a tint, a growing picture) would
    // otherwise leave one copy of the picture behind per frame until they age out.
    return variants >= MAX_VARIANTS ? *oldest : in.emplace(bd.get(), Entry{})->second;
}

cairo_pattern_t* SurfaceCache::transformed(const std::shared_ptr<BitmapData>& bd, const ColorTransform& ct)
{
    // Used twice: to find the slot, and in renew to tell a hit from a slot taken over from another
    // colour.
    auto matches = [&](const Entry& e) { return sameTransform(e.ct, ct); };
    Entry& e = variant(transformed_, bd, matches);
    if (e.renew(bd, ct, matches)) {
        size_t n = size_t(bd->width()) * size_t(bd->height());
        e.pixels.resize(n);
        const uint32_t* src = bd->pixels();
        for (size_t i = 0; i < n; ++i)
            e.pixels[i] = transformPremultiplied(src[i], ct);
        e.surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(e.pixels.data()),
                                                        CAIRO_FORMAT_ARGB32, bd->width(), bd->height(), bd->stride());
        e.pattern = patternFor(e.surface);
    }
    e.lastUse = frame_;
    return e.pattern;
}

cairo_pattern_t* SurfaceCache::shrunk(const std::shared_ptr<BitmapData>& bd, cairo_pattern_t* source,
                                      const ColorTransform& ct, double sx, double sy)
{
    // A turning picture's scale wobbles in the last bits from frame to frame.
    auto same = [](double a, double b) { return std::abs(a - b) <= 1e-9 * b; };
    // The tolerance is relative: for a wanted 0.5 a kept 0.5000000001 passes and 0.500000001 does
    // not.
    auto matches = [&](const Entry& e) { return sameTransform(e.ct, ct) && same(e.sx, sx) && same(e.sy, sy); };
    Entry& e = variant(shrunk_, bd, matches);
    if (e.renew(bd, ct, matches)) {
        // The scale built for is kept, not the one last asked for, so small drifts cannot add up
        // unnoticed.
        e.sx = sx;
        e.sy = sy;
        cairo_surface_t* from = patternSurface(source);
        // Finishes any drawing cairo still holds back before the memory is read directly. The
        // colour transform is already in these pixels; here it is only part of the key.
        cairo_surface_flush(from);
        ConstPixelView pixels{reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(from)),
                              cairo_image_surface_get_width(from), cairo_image_surface_get_height(from),
                              cairo_image_surface_get_stride(from) / 4};
        ShrunkPicture shrunk = shrinkPicture(pixels, sx, sy);
        madePixels_ += uint64_t(pixels.width) * uint64_t(pixels.height);
        e.pixels = std::move(shrunk.pixels);
        e.surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(e.pixels.data()),
                                                        CAIRO_FORMAT_ARGB32, shrunk.width, shrunk.height,
                                                        shrunk.width * 4);
        e.pattern = patternFor(e.surface);
    }
    e.lastUse = frame_;
    return e.pattern;
}

void SurfaceCache::endFrame()
{
    // With a sweep every 30 frames, an unused entry goes 121 to 150 frames after its last use: one
    // last used in frame 0 stays at 120, which is not above the limit, and goes at 150.
    ++frame_;
    if (frame_ % 30 != 0)
        return;
    auto sweep = [this](auto& entries) {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->second.owner.expired() || frame_ - it->second.lastUse > KEEP_FRAMES) {
                it->second.release();
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(plain_);
    sweep(transformed_);
    sweep(shrunk_);
}

size_t SurfaceCache::size() const { return plain_.size() + transformed_.size() + shrunk_.size(); }

} // namespace rt::render
