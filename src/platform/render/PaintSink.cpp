/*
 * Paints the paths of a replayed drawing onto the painter's cairo context. fill() and stroke()
 * each load the path, choose a source from the command and the colour transform, and consume the
 * path; gradients and bitmaps have their own helpers. Both return false, so painting never ends a
 * replay early. When a single part is wanted, each call counts as one part, so a sink serves one
 * replay.
 */
#include "platform/render/PaintSink.h"

#include "platform/BitmapData.h"
#include "platform/render/CairoUtil.h"
#include "platform/render/ColorMath.h"
#include "platform/render/DisplayPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace rt::render {

// The painter and the colour transform are kept by reference and must outlive the sink.
PaintSink::PaintSink(DisplayPainter& p, const ColorTransform& ct, int only) : p_(p), cr_(p.cr_), ct_(ct), only_(only)
{
}

bool PaintSink::fill(const PathBuf& path, const Graphics::Command& s)
{
    if (skipped())
        return false;
    path.emit(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    // In a mask the style is not consulted, so even a gradient with clear colours covers its whole
    // area.
    if (p_.maskMode_) {
        cairo_set_source_rgba(cr_, 0, 0, 0, 1);
        cairo_fill(cr_);
        return false;
    }
    switch (s.op) {
    case Graphics::Op::BeginFill:
        setSourceColor(cr_, transformColor(s.color, s.alpha, ct_));
        cairo_fill(cr_);
        break;
    case Graphics::Op::BeginGradientFill:
        gradient(s);
        break;
    case Graphics::Op::BeginBitmapFill:
        bitmapFill(s);
        break;
    default:
        break;
    }
    return false;
}

bool PaintSink::stroke(const PathBuf& path, const Graphics::Command& s)
{
    if (skipped())
        return false;
    path.emit(cr_);
    double w = s.v[0];
    if (w <= 0) {
        // A hairline stays one pixel wide at any scale.
        double dx = 1, dy = 0;
        // One device pixel is taken back into user space: at a uniform scale of 4 the width
        // becomes 0.25.
        cairo_device_to_user_distance(cr_, &dx, &dy);
        w = std::hypot(dx, dy);
    }
    cairo_set_line_width(cr_, w);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    if (p_.maskMode_)
        cairo_set_source_rgba(cr_, 0, 0, 0, 1);
    else
        setSourceColor(cr_, transformColor(s.color, s.alpha, ct_));
    cairo_stroke(cr_);
    return false;
}

void PaintSink::gradient(const Graphics::Command& s)
{
    // The pattern needs the inverse matrix. With nothing to paint, the path is dropped so that it
    // does not linger in the context.
    if (s.colors.empty() || !invertible(s.matrix)) {
        cairo_new_path(cr_);
        return;
    }
    cairo_pattern_t* pat = s.gradient == GradientType::Radial
                               ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2)
                               : cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
    for (size_t i = 0; i < s.colors.size(); ++i) {
        // Missing ratios spread the colours evenly.
        double even = s.colors.size() > 1 ? 255.0 * double(i) / double(s.colors.size() - 1) : 0;
        // Three colours without ratios get 0, 127.5 and 255, which are stops at 0, 0.5 and 1; a
        // single colour sits at 0.
        double ratio = i < s.ratios.size() ? s.ratios[i] : even;
        double a = i < s.alphas.size() ? s.alphas[i] : 1;
        Rgba c = transformColor(s.colors[i], a, ct_);
        cairo_pattern_add_color_stop_rgba(pat, std::clamp(ratio / 255.0, 0.0, 1.0), c.r, c.g, c.b, c.a);
    }
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    // A cairo pattern matrix leads from user space to the pattern, the reverse of the command's
    // matrix.
    setPatternMatrix(pat, s.matrix.inverted());
    cairo_set_source(cr_, pat);
    cairo_fill(cr_);
    cairo_pattern_destroy(pat);
}

void PaintSink::bitmapFill(const Graphics::Command& s)
{
    if (!s.bitmap || s.bitmap->width() == 0 || s.bitmap->height() == 0 || !invertible(s.matrix)) {
        cairo_new_path(cr_);
        return;
    }
    double alpha = 1;
    cairo_surface_t* scratch = nullptr;
    cairo_pattern_t* pat = p_.pictureSource(s.bitmap, ct_, alpha, scratch);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pat, s.smooth && p_.smoothing_ ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    setPatternMatrix(pat, s.matrix.inverted());
    cairo_set_source(cr_, pat);
    if (alpha >= 1) {
        cairo_fill(cr_);
    } else {
        // cairo_fill takes no opacity, so the area becomes a clip, under the even-odd rule set in
        // fill(), and the picture is painted through it. The save and restore keep that clip from
        // later drawing.
        cairo_save(cr_);
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, alpha);
        cairo_restore(cr_);
    }
    // Without a scratch surface the pattern is not destroyed here and outlives this call, so it
    // must not keep this fill's matrix. Changing the source also makes the context let go of it.
    setPatternMatrix(pat, Matrix{});
    cairo_set_source_rgb(cr_, 0, 0, 0);
    if (scratch) {
        cairo_pattern_destroy(pat);
        cairo_surface_destroy(scratch);
    }
}

} // namespace rt::render
