/*
 * Stores pictures as premultiplied pixels while the pixel calls take and return straight ARGB,
 * converting at the boundary. A picture may carry a pending paint function instead of pixels, so
 * code here that touches pixel storage settles it first. Changes take a new content version,
 * except for that delayed first drawing.
 */
#include "platform/BitmapData.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// Adding 127 rounds to the nearest value: 0x80FF0000 has alpha 128, so red becomes (255 * 128 +
// 127) / 255 = 128 and the result is 0x80800000.
uint32_t premultiply(uint32_t argb)
{
    uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 0xff) << 16) | (mul((argb >> 8) & 0xff) << 8) | mul(argb & 0xff);
}

// Only approximately undoes premultiply, as low alphas lose colour steps and alpha 0 loses the
// colour entirely. The cap at 255 keeps a channel larger than its alpha from spilling into its
// neighbour.
uint32_t unpremultiply(uint32_t p)
{
    uint32_t a = p >> 24;
    if (a == 255 || a == 0)
        return a == 0 ? 0 : p;
    auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (div((p >> 16) & 0xff) << 16) | (div((p >> 8) & 0xff) << 8) | div(p & 0xff);
}
} // namespace

// Negative sizes become 0. The pixel count reads width_ and height_, so these must stay declared
// before pixels_ in the class.
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillARGB)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent),
      pixels_(size_t(width_) * size_t(height_), premultiply(transparent ? fillARGB : (fillARGB | 0xFF000000u)))
{
}

std::shared_ptr<BitmapData> BitmapData::drawnOnFirstUse(int width, int height, bool transparent, uint32_t fillARGB,
                                                     std::function<void(BitmapData&)> paint)
{
    // Built at 0 x 0 so that no pixels are allocated yet; the real size is filled in afterwards
    // and can be queried before the drawing happens.
    auto bd = std::make_shared<BitmapData>(0, 0, transparent, fillARGB);
    bd->width_ = std::max(0, width);
    bd->height_ = std::max(0, height);
    bd->fill_ = premultiply(transparent ? fillARGB : (fillARGB | 0xFF000000u));
    bd->paint_ = std::move(paint);
    return bd;
}

void BitmapData::paintNow()
{
    // The function is taken out and the member cleared before the call, because paint uses methods
    // that settle the picture and would otherwise start the painting again.
    auto paint = std::move(paint_);
    paint_ = nullptr;
    pixels_.assign(size_t(width_) * size_t(height_), fill_);
    // Drawing calls made by paint raise the version, so the earlier one is put back afterwards.
    uint64_t version = version_;
    paint(*this);
    version_ = version;
}

uint32_t BitmapData::getPixel32(int x, int y) const
{
    // A position outside reads as 0 and does not trigger a pending drawing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    settle();
    return unpremultiply(pixels_[size_t(y) * width_ + x]);
}

void BitmapData::setPixel32(int x, int y, uint32_t argb)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    if (!transparent_)
        argb |= 0xFF000000u;
    settle();
    pixels_[size_t(y) * width_ + x] = premultiply(argb);
    version_ = nextContentVersion();
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb)
{
    Rectangle c = r.intersection(rect());
    if (c.isEmpty())
        return;
    if (!transparent_)
        argb |= 0xFF000000u;
    uint32_t p = premultiply(argb);
    settle();
    // Partly covered pixels are filled whole: x 1.5 with width 1 covers columns 1 and 2. Pixels
    // are replaced, not blended.
    int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
    int x1 = int(std::ceil(c.right())), y1 = int(std::ceil(c.bottom()));
    for (int yy = y0; yy < y1; ++yy)
        std::fill(pixels_.begin() + size_t(yy) * width_ + x0, pixels_.begin() + size_t(yy) * width_ + x1, p);
    version_ = nextContentVersion();
}

void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest)
{
    Rectangle s = srcRect.intersection(src.rect());
    int sx0 = int(s.x), sy0 = int(s.y), w = int(s.width), h = int(s.height);
    int dx0 = int(dest.x), dy0 = int(dest.y);
    // Clipped once to both pictures; then whole rows are copied.
    int skipX = std::max(0, -dx0);
    int skipY = std::max(0, -dy0);
    w = std::min(w, width_ - dx0) - skipX;
    h = std::min(h, height_ - dy0) - skipY;
    if (w > 0 && h > 0) {
        // Both are settled before row pointers are taken, since painting reassigns the pixel
        // vector.
        src.settle();
        settle();
        for (int yy = skipY; yy < skipY + h; ++yy) {
            const uint32_t* from = &src.pixels_[size_t(sy0 + yy) * src.width_ + size_t(sx0 + skipX)];
            std::copy(from, from + w, &pixels_[size_t(dy0 + yy) * width_ + size_t(dx0 + skipX)]);
        }
    }
    version_ = nextContentVersion();
}

std::shared_ptr<BitmapData> BitmapData::clone() const
{
    // Without this, the copy would have the full size but take over an empty pixel vector.
    settle();
    auto c = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    c->pixels_ = pixels_;
    return c;
}

} // namespace rt
