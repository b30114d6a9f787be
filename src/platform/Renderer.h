#pragma once
#include "platform/Geom.h"

#include <memory>

namespace rt {

class BitmapData;
class DisplayObject;

// Draws a display tree into a picture: transforms, alpha, colour transforms, blend modes, masks,
// vector drawings, bitmaps and text. Keeps caches (text layouts, transformed bitmaps) between
// calls, so one renderer should live as long as the window or runner that uses it.
class Renderer {
public:
    Renderer();
    ~Renderer();

    // Draws `root` and its subtree through `m` (root's own position, scale and rotation are
    // applied after `m` unless `applyRootTransform` is false) onto `target`, clipped to `clip`.
    void render(const DisplayObject& root, BitmapData& target, const Matrix& m = {}, const ColorTransform* ct = nullptr,
                const Rectangle* clip = nullptr, bool smoothing = true, bool applyRootTransform = true);

    // Fills the whole picture with one colour (straight ARGB).
    static void clear(BitmapData& target, uint32_t argb);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rt
