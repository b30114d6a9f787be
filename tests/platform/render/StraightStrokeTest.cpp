/*
 * Compares the painter's own straight strokes with cairo's, then checks which drawings are taken
 * for such a stroke and that painting stays within its bounds. The comparison draws one line
 * through the whole renderer by both routes and looks at total ink as well as at channel gaps. The
 * other two tests call straightStrokeOf and paintStraightStroke directly, the latter on a bare
 * pixel buffer.
 */
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/render/StraightStroke.h"

#include "platform/render/PixelProbe.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rt;
using namespace rt::test;

namespace {
// One line in its own units; the defaults leave it unturned, unscaled and opaque.
struct StrokeCase {
    const char* name;
    double x0, y0, x1, y1, thickness;
    double rotation = 0, scale = 1, alpha = 1;
};

// The stroke on a dark ground, painted by the painter's own loop or (masked) by cairo.
BitmapData drawn(const StrokeCase& c, bool byCairo)
{
    Sprite root;
    auto& holder = root.addChild(std::make_unique<Sprite>());
    auto& line = holder.addChild(std::make_unique<Shape>());
    line.graphics.lineStyle(c.thickness, 0x5C616B, c.alpha);
    line.graphics.moveTo(c.x0, c.y0);
    line.graphics.lineTo(c.x1, c.y1);
    // The fractional offset puts edges between pixels, so that partial coverage is compared too.
    line.x = 60.3;
    line.y = 60.7;
    line.rotation = c.rotation;
    line.scaleX = line.scaleY = c.scale;
    // The two routes differ just here; the scene, the ground and the renderer calls are the same.
    if (byCairo)
        throughCairo(root, holder, 120, 120);
    BitmapData out(120, 120, false, 0xFFF0E0C0);
    Renderer r;
    r.render(root, out);
    return out;
}

// How much the stroke darkens the ground, summed: its ink.
double inkOf(const BitmapData& bd)
{
    // Red alone serves as the measure. The ground has 240 and the stroke 92, so a pixel fully
    // covered by an opaque stroke adds 148 and a half covered one about 74.
    double sum = 0;
    for (int y = 0; y < bd.height(); ++y)
        for (int x = 0; x < bd.width(); ++x)
            sum += 0xF0 - redOf(bd.getPixel32(x, y));
    return sum;
}
} // namespace

TEST(StraightStrokes, LookAsCairoStrokesThem)
{
    // The dot has no length and the hairline no thickness, yet both must leave ink, as the check
    // on cairo's picture asks of every case.
    const StrokeCase cases[] = {
        {"belt slat", 6, 0, 50, 0, 3, 37},
        {"level", -40, 0.5, 40, 0.5, 3},
        {"upright", 0, -40, 0, 40, 2},
        {"steep, thick", -10, -40, 10, 40, 7},
        {"short", 0, 0, 2, 1, 3},
        {"a dot", 0, 0, 0, 0, 6},
        {"hairline", -30, -20, 30, 20, 0},
        {"scaled", -15, 0, 15, 0, 2, 120, 2.5},
        {"see-through", -30, 5, 30, -5, 4, 0, 1, 0.5},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapData ours = drawn(c, false), cairo = drawn(c, true);
        EXPECT_GT(inkOf(cairo), 100);
        // The same ink in the same place, edges within a little of cairo's coverage.
        EXPECT_NEAR(inkOf(ours), inkOf(cairo), 0.03 * inkOf(cairo));
        // Equal ink could still lie in the wrong place, which the gaps between matching pixels
        // would show.
        EXPECT_LE(worstChannelGap(ours, cairo), 24);
        EXPECT_LE(meanChannelGap(ours, cairo), 4);
    }
}

// straightStrokeOf answers whether a drawing is one outlined segment and, if so, fills in its
// ends, thickness, colour and alpha. Each drawing refused below breaks one condition: a second
// segment, no line style, a curve, a fill, or an end that is not a number.
TEST(StraightStrokes, OnlyALoneStraightOutlineIsOne)
{
    render::StraightStroke s;
    Graphics g;
    g.lineStyle(3, 0x102030, 0.5);
    g.moveTo(1, 2);
    g.lineTo(3, 4);
    ASSERT_TRUE(render::straightStrokeOf(g, s));
    EXPECT_EQ(s.x0, 1);
    EXPECT_EQ(s.y1, 4);
    EXPECT_EQ(s.thickness, 3);
    EXPECT_EQ(s.color, 0x102030u);
    EXPECT_EQ(s.alpha, 0.5);

    Graphics two = g;
    two.lineTo(5, 6);
    Graphics off;
    off.lineStyle();
    off.moveTo(0, 0);
    off.lineTo(9, 9);
    Graphics curved;
    curved.lineStyle(2, 0);
    curved.moveTo(0, 0);
    curved.curveTo(5, 5, 9, 0);
    Graphics filled;
    filled.beginFill(0);
    filled.moveTo(0, 0);
    filled.lineTo(9, 9);
    Graphics nowhere;
    nowhere.lineStyle(2, 0);
    nowhere.moveTo(0, 0);
    nowhere.lineTo(NAN, 1);
    for (const Graphics* other : {&two, &off, &curved, &filled, &nowhere})
        EXPECT_FALSE(render::straightStrokeOf(*other, s));
}

TEST(StraightStrokes, StayInsideTheClipAndTheTarget)
{
    // A stroke running far past the target on every side, clipped to a corner of it.
    std::vector<uint32_t> px(40 * 30, 0);
    // A view does not own its pixels, so px has to outlive it.
    render::PixelView dst{px.data(), 40, 30};
    // At a thickness of 200 about y = 10 the stroke spans y -90 to 110, more than the whole
    // target, so the clip alone decides what is painted.
    render::paintStraightStroke(dst, Rectangle{10, 5, 20, 10}, -500, 10, 500, 10, 200, 0xFF112233);
    // Ends past any sensible number paint what they can and nothing outside the clip.
    render::paintStraightStroke(dst, Rectangle{10, 5, 20, 10}, -1e300, 10, 1e300, 10, 200, 0xFF112233);
    // The ends lie 2e308 apart, more than a double can hold, so the length overflows to infinity.
    render::paintStraightStroke(dst, Rectangle{10, 5, 20, 10}, 3, -1e308, 30, 1e308, 1e300, 0xFF112233);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The clip is half open: x 10 to 29 and y 5 to 14. The colour is opaque, so painting
            // it more than once leaves the same value.
            bool inside = x >= 10 && x < 30 && y >= 5 && y < 15;
            EXPECT_EQ(px[size_t(y * 40 + x)], inside ? 0xFF112233u : 0u) << x << "," << y;
        }
}
