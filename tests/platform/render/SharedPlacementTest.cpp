/*
 * Draws seven copies of one picture twice, through renderFrame and through a plain render, and
 * measures how far the two results differ. The table varies turn, scale, fade, position and what
 * is drawn between the copies, since these bear on whether copies can share one resampled picture.
 * Where positions agree to the whole pixel the results must be identical; the strongly enlarged
 * cases may differ a little, as their copies may be moved by part of a pixel.
 */
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

#include "platform/render/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace rt;
using namespace rt::test;

namespace {
// Paints shapes into a see-through bitmap, with a soft fill, outlines and rounded corners, so that
// a misplaced copy shows at many edges.
std::shared_ptr<BitmapData> sushiPicture()
{
    Shape art;
    art.graphics.lineStyle(3, 0x5D4037);
    art.graphics.beginFill(0xE53935, 0.9);
    art.graphics.drawRoundRect(4, 6, 52, 22, 12);
    art.graphics.endFill();
    art.graphics.beginFill(0xFFFDE7);
    art.graphics.drawRoundRect(8, 24, 44, 18, 10);
    auto bd = std::make_shared<BitmapData>(60, 48, true, 0);
    bd->draw(art);
    return bd;
}
} // namespace

// A frame drawing one picture several times alike (a burst of one sushi) resamples it once for
// all of them; the frame must look as each drawn straight does. Pictures enlarged twice or more
// share it wherever their fractions of a pixel fall, each within half a pixel of its place.
TEST(SharedPlacements, PicturesDrawnAlikeLookAsEachDrawnStraight)
{
    // `fit` scales the whole root, `between` puts another shape among the copies, and `worst` and
    // `mean` are the channel gaps allowed.
    struct Case {
        const char* what;
        double scaleX, scaleY, rotation, fit;
        bool sameAlpha, between;
        int worst;
        double mean;
    };
    const Case cases[] = {
        {"turned, on whole-pixel steps", 1.3, 1.3, 25, 1, true, false, 0, 0},
        {"turned and faded each its own", 1.3, 1.3, 25, 1, false, false, 0, 0},
        {"another drawing between them", 1.3, 1.3, 25, 1, true, true, 0, 0},
        {"at fractions of a pixel apart: drawn each alone", 1.3, 1.3, 25, 0.647, true, false, 0, 0},
        {"enlarged four times at fractions apart", 4, 4, 40, 0.647, true, false, 32, 1},
        {"enlarged five times, mirrored", -5, 5, 170, 0.647, true, false, 32, 1},
    };
    auto pic = sushiPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite root;
        root.scaleX = root.scaleY = c.fit;
        for (int i = 0; i < 7; ++i) {
            auto& holder = root.addChild(std::make_unique<Sprite>());
            // Truncation keeps the holders whole pixels apart while `fit` is 1. At 0.647 they fall
            // on fractions: the first two, at x 221 and 192, land near 142.99 and 124.22. The same
            // factor turns a scale of 4 into about 2.59, still over twice, and 1.3 into about
            // 0.84.
            holder.x = 160 + std::trunc(std::cos(i) * 61);
            holder.y = 150 + std::trunc(std::sin(i) * 61);
            holder.rotation = c.rotation;
            holder.scaleX = c.scaleX;
            holder.scaleY = c.scaleY;
            // Either one fade for all, or seven different ones from 0.3 to 0.9.
            holder.alpha = c.sameAlpha ? 0.55 : 0.3 + 0.1 * i;
            auto& b = holder.addChild(std::make_unique<Bitmap>(pic, true));
            b.x = -30.25;
            b.y = -24.5;
            // Put in after the fourth copy, the dot must cover the first four and lie under the
            // last three, so sharing may not change the drawing order.
            if (c.between && i == 3) {
                auto& dot = root.addChild(std::make_unique<Shape>());
                dot.graphics.beginFill(0x2040F0, 0.8);
                dot.graphics.drawCircle(150, 150, 40);
            }
        }
        BitmapData framed(320, 300, false, 0xFF203040), straight(320, 300, false, 0xFF203040);
        Renderer frameRenderer, straightRenderer;
        frameRenderer.renderFrame({{&root, {}}}, framed, 0xFF203040);
        straightRenderer.render(root, straight);
        // Two blank pictures would also agree, so first make sure that something was drawn; the
        // ground's red is just 32.
        EXPECT_GT(countPixels(framed, 0, 0, 320, 300, [](uint32_t p) { return redOf(p) > 120; }), 500);
        EXPECT_LE(worstChannelGap(framed, straight), c.worst);
        EXPECT_LE(meanChannelGap(framed, straight), c.mean);
    }
}
