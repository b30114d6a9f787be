#pragma once
#include "platform/Geom.h"
#include "platform/TextLayout.h"
#include "platform/render/CairoTypes.h"

#include <cstdint>
#include <vector>

namespace rt {
class TextField;
}

namespace rt::render {

// The pango context every text field lays out in: one font map and one context for the
// process, 72 dpi so that a font size is a size in stage units, metrics unhinted so that sizes
// do not jump with the scale.
PangoContext* sharedPangoContext();

// A text field's runs laid out by pango, with the glyph runs ready to paint in field space.
class PangoTextLayout final : public TextLayout {
public:
    explicit PangoTextLayout(const TextField& tf);
    ~PangoTextLayout() override;
    PangoTextLayout(const PangoTextLayout&) = delete;
    PangoTextLayout& operator=(const PangoTextLayout&) = delete;
    static void prepareFont(const std::string& font, double size, bool bold);

    double textWidth() const override { return width_; }
    double textHeight() const override { return height_; }
    int numLines() const override { return lines_; }

    struct GlyphRun {
        PangoFont* font;
        PangoGlyphString* glyphs;
        double x, baseline; // field space
        uint32_t color;
    };
    const std::vector<GlyphRun>& glyphRuns() const { return runs_; }
    // True when some glyphs come from a colour font (emoji), which paints its own colours.
    bool colourGlyphs() const { return colourGlyphs_; }
    // Where an input caret stands after the last character, in field space.
    Rectangle caret() const { return caret_; }
    // The field's own box (its size after auto-sizing), in field space.
    Rectangle box() const { return box_; }

private:
    PangoLayout* layout_ = nullptr;
    double width_ = 0, height_ = 0;
    int lines_ = 1;
    bool colourGlyphs_ = false;
    std::vector<GlyphRun> runs_;
    Rectangle caret_;
    Rectangle box_;
};

} // namespace rt::render
