/*
 * Passes drawing requests to a painter owned by each Renderer, converting layers and damage
 * rectangles between the public types and the painter's own. BitmapData::draw goes the same way
 * through a per-thread renderer.
 */
#include "platform/Renderer.h"

#include "platform/BitmapData.h"
#include "platform/render/DisplayPainter.h"

namespace rt {

struct Renderer::Impl {
    render::DisplayPainter painter;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Renderer::~Renderer() = default;

void Renderer::render(const DisplayObject& root, BitmapData& target, const Matrix& m, const ColorTransform* ct,
                      const Rectangle* clip, bool smoothing, bool applyRootTransform)
{
    impl_->painter.paint(root, target, m, ct, clip, smoothing, applyRootTransform);
}

void Renderer::renderFrame(const std::vector<Layer>& layers, BitmapData& target, uint32_t background)
{
    std::vector<render::DisplayPainter::Layer> own;
    own.reserve(layers.size());
    // Layers without a root are left out, so the painter gets no null roots from here.
    for (const Layer& l : layers)
        if (l.root)
            own.push_back({l.root, l.m});
    impl_->painter.paintFrame(own, target, background);
}

std::vector<Rectangle> Renderer::frameDamage() const
{
    std::vector<Rectangle> out;
    // Corners become position and size: x0 = 10 and x1 = 30 give x 10, width 20.
    for (const render::PixelRect& r : impl_->painter.frameDamage())
        out.push_back({double(r.x0), double(r.y0), double(r.x1 - r.x0), double(r.y1 - r.y0)});
    return out;
}

void Renderer::clear(BitmapData& target, uint32_t argb) { target.fillRect(target.rect(), argb); }

void BitmapData::draw(const DisplayObject& source, const Matrix& m, const ColorTransform* ct, const Rectangle* clip,
                      bool smoothing)
{
    // One renderer for every capture on this thread keeps the picture caches warm.
    thread_local Renderer renderer;
    // The final false turns applyRootTransform off for captures.
    renderer.render(source, *this, m, ct, clip, smoothing, false);
}

} // namespace rt
