/*
 * Draws a table of shapes, each into a fresh Graphics, and compares what roundness() answers with
 * a figure worked out by hand. In the table a finite figure is how far, in drawing units, the
 * outline strays from circles about the origin, and infinity stands for a drawing that is not
 * round. The polygon helper supplies the near-circles whose error can be calculated.
 */
#include "platform/Graphics.h"
#include "platform/render/RoundDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace rt;
using namespace rt::render;

namespace {
// A polygon of `n` edges on a circle about (cx, cy), over `span` radians from angle 0.
void polygon(Graphics& g, double r, int n, double cx = 0, double cy = 0, double span = 2 * std::numbers::pi)
{
    // The loop runs to n inclusive, so over a full turn the last vertex falls back on the first
    // and the outline closes without a separate call.
    for (int i = 0; i <= n; ++i) {
        double a = span * i / n;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            g.moveTo(x, y);
        else
            g.lineTo(x, y);
    }
}
} // namespace

// Only what looks the same at every turn about its origin counts as round, and a polygon ring
// strays by its edges' sagitta.
TEST(RoundDrawing, OnlyDrawingsAlikeAtEveryTurnAreRound)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(Graphics&)> draw;
        double want;
    };
    // The middle of an edge lies nearer the centre than its ends. With 72 edges the outer ring
    // strays by 318 * (1 - cos(2.5 degrees)), about 0.30, and the inner one of radius 188 by about
    // 0.18, so the outer decides.
    const double sagitta = 318 * (1 - std::cos(std::numbers::pi / 72));
    const Case cases[] = {
        {"circles about the origin, filled and outlined",
         [](Graphics& g) {
             g.lineStyle(3, 0x5A3A2A);
             g.beginFill(0xFF7AC8, 0.55);
             g.drawCircle(0, 0, 300);
             g.drawCircle(0, 0, 200);
             g.endFill();
         },
         0},
        {"a ring of two polygons of 72 vertices",
         [](Graphics& g) {
             g.beginFill(0xFF7AC8, 0.55);
             polygon(g, 318, 72);
             polygon(g, 188, 72);
             g.endFill();
         },
         sagitta},
        {"a polygon closed twice over, as a path's Z after its last vertex closes it",
         [](Graphics& g) {
             g.beginFill(0xFF7AC8);
             polygon(g, 300, 72);
             g.lineTo(300, 0);
             g.endFill();
         },
         300 * (1 - std::cos(std::numbers::pi / 72))},
        {"a circle off the origin", [](Graphics& g) { g.drawCircle(1, 0, 300); }, inf},
        {"a polygon two units off the origin",
         [](Graphics& g) {
             g.beginFill(0xFF7AC8);
             // The vertex a quarter turn round lies 102 from the origin and the opposite one 98,
             // so the shift of 2 outweighs the sagitta of about 0.1.
             polygon(g, 100, 72, 0, 2);
             g.endFill();
         },
         2},
        {"half a polygon",
         [](Graphics& g) {
             g.beginFill(0xFF7AC8);
             polygon(g, 100, 36, 0, 0, std::numbers::pi);
             g.endFill();
         },
         inf},
        {"a ring and a spoke",
         [](Graphics& g) {
             g.drawCircle(0, 0, 300);
             g.lineStyle(3, 0xB02AD0);
             g.moveTo(206, 0);
             g.lineTo(294, 0);
         },
         inf},
        {"a square about the origin", [](Graphics& g) { g.drawRect(-10, -10, 20, 20); }, inf},
        {"nothing", [](Graphics&) {}, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Graphics g;
        c.draw(g);
        // Infinity minus infinity is not a number, so a nearness check does not suit these cases.
        if (std::isinf(c.want))
            EXPECT_TRUE(std::isinf(roundness(g)));
        else
            EXPECT_NEAR(roundness(g), c.want, 0.05);
    }
}
