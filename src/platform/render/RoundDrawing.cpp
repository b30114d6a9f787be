/*
 * Measures how far a drawing is from looking the same at every angle about its origin. roundness()
 * gathers moves and lines into polygons, has polygonRoundness() judge each one when the next move,
 * style, circle or the end comes, and keeps the worst result. Infinity serves as the refusal,
 * since it wins every maximum.
 */
#include "platform/render/RoundDrawing.h"

#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace rt::render {

namespace {
constexpr double NOT_ROUND = std::numeric_limits<double>::infinity();

// A closed polygon about the origin that goes once around it: how far its vertices and edges
// lie off the circle of their mean radius.
double polygonRoundness(const std::vector<Point>& pts)
{
    // The first point must be repeated at the end, so four points are the least, a triangle.
    if (pts.size() < 4 || std::hypot(pts.back().x - pts.front().x, pts.back().y - pts.front().y) > 1e-6)
        return NOT_ROUND;
    double mean = 0;
    for (const Point& p : pts)
        mean += std::hypot(p.x, p.y);
    mean /= double(pts.size());
    if (!(mean > 0))
        return NOT_ROUND;
    double worst = 0, around = 0, sign = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Point &a = pts[i], &b = pts[i + 1];
        worst = std::max(worst, std::abs(std::hypot(a.x, a.y) - mean));
        if (std::hypot(b.x - a.x, b.y - a.y) < 1e-9)
            continue; // a closing line back to where the polygon already is
        // The signed angle from a to b as seen from the origin. Each must turn the same way and by
        // at most 45 degrees, so a square is refused.
        double step = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
        if (step == 0 || (sign != 0 && step * sign < 0) || std::abs(step) > std::numbers::pi / 4)
            return NOT_ROUND;
        sign = step;
        // A 36-sided ring of radius 100 steps by 10 degrees, and its edges cut in by 100 * (1 -
        // cos 5°), about 0.38.
        around += step;
        // An edge cuts inside the circle by its sagitta.
        worst = std::max(worst, mean * (1 - std::cos(step / 2)));
    }
    // The angles must add up to one full turn in either direction; an arc or a double loop does
    // not.
    return std::abs(std::abs(around) - 2 * std::numbers::pi) < 1e-6 ? worst : NOT_ROUND;
}
} // namespace

double roundness(const Graphics& g)
{
    using Op = Graphics::Op;
    double worst = 0;
    std::vector<Point> poly;
    bool any = false;
    auto endPolygon = [&] {
        // Even a lone move counts as a polygon here and fails for having too few points.
        if (!poly.empty())
            worst = std::max(worst, polygonRoundness(poly));
        poly.clear();
    };
    for (const Graphics::Command& c : g.commands()) {
        switch (c.op) {
        case Op::LineStyle:
        case Op::BeginFill:
        case Op::EndFill:
            endPolygon();
            break;
        case Op::MoveTo:
            endPolygon();
            poly.push_back({c.v[0], c.v[1]});
            break;
        case Op::LineTo:
            // After a style change or a circle, a line needs a new move first, as its starting
            // point is no longer held.
            if (poly.empty())
                return NOT_ROUND;
            poly.push_back({c.v[0], c.v[1]});
            break;
        case Op::Circle:
            endPolygon();
            if (c.v[0] != 0 || c.v[1] != 0)
                return NOT_ROUND;
            break;
        default:
            return NOT_ROUND;
        }
        any = true;
        if (worst == NOT_ROUND)
            return NOT_ROUND;
    }
    endPolygon();
    return any ? worst : NOT_ROUND;
}

} // namespace rt::render
