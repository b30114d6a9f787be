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
    // With `only` >= 0, paints that one part (fill or outline, in painting order) alone.
    PaintSink(DisplayPainter& p, const ColorTransform& ct, int only = -1);

    bool fill(const PathBuf& path, const Graphics::Command& s) override;
    bool stroke(const PathBuf& path, const Graphics::Command& s) override;

private:
    void gradient(const Graphics::Command& s);
    void bitmapFill(const Graphics::Command& s);
    bool skipped() { return only_ >= 0 && index_++ != only_; }

    DisplayPainter& p_;
    cairo_t* cr_;
    const ColorTransform& ct_;
    int only_;
    int index_ = 0;
};

} // namespace rt::render
