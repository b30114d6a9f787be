/*
 * Records drawing calls as a list of commands and works out the bounds of what they draw. Each
 * drawing call fills one command and hands it to push, which appends it to a list this drawing
 * holds alone and takes a new version. Copies share the list through cmds_, so code that changes
 * it looks at the use count first. bounds() walks the list and keeps the result until the version
 * changes.
 */
#include "platform/Graphics.h"

#include "platform/ContentVersion.h"

#include <cmath>

namespace rt {

const std::vector<Graphics::Command>& Graphics::commands() const
{
    // A drawing without a list still has to return a reference, so callers can loop over the
    // result without a null check.
    static const std::vector<Command> none;
    return cmds_ ? *cmds_ : none;
}

std::vector<Graphics::Command>& Graphics::own()
{
    // The count includes this drawing, so more than 1 means that another one reads the same list
    // and must not see the coming change.
    if (!cmds_)
        cmds_ = std::make_shared<std::vector<Command>>();
    else if (cmds_.use_count() > 1)
        cmds_ = std::make_shared<std::vector<Command>>(*cmds_);
    return *cmds_;
}

void Graphics::push(Command c)
{
    own().push_back(std::move(c));
    version_ = nextContentVersion();
}

void Graphics::clear()
{
    // A shared list is let go and stays whole for its other holders; one held alone is emptied in
    // place and keeps its capacity for the next recording.
    if (cmds_ && cmds_.use_count() > 1)
        cmds_.reset();
    else if (cmds_)
        cmds_->clear();
    version_ = nextContentVersion();
}

void Graphics::shrinkToFit()
{
    // Shrinking may move the commands in memory, so a list shared with other drawings is left as
    // it is.
    if (cmds_ && cmds_.use_count() == 1)
        cmds_->shrink_to_fit();
}

void Graphics::append(const Graphics& from)
{
    if (from.empty())
        return;
    if (empty()) {
        // Shared: whichever of the two changes first copies them.
        cmds_ = from.cmds_;
    } else {
        auto& mine = own();
        mine.insert(mine.end(), from.cmds_->begin(), from.cmds_->end());
    }
    version_ = nextContentVersion();
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha)
{
    Command c;
    c.op = Op::LineStyle;
    // NaN is stored as -1, so that those who read the command need to test only the sign.
    c.v[0] = std::isnan(thickness) ? -1 : thickness;
    c.color = color;
    c.alpha = alpha;
    push(std::move(c));
}

void Graphics::beginFill(uint32_t color, double alpha)
{
    Command c;
    c.op = Op::BeginFill;
    c.color = color;
    c.alpha = alpha;
    push(std::move(c));
}

void Graphics::beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                                 std::vector<double> ratios, const Matrix& box)
{
    Command c;
    c.op = Op::BeginGradientFill;
    c.gradient = type;
    c.colors = std::move(colors);
    c.alphas = std::move(alphas);
    c.ratios = std::move(ratios);
    c.matrix = box;
    push(std::move(c));
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bd, const Matrix& m, bool smooth)
{
    Command c;
    c.op = Op::BeginBitmapFill;
    c.bitmap = std::move(bd);
    c.matrix = m;
    c.smooth = smooth;
    push(std::move(c));
}

void Graphics::endFill() { Command c;
    c.op = Op::EndFill;
    push(std::move(c)); }

void Graphics::moveTo(double x, double y)
{
    Command c;
    c.op = Op::MoveTo;
    c.v[0] = x;
    c.v[1] = y;
    push(std::move(c));
}

void Graphics::lineTo(double x, double y)
{
    Command c;
    c.op = Op::LineTo;
    c.v[0] = x;
    c.v[1] = y;
    push(std::move(c));
}

void Graphics::curveTo(double cx, double cy, double x, double y)
{
    Command c;
    c.op = Op::CurveTo;
    c.v[0] = cx;
    c.v[1] = cy;
    c.v[2] = x;
    c.v[3] = y;
    push(std::move(c));
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    Command c;
    c.op = Op::CubicTo;
    double v[6] = {c1x, c1y, c2x, c2y, x, y};
    for (int i = 0; i < 6; ++i)
        c.v[i] = v[i];
    push(std::move(c));
}

void Graphics::drawRect(double x, double y, double w, double h)
{
    Command c;
    c.op = Op::Rect;
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = w;
    c.v[3] = h;
    push(std::move(c));
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh)
{
    Command c;
    c.op = Op::RoundRect;
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = w;
    c.v[3] = h;
    c.v[4] = ew;
    // A negative height, such as the default of -1, means that the corner width serves for both
    // axes.
    c.v[5] = eh < 0 ? ew : eh;
    push(std::move(c));
}

void Graphics::drawCircle(double x, double y, double r)
{
    Command c;
    c.op = Op::Circle;
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = r;
    push(std::move(c));
}

void Graphics::drawEllipse(double x, double y, double w, double h)
{
    Command c;
    c.op = Op::Ellipse;
    c.v[0] = x;
    c.v[1] = y;
    c.v[2] = w;
    c.v[3] = h;
    push(std::move(c));
}

Matrix Graphics::gradientBox(double w, double h, double rot, double tx, double ty)
{
    // Maps the unit gradient square (-819.2 .. 819.2) onto the box, as editors define it.
    double sx = w / 1638.4, sy = h / 1638.4;
    double cs = std::cos(rot), sn = std::sin(rot);
    // The gradient square is centred on the origin, so the translation leads to the centre of the
    // box and the rotation turns about it. With w 200, tx 10 and no rotation, the left edge lands
    // at -819.2 * 200 / 1638.4 + 110 = 10.
    return {cs * sx, sn * sx, -sn * sy, cs * sy, tx + w / 2, ty + h / 2};
}

Rectangle Graphics::bounds() const
{
    if (boundsVersion_ == version_)
        return bounds_;
    double l = 0, t = 0, r = 0, b = 0;
    bool any = false;
    double half = 0;
    auto add = [&](double px, double py, double pad) {
        // The first point sets all four edges. Starting from the zeros would pull the origin into
        // the bounds of a drawing far away from it.
        if (!any) {
            l = px - pad;
            r = px + pad;
            t = py - pad;
            b = py + pad;
            any = true;
            return;
        }
        l = std::min(l, px - pad);
        r = std::max(r, px + pad);
        t = std::min(t, py - pad);
        b = std::max(b, py + pad);
    };
    double penX = 0, penY = 0;
    bool penDown = false;
    for (auto& c : commands()) {
        switch (c.op) {
        case Op::Clear:
            any = false;
            break;
        case Op::LineStyle:
            // Half of an outline lies on each side of its path: a thickness of 4 widens the bounds
            // by 2.
            half = c.v[0] > 0 ? c.v[0] / 2 : 0;
            break;
        case Op::MoveTo:
            penX = c.v[0];
            penY = c.v[1];
            penDown = false;
            break;
        case Op::LineTo:
        case Op::CurveTo:
        case Op::CubicTo: {
            // A move draws nothing by itself, so its point counts only once a segment starts from
            // it.
            if (!penDown)
                add(penX, penY, half);
            penDown = true;
            // Control points are counted too. A curve stays within the hull of its points, so the
            // box holds it but can be larger: from (0, 0) over (50, 100) to (100, 0) the box is
            // 100 high, while the curve reaches 50.
            int n = c.op == Op::LineTo ? 1 : c.op == Op::CurveTo ? 2 : 3;
            for (int i = 0; i < n; ++i)
                add(c.v[i * 2], c.v[i * 2 + 1], half);
            penX = c.v[(n - 1) * 2];
            penY = c.v[(n - 1) * 2 + 1];
            break;
        }
        case Op::Rect:
        case Op::RoundRect:
        case Op::Ellipse:
            // Two opposite corners are enough, and a negative width or height works as well, since
            // add takes the minimum and maximum.
            add(c.v[0], c.v[1], half);
            add(c.v[0] + c.v[2], c.v[1] + c.v[3], half);
            break;
        case Op::Circle:
            // A circle is stored as centre and radius, unlike the ellipse, which is stored as a
            // box.
            add(c.v[0] - c.v[2], c.v[1] - c.v[2], half);
            add(c.v[0] + c.v[2], c.v[1] + c.v[2], half);
            break;
        default:
            break;
        }
    }
    bounds_ = any ? Rectangle{l, t, r - l, b - t} : Rectangle{};
    boundsVersion_ = version_;
    return bounds_;
}

} // namespace rt
