#pragma once
#include "platform/Geom.h"

#include <memory>
#include <vector>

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

    // A tree drawn in a frame, through `m` (its root's own placement applied after it).
    struct Layer {
        const DisplayObject* root;
        Matrix m;
    };
    // Draws a frame of a window or screen: `layers` in order over an opaque `background`
    // (ARGB), into a picture that only this renderer draws into from frame to frame. Only the
    // area where this frame differs from the last one is painted again; the whole picture is
    // when it is new to this renderer or anything else drew into it since.
    void renderFrame(const std::vector<Layer>& layers, BitmapData& target, uint32_t background);
    // The rectangles (target pixels) the last renderFrame painted again.
    std::vector<Rectangle> frameDamage() const;

    // Fills the whole picture with one colour (straight ARGB).
    static void clear(BitmapData& target, uint32_t argb);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rt
