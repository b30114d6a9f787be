/*
 * Decides whether a point lies on a drawing by replaying its commands into a sink that asks cairo
 * about the filled areas and outlines instead of painting them. hitTest first turns away points
 * outside the cached bounds, then runs the replay on the thread's scratch context and reads the
 * answer from the sink.
 */
#include "platform/Graphics.h"
#include "platform/render/GraphicsReplay.h"

#include <cairo.h>

namespace rt {

namespace {
// Tests a point against each filled area and outline with cairo's own geometry, on a scratch
// context kept for the thread.
class HitSink final : public render::GraphicsSink {
public:
    HitSink(cairo_t* cr, double x, double y) : cr_(cr), x_(x), y_(y) {}

    bool fill(const render::PathBuf& path, const Graphics::Command&) override
    {
        path.emit(cr_);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        hit = cairo_in_fill(cr_, x_, y_);
        return hit;
    }
    bool stroke(const render::PathBuf& path, const Graphics::Command& style) override
    {
        path.emit(cr_);
        // An outline without a positive thickness is tested as one unit wide, since a stroke of
        // zero width would hit nothing.
        cairo_set_line_width(cr_, style.v[0] > 0 ? style.v[0] : 1.0);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        hit = cairo_in_stroke(cr_, x_, y_);
        return hit;
    }
    bool hit = false;

private:
    cairo_t* cr_;
    double x_, y_;
};

struct Scratch {
    Scratch()
    {
        // The tests are pure geometry, so a single pixel is enough surface to get a context.
        surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cr = cairo_create(surface);
    }
    ~Scratch()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface;
    cairo_t* cr;
    render::GraphicsReplay replay;
};
} // namespace

bool Graphics::hitTest(double x, double y) const
{
    if (empty() || !bounds().contains(x, y))
        return false;
    thread_local Scratch scratch;
    HitSink sink(scratch.cr, x, y);
    scratch.replay.run(*this, sink);
    return sink.hit;
}

} // namespace rt
