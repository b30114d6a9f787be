#pragma once
#include "platform/Geom.h"
#include "platform/render/CairoTypes.h"
#include "platform/render/GraphicsReplay.h"

namespace rt::render {

class DisplayPainter;

// Paints the filled areas and outlines of one drawing through the colour transform in effect
// (in a mask, every area opaque).
class PaintSink final : public GraphicsSink {
public:
    PaintSink(DisplayPainter& p, const ColorTransform& ct);

    bool fill(const PathBuf& path, const Graphics::Command& s) override;
    bool stroke(const PathBuf& path, const Graphics::Command& s) override;

private:
    void gradient(const Graphics::Command& s);
    void bitmapFill(const Graphics::Command& s);

    DisplayPainter& p_;
    cairo_t* cr_;
    const ColorTransform& ct_;
};

} // namespace rt::render
