/*
 * Turns a recorded list of drawing commands into paths and hands them to a sink. run() walks the
 * commands with a pen position and adds each segment or shape both to the open fill and to the
 * outline in effect. flush() then delivers the fill first and the outlines over it, in the order
 * they were begun, until the sink returns true. Styles are held as pointers into the drawing's own
 * command list, so that list must not change during a run.
 */
#include "platform/render/GraphicsReplay.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace rt::render {

namespace {
// Control point distance of a quarter ellipse as a cubic curve.
constexpr double KAPPA = 0.5522847498307936;

// Four quarter arcs starting at the rightmost point, with control points KAPPA times the radius
// along each tangent: a radius of 10 puts them 5.52 away.
void addEllipse(PathBuf& p, double cx, double cy, double rx, double ry)
{
    double kx = rx * KAPPA, ky = ry * KAPPA;
    p.moveTo(cx + rx, cy);
    p.cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    p.cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    p.cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    p.cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    p.close();
}

void addRect(PathBuf& p, double x, double y, double w, double h)
{
    p.moveTo(x, y);
    p.lineTo(x + w, y);
    p.lineTo(x + w, y + h);
    p.lineTo(x, y + h);
    p.close();
}

void addRoundRect(PathBuf& p, double x, double y, double w, double h, double ew, double eh)
{
    // A negative size is turned into the same box with a positive one (x 10, w -4 becomes x 6, w
    // 4), because the radius limits below need positive sides.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // The corner sizes are full widths, so they are halved, then held to half the side: w 20 with
    // ew 30 gives min(15, 10) = 10, and the straight top edge shrinks to nothing.
    double rx = std::min(std::abs(ew) / 2, w / 2), ry = std::min(std::abs(eh) / 2, h / 2);
    if (rx <= 0 || ry <= 0) {
        addRect(p, x, y, w, h);
        return;
    }
    double kx = rx * KAPPA, ky = ry * KAPPA;
    double r = x + w, b = y + h;
    p.moveTo(x + rx, y);
    p.lineTo(r - rx, y);
    p.cubicTo(r - rx + kx, y, r, y + ry - ky, r, y + ry);
    p.lineTo(r, b - ry);
    p.cubicTo(r, b - ry + ky, r - rx + kx, b, r - rx, b);
    p.lineTo(x + rx, b);
    p.cubicTo(x + rx - kx, b, x, b - ry + ky, x, b - ry);
    p.lineTo(x, y + ry);
    p.cubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
    p.close();
}
} // namespace

void PathBuf::moveTo(double x, double y)
{
    segs_.push_back(Seg::Move);
    pts_.push_back(x);
    pts_.push_back(y);
}

void PathBuf::lineTo(double x, double y)
{
    segs_.push_back(Seg::Line);
    pts_.push_back(x);
    pts_.push_back(y);
}

void PathBuf::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    segs_.push_back(Seg::Cubic);
    pts_.insert(pts_.end(), {c1x, c1y, c2x, c2y, x, y});
}

void PathBuf::emit(cairo_t* cr) const
{
    // The coordinates lie in one flat array, two for a move or line, six for a cubic and none for
    // a close. The steps of `p` must match what the adding methods push, or every later point is
    // misread.
    cairo_new_path(cr);
    const double* p = pts_.data();
    for (Seg s : segs_) {
        switch (s) {
        case Seg::Move:
            cairo_move_to(cr, p[0], p[1]);
            p += 2;
            break;
        case Seg::Line:
            cairo_line_to(cr, p[0], p[1]);
            p += 2;
            break;
        case Seg::Cubic:
            cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]);
            p += 6;
            break;
        case Seg::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

PathBuf* GraphicsReplay::strokePath()
{
    if (!lineStyle_)
        return nullptr;
    if (!current_) {
        // Groups from earlier flushes are reused to keep their buffers. Growing the vector may
        // move its elements, which is harmless here because current_ is null whenever a group is
        // opened.
        if (strokeCount_ == strokes_.size())
            strokes_.emplace_back();
        StrokeGroup& g = strokes_[strokeCount_++];
        g.style = lineStyle_;
        g.path.clear();
        current_ = &g.path;
        // Without a starting move, cairo would take the end of the first line as its start and
        // lose that line.
        strokeNeedsMove_ = true;
    }
    return current_;
}

bool GraphicsReplay::flush(GraphicsSink& sink)
{
    bool stop = false;
    if (fillStyle_ && !fill_.empty())
        stop = sink.fill(fill_, *fillStyle_);
    for (size_t i = 0; i < strokeCount_ && !stop; ++i)
        if (!strokes_[i].path.empty())
            stop = sink.stroke(strokes_[i].path, *strokes_[i].style);
    // Both styles outlive the flush: an outline that goes on past a fill opens a new group with
    // the same line style at its next segment.
    fill_.clear();
    strokeCount_ = 0;
    current_ = nullptr;
    fillNeedsMove_ = strokeNeedsMove_ = true;
    return stop;
}

void GraphicsReplay::shape(const Graphics::Command& c)
{
    auto add = [&](PathBuf& p) {
        switch (c.op) {
        case Graphics::Op::Rect:
            addRect(p, c.v[0], c.v[1], c.v[2], c.v[3]);
            break;
        case Graphics::Op::RoundRect:
            addRoundRect(p, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
            break;
        case Graphics::Op::Circle:
            addEllipse(p, c.v[0], c.v[1], std::abs(c.v[2]), std::abs(c.v[2]));
            break;
        case Graphics::Op::Ellipse:
            // The command gives the bounding box, so 0, 0, 40, 20 becomes centre (20, 10) with
            // radii 20 and 10.
            addEllipse(p, c.v[0] + c.v[2] / 2, c.v[1] + c.v[3] / 2, std::abs(c.v[2] / 2), std::abs(c.v[3] / 2));
            break;
        default:
            break;
        }
    };
    if (fillStyle_)
        add(fill_);
    if (PathBuf* s = strokePath())
        add(*s);
    // The shape ended in a close and left the pen alone, so a following line must begin a new
    // subpath at the pen instead of running on from the shape.
    fillNeedsMove_ = strokeNeedsMove_ = true;
}

void GraphicsReplay::run(const Graphics& g, GraphicsSink& sink)
{
    fill_.clear();
    fillStyle_ = lineStyle_ = nullptr;
    strokeCount_ = 0;
    current_ = nullptr;
    penX_ = penY_ = 0;
    fillNeedsMove_ = strokeNeedsMove_ = true;

    // Segments go to the open fill and to the outline in effect, each starting at the pen.
    auto segment = [&](auto&& add) {
        if (fillStyle_) {
            if (fillNeedsMove_)
                fill_.moveTo(penX_, penY_);
            fillNeedsMove_ = false;
            add(fill_);
        }
        if (PathBuf* s = strokePath()) {
            if (strokeNeedsMove_)
                s->moveTo(penX_, penY_);
            strokeNeedsMove_ = false;
            add(*s);
        }
    };

    for (const auto& c : g.commands()) {
        switch (c.op) {
        case Graphics::Op::Clear:
            // What was collected since the last flush is dropped unpainted. The move flags can
            // stay, since a new fill passes through flush() and a new outline through
            // strokePath(), and both set them.
            fill_.clear();
            fillStyle_ = lineStyle_ = nullptr;
            strokeCount_ = 0;
            current_ = nullptr;
            penX_ = penY_ = 0;
            break;
        case Graphics::Op::LineStyle:
            lineStyle_ = c.v[0] >= 0 ? &c : nullptr;
            // Only the outline is split here; the fill keeps its subpath, so one area can have
            // edges in several line styles.
            current_ = nullptr;
            break;
        case Graphics::Op::BeginFill:
        case Graphics::Op::BeginGradientFill:
        case Graphics::Op::BeginBitmapFill:
            // The collected path belongs to the old fill style and must be painted before that
            // style is replaced.
            if (flush(sink))
                return;
            fillStyle_ = &c;
            break;
        case Graphics::Op::EndFill:
            if (flush(sink))
                return;
            fillStyle_ = nullptr;
            break;
        case Graphics::Op::MoveTo:
            penX_ = c.v[0];
            penY_ = c.v[1];
            fillNeedsMove_ = strokeNeedsMove_ = true;
            break;
        case Graphics::Op::LineTo:
            segment([&](PathBuf& p) { p.lineTo(c.v[0], c.v[1]); });
            penX_ = c.v[0];
            penY_ = c.v[1];
            break;
        case Graphics::Op::CurveTo: {
            // The quadratic curve as the equivalent cubic.
            double x0 = penX_, y0 = penY_;
            // From (0, 0) by control (30, 60) to (60, 0), the two cubic controls come out at (20,
            // 40) and (40, 40).
            double c1x = x0 + 2.0 / 3.0 * (c.v[0] - x0), c1y = y0 + 2.0 / 3.0 * (c.v[1] - y0);
            double c2x = c.v[2] + 2.0 / 3.0 * (c.v[0] - c.v[2]), c2y = c.v[3] + 2.0 / 3.0 * (c.v[1] - c.v[3]);
            segment([&](PathBuf& p) { p.cubicTo(c1x, c1y, c2x, c2y, c.v[2], c.v[3]); });
            penX_ = c.v[2];
            penY_ = c.v[3];
            break;
        }
        case Graphics::Op::CubicTo:
            segment([&](PathBuf& p) { p.cubicTo(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]); });
            penX_ = c.v[4];
            penY_ = c.v[5];
            break;
        case Graphics::Op::Rect:
        case Graphics::Op::RoundRect:
        case Graphics::Op::Circle:
        case Graphics::Op::Ellipse:
            shape(c);
            break;
        }
    }
    // A drawing may end without an EndFill; its last area and outlines are painted here.
    flush(sink);
}

} // namespace rt::render
