#pragma once
#include "platform/ContentVersion.h"
#include "platform/Geom.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class DisplayObject;

// A picture in memory: width x height pixels of premultiplied ARGB32 (the renderer's native
// format). Shared between bitmaps through std::shared_ptr.
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, uint32_t fillARGB = 0xFFFFFFFF);
    // A picture whose pixels `paint` draws (over the fill) the first time anything reads or
    // changes them, on the thread that does: one that is never shown costs nothing, and the
    // renderer draws one hidden under a scene change's curtain a frame at a time. Its version
    // stays what it was: the drawing was its content all along.
    static std::shared_ptr<BitmapData> drawnOnFirstUse(int width, int height, bool transparent, uint32_t fillARGB,
                                                       std::function<void(BitmapData&)> paint);
    // False while the pixels wait for their first use.
    bool drawn() const { return !paint_; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

    // Straight (not premultiplied) ARGB.
    uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const Rectangle& r, uint32_t argb);
    void copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest);
    std::shared_ptr<BitmapData> clone() const;

    // Draws a display object (and its subtree) into this picture through `m`, with an optional
    // colour transform and clip, as the renderer draws the stage.
    void draw(const DisplayObject& source, const Matrix& m = {}, const ColorTransform* ct = nullptr,
              const Rectangle* clip = nullptr, bool smoothing = true);

    // Writes the picture as PNG; false (with `error` set) when the file cannot be written.
    bool savePNG(const std::string& path, std::string* error = nullptr) const;
    // JPEG bytes of the picture at the given quality (1..100).
    std::vector<unsigned char> encodeJPEG(int quality = 80) const;
    static std::shared_ptr<BitmapData> loadPNG(const std::string& path, std::string* error = nullptr);

    // Raw premultiplied pixels, row by row, `stride()` bytes apart.
    uint32_t* pixels()
    {
        settle();
        return pixels_.data();
    }
    const uint32_t* pixels() const
    {
        settle();
        return pixels_.data();
    }
    int stride() const { return width_ * 4; }
    // Bumped on every change, so renderer caches know when to refresh.
    uint64_t version() const { return version_; }
    void touch() { version_ = nextContentVersion(); }

private:
    // Draws a picture drawn on first use.
    void settle() const
    {
        if (paint_)
            const_cast<BitmapData*>(this)->paintNow();
    }
    void paintNow();

    int width_;
    int height_;
    bool transparent_;
    std::vector<uint32_t> pixels_;
    uint64_t version_ = nextContentVersion();
    uint32_t fill_ = 0;
    std::function<void(BitmapData&)> paint_;
};

} // namespace rt
