/*
 * Builds small display trees, renders them to a bitmap and compares single pixels with colours
 * worked out by hand. Most tests share a fixture that holds a root sprite, a 200 x 200 target and
 * a renderer: a test adds children to the root, draws, then probes points that lie clearly inside
 * or outside the expected area. Tests that loop over a table empty the root and wipe the target
 * before each pass, since the fixture lasts for the whole test. The BitmapData tests at the end
 * call draw on a bitmap directly instead of going through the renderer. Pixels are ARGB, while
 * fill colours are plain RGB with a separate alpha.
 */
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

#include "platform/render/PixelProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace rt;
using namespace rt::test;

namespace {
// The caller gets sole ownership and normally passes it straight to addChild, which returns a
// reference to the object now held by the tree. The rectangle starts at the shape's own origin, so
// scaling and rotation pivot on its top left corner.
std::unique_ptr<Shape> rectShape(double w, double h, uint32_t color, double alpha = 1)
{
    auto s = std::make_unique<Shape>();
    s->graphics.beginFill(color, alpha);
    s->graphics.drawRect(0, 0, w, h);
    s->graphics.endFill();
    return s;
}

// Shared ownership lets a test keep the picture and change its pixels while a Bitmap shows it. The
// colour needs its alpha byte, unlike the one given to rectShape.
std::shared_ptr<BitmapData> solidPicture(int w, int h, uint32_t argb)
{
    return std::make_shared<BitmapData>(w, h, true, argb);
}

// GoogleTest constructs a new fixture for each test, so root starts empty and out starts fully
// clear. Nothing resets them between two draws of the same test.
struct Canvas : ::testing::Test {
    Sprite root;
    BitmapData out{200, 200, true, 0};
    Renderer renderer;
    void draw() { renderer.render(root, out, {}); }
    uint32_t at(int x, int y) const { return out.getPixel32(x, y); }
};
} // namespace

// The parent is only moved and turned, while the child also scales. The two points are in target
// pixels, after both transforms.
struct PlacementCase {
    const char* name;
    double parentX, parentY, parentRotation;
    double x, y, scaleX, scaleY, rotation; // of a 20 x 10 red rectangle inside the parent
    int inX, inY;                          // must be red
    int outX, outY;                        // must stay clear
};

TEST_F(Canvas, TransformChainPlacesPixels)
{
    // Rotation is clockwise with y pointing down. For "rotate 90" the 20 x 10 rectangle at (50,
    // 50) covers x 40 to 50 and y 50 to 70, so (45, 65) is red and (55, 65) is clear. For "nested
    // rotate 180" the child's x 10 to 30 and y 10 to 20 are taken away from the parent's (100,
    // 100), giving x 70 to 90 and y 80 to 90.
    const PlacementCase cases[] = {
        {"translate", 0, 0, 0, 30, 40, 1, 1, 0, 35, 45, 25, 45},
        {"scale", 0, 0, 0, 10, 10, 2, 3, 0, 48, 37, 52, 20},
        {"rotate 90", 0, 0, 0, 50, 50, 1, 1, 90, 45, 65, 55, 65},
        {"nested rotate 180", 100, 100, 180, 10, 10, 1, 1, 0, 85, 85, 115, 115},
        {"negative scale mirrors", 0, 0, 0, 100, 10, -1, 1, 0, 85, 15, 105, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without both resets the previous case's rectangle could still colour the point that must
        // be clear.
        root.removeChildren();
        out.fillRect(out.rect(), 0);
        auto& parent = root.addChild(std::make_unique<Sprite>());
        parent.x = c.parentX;
        parent.y = c.parentY;
        parent.rotation = c.parentRotation;
        auto& s = parent.addChild(rectShape(20, 10, 0xFF0000));
        s.x = c.x;
        s.y = c.y;
        s.scaleX = c.scaleX;
        s.scaleY = c.scaleY;
        s.rotation = c.rotation;
        draw();
        EXPECT_TRUE(near(at(c.inX, c.inY), 0xFFFF0000)) << hex(at(c.inX, c.inY));
        EXPECT_EQ(at(c.outX, c.outY), 0u) << hex(at(c.outX, c.outY));
    }
}

TEST_F(Canvas, AlphaMultipliesDownTheTreeAndHiddenObjectsDrawNothing)
{
    auto& parent = root.addChild(std::make_unique<Sprite>());
    parent.alpha = 0.5;
    auto& child = parent.addChild(rectShape(50, 50, 0xFF0000, 0.5));
    auto& hidden = root.addChild(rectShape(50, 50, 0x00FF00));
    // Moved clear of the translucent square, so (110, 10) could only be coloured by this object.
    hidden.x = 100;
    hidden.visible = false;
    draw();
    // The parent's half of the fill's own half.
    EXPECT_NEAR(alphaOf(at(10, 10)), 64, 2);
    // Forcing the alpha byte to full leaves only the colour to compare: it must still be pure red,
    // not darkened by the alpha. The tolerance is wider because a colour channel loses precision
    // at quarter alpha.
    EXPECT_TRUE(near(at(10, 10) | 0xFF000000, 0xFFFF0000, 8)) << hex(at(10, 10));
    EXPECT_EQ(at(110, 10), 0u);
    (void)child;
}

// The inner transform is applied first and the outer one to its result; the order matters once
// offsets are involved.
struct TintCase {
    const char* name;
    uint32_t fill;        // opaque RGB of the drawing
    ColorTransform outer; // on the parent
    ColorTransform inner; // on the drawing itself
    uint32_t expected;
};

TEST_F(Canvas, ColourTransformsTintAndLightenShapesAndPictures)
{
    ColorTransform green;
    green.setColor(0x00FF00);
    ColorTransform lighter; // half way to white
    lighter.redMultiplier = lighter.greenMultiplier = lighter.blueMultiplier = 0.5;
    lighter.redOffset = lighter.greenOffset = lighter.blueOffset = 127.5;
    ColorTransform halfRed;
    halfRed.redMultiplier = 0.5;
    ColorTransform plusBlue;
    plusBlue.blueOffset = 100;
    ColorTransform plusRed;
    plusRed.redOffset = 100;
    // "concatenated": white gains 100 blue, which stays capped at 255, then red is halved to 128,
    // giving 80FFFF. In the last case black gains 100 red and the parent halves that to 50, which
    // is 0x32; applying the parent first would leave 100.
    const TintCase cases[] = {
        {"tint", 0xFF0000, {}, green, 0xFF00FF00},
        {"lightness", 0x000000, {}, lighter, 0xFF808080},
        {"concatenated", 0xFFFFFF, halfRed, plusBlue, 0xFF80FFFF},
        {"inner offset goes through the outer multiplier", 0x000000, halfRed, plusRed, 0xFF320000},
    };
    // The same table runs for vector shapes and for bitmaps, and both must give the same colours.
    for (bool picture : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (picture ? " (picture)" : " (shape)"));
            root.removeChildren();
            out.fillRect(out.rect(), 0);
            auto& parent = root.addChild(std::make_unique<Sprite>());
            parent.colorTransform = c.outer;
            // The two branches add different types, so the common base pointer is what lets the
            // transform be set in one place.
            DisplayObject* leaf;
            if (picture)
                leaf = &parent.addChild(std::make_unique<Bitmap>(solidPicture(40, 40, 0xFF000000 | c.fill)));
            else
                leaf = &parent.addChild(rectShape(40, 40, c.fill));
            leaf->colorTransform = c.inner;
            draw();
            EXPECT_TRUE(near(at(20, 20), c.expected, 2)) << hex(at(20, 20));
        }
    }
}

TEST_F(Canvas, ColourTransformOfAPictureFollowsItsNewPixels)
{
    auto bd = solidPicture(40, 40, 0xFF0000FF);
    auto& bm = root.addChild(std::make_unique<Bitmap>(bd));
    bm.colorTransform.redOffset = 255;
    draw();
    EXPECT_TRUE(near(at(5, 5), 0xFFFF00FF)) << hex(at(5, 5));
    // Only the picture's pixels change; the Bitmap and its transform stay as they were. A tinted
    // copy kept from the first draw would still give magenta here, whereas green plus 255 red has
    // to give yellow.
    bd->fillRect(bd->rect(), 0xFF00FF00);
    draw();
    EXPECT_TRUE(near(at(5, 5), 0xFFFFFF00)) << hex(at(5, 5));
}

// Base and top are opaque RGB, expected is full ARGB.
struct BlendCase {
    BlendMode mode;
    uint32_t base, top, expected;
};

TEST_F(Canvas, BlendModesCombineWithWhatIsBelow)
{
    // Per channel on a 0 to 255 scale: Multiply gives 0x80 * 0x80 / 255 = 0x40, Add gives 0x40 +
    // 0x80 = 0xC0, and Screen gives 128 + 128 - 128 * 128 / 255, about 192 or 0xC0.
    const BlendCase cases[] = {
        {BlendMode::Multiply, 0xFF8040, 0x808080, 0xFF804020},
        {BlendMode::Add, 0x404040, 0x202080, 0xFF6060C0},
        {BlendMode::Screen, 0x808080, 0x808080, 0xFFC0C0C0},
    };
    for (const auto& c : cases) {
        // The blend mode is set either on a container, whose content must blend with the backdrop
        // as a unit, or directly on a bitmap.
        for (bool asGroup : {false, true}) {
            // Doubling the mode and adding the flag gives each combination its own number in a
            // failure message.
            SCOPED_TRACE(int(c.mode) * 2 + asGroup);
            root.removeChildren();
            out.fillRect(out.rect(), 0);
            root.addChild(rectShape(100, 100, c.base));
            DisplayObject* top;
            if (asGroup) {
                auto& holder = root.addChild(std::make_unique<Sprite>());
                holder.addChild(rectShape(50, 50, c.top));
                top = &holder;
            } else {
                top = &root.addChild(std::make_unique<Bitmap>(solidPicture(50, 50, 0xFF000000 | c.top)));
            }
            top->blendMode = c.mode;
            draw();
            EXPECT_TRUE(near(at(20, 20), c.expected, 3)) << hex(at(20, 20));
            // Beyond the 50 x 50 top object the base must keep its colour.
            EXPECT_TRUE(near(at(80, 80), 0xFF000000 | c.base, 1)) << hex(at(80, 80));
        }
    }
}

TEST_F(Canvas, MaskCutsTheMaskedObjectAndIsNotDrawnItself)
{
    // A one-path mask clips directly; a mask with children goes through layers.
    const std::function<DisplayObject&(Sprite&)> masks[] = {
        [](Sprite& r) -> DisplayObject& {
            auto& m = r.addChild(std::make_unique<Shape>());
            // There is no endFill in these masks, so a fill that is still open has to count as
            // drawn.
            m.graphics.beginFill(0xFF0000);
            m.graphics.drawCircle(50, 50, 20);
            return m;
        },
        [](Sprite& r) -> DisplayObject& {
            auto& m = r.addChild(std::make_unique<Sprite>());
            auto& c = m.addChild(std::make_unique<Shape>());
            c.graphics.beginFill(0xFF0000);
            c.graphics.drawCircle(0, 0, 20);
            c.x = 50;
            c.y = 50;
            return m;
        },
        // A mask placed by a parent of its own, turned and moved.
        [](Sprite& r) -> DisplayObject& {
            auto& holder = r.addChild(std::make_unique<Sprite>());
            holder.x = 50;
            holder.rotation = 90;
            auto& m = holder.addChild(std::make_unique<Shape>());
            m.graphics.beginFill(0xFF0000);
            m.graphics.drawCircle(50, 0, 20); // lands on (50, 50)
            return m;
        },
    };
    for (size_t i = 0; i < std::size(masks); ++i) {
        SCOPED_TRACE(i);
        root.removeChildren();
        out.fillRect(out.rect(), 0);
        auto& content = root.addChild(rectShape(100, 100, 0x0000FF));
        DisplayObject& mask = masks[i](root);
        // The content keeps a plain pointer to the mask, while the tree owns the mask object.
        content.setMask(&mask);
        draw();
        // The mask is filled red and added above the content, so blue here also shows that the
        // mask itself was not painted.
        EXPECT_TRUE(near(at(50, 50), 0xFF0000FF)) << hex(at(50, 50));
        // About 18 from the centre, just inside the radius of 20; the point at y = 25 below is 25
        // away and must be clear. At (10, 10) there is content but no mask.
        EXPECT_TRUE(near(at(50, 32), 0xFF0000FF)) << hex(at(50, 32));
        EXPECT_EQ(at(10, 10), 0u);
        EXPECT_EQ(at(50, 25), 0u);
        EXPECT_EQ(at(150, 50), 0u);
        // Unlinked before the next pass removes both objects, so the content never holds a pointer
        // to a mask that is gone.
        content.setMask(nullptr);
    }
}

TEST_F(Canvas, GradientsRunAcrossTheirBox)
{
    auto& lin = root.addChild(std::make_unique<Shape>());
    lin.graphics.beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                                   Graphics::gradientBox(200, 20));
    lin.graphics.drawRect(0, 0, 200, 20);
    auto& rad = root.addChild(std::make_unique<Shape>());
    // The box puts the centre at (100, 100) with a radius of 50. White fades to black while alpha
    // falls from 1 to 0, so about 45 out only a tenth of the alpha is left.
    rad.graphics.beginGradientFill(GradientType::Radial, {0xFFFFFF, 0x000000}, {1, 0}, {0, 255},
                                   Graphics::gradientBox(100, 100, 0, 50, 50));
    rad.graphics.drawRect(50, 50, 100, 100);
    draw();
    uint32_t left = at(2, 10), mid = at(100, 10), right = at(197, 10);
    EXPECT_GT(redOf(left), 240) << hex(left);
    EXPECT_LT(blueOf(left), 15) << hex(left);
    EXPECT_GT(blueOf(right), 240) << hex(right);
    EXPECT_NEAR(redOf(mid), 128, 6) << hex(mid);
    EXPECT_NEAR(blueOf(mid), 128, 6) << hex(mid);
    EXPECT_TRUE(near(at(100, 100), 0xFFFFFFFF, 6)) << hex(at(100, 100));
    EXPECT_LT(alphaOf(at(100, 145)), 40);
    // This corner is about 67 from the centre, beyond the radius of 50, so the last stop's zero
    // alpha applies.
    EXPECT_EQ(alphaOf(at(52, 52)), 0); // padded past the circle's edge
}

TEST_F(Canvas, StrokesAndOpenFillsFollowTheEditorsRules)
{
    auto& s = root.addChild(std::make_unique<Shape>());
    // An open triangle: the fill closes it, the outline does not.
    s.graphics.lineStyle(4, 0x00FF00);
    s.graphics.beginFill(0xFF0000);
    s.graphics.moveTo(10, 10);
    s.graphics.lineTo(110, 10);
    s.graphics.lineTo(10, 110);
    s.graphics.endFill();
    // Even-odd: a hole where two rectangles overlap in one fill.
    s.graphics.lineStyle();
    // Calling lineStyle with no arguments turned the outline off, so these rectangles are fill
    // only.
    s.graphics.beginFill(0x0000FF);
    s.graphics.drawRect(120, 120, 60, 60);
    s.graphics.drawRect(140, 140, 20, 20);
    s.graphics.endFill();
    draw();
    EXPECT_TRUE(near(at(30, 30), 0xFFFF0000)) << hex(at(30, 30));
    EXPECT_TRUE(near(at(60, 10), 0xFF00FF00)) << hex(at(60, 10)); // outline on top of the fill
    // The middle of the slanted edge from (110, 10) to (10, 110), which was drawn with lineTo and
    // so is outlined.
    EXPECT_TRUE(near(at(60, 60), 0xFF00FF00)) << hex(at(60, 60));
    EXPECT_TRUE(near(at(10, 60), 0xFFFF0000)) << hex(at(10, 60)); // the closing edge has no outline
    EXPECT_EQ(at(64, 64), 0u) << hex(at(64, 64));
    EXPECT_TRUE(near(at(125, 125), 0xFF0000FF)) << hex(at(125, 125));
    EXPECT_EQ(at(150, 150), 0u);
}

TEST_F(Canvas, RoundRectCornersAreEllipsesOfTheGivenSize)
{
    auto& s = root.addChild(std::make_unique<Shape>());
    s.graphics.beginFill(0xFF0000);
    // The last argument is the full width of the corner ellipse. Pixel (2, 2) lies about 25 from
    // the corner's centre at (20, 20), outside the radius, while (10, 10) is only about 13 away.
    s.graphics.drawRoundRect(0, 0, 100, 100, 40); // radius 20
    draw();
    EXPECT_EQ(alphaOf(at(2, 2)), 0);
    EXPECT_EQ(alphaOf(at(97, 97)), 0);
    EXPECT_TRUE(near(at(10, 10), 0xFFFF0000)) << hex(at(10, 10)); // inside the corner arc
    EXPECT_TRUE(near(at(50, 1), 0xFFFF0000)) << hex(at(50, 1));
}

TEST_F(Canvas, SmoothingOffKeepsHardEdgesWhenScaledUp)
{
    auto checker = std::make_shared<BitmapData>(2, 1, true, 0xFFFF0000);
    checker->setPixel32(1, 0, 0xFF0000FF);
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth);
        root.removeChildren();
        out.fillRect(out.rect(), 0);
        auto& bm = root.addChild(std::make_unique<Bitmap>(checker, smooth));
        bm.scaleX = bm.scaleY = 20;
        draw();
        // Just either side of the seam at x = 20.
        uint32_t l = at(18, 10), r = at(21, 10);
        if (!smooth) {
            // Compared exactly, because without smoothing each target pixel must copy one source
            // pixel. With smoothing, both colours must bleed over the seam.
            EXPECT_EQ(l, 0xFFFF0000u) << hex(l);
            EXPECT_EQ(r, 0xFF0000FFu) << hex(r);
        } else {
            EXPECT_GT(blueOf(l), 20) << hex(l);
            EXPECT_GT(redOf(r), 20) << hex(r);
        }
    }
}

TEST_F(Canvas, BitmapFillRepeatsThePicture)
{
    auto checker = std::make_shared<BitmapData>(2, 1, true, 0xFFFF0000);
    checker->setPixel32(1, 0, 0xFF0000FF);
    auto& s = root.addChild(std::make_unique<Shape>());
    // The matrix enlarges the 2 x 1 picture to a 20 x 10 tile. At x = 55 the position within the
    // tile is 15, hence blue.
    s.graphics.beginBitmapFill(checker, Matrix::scaling(10, 10), false);
    s.graphics.drawRect(0, 0, 100, 10);
    draw();
    EXPECT_EQ(at(5, 5), 0xFFFF0000u);
    EXPECT_EQ(at(15, 5), 0xFF0000FFu);
    EXPECT_EQ(at(55, 5), 0xFF0000FFu);
    EXPECT_EQ(at(105, 5), 0u);
}

TEST(BitmapDataDraw, CapturesThroughMatrixAndClipLeavingTheSourcesOwnPlacementOut)
{
    Sprite src;
    src.x = 500; // not part of the capture
    src.alpha = 0;
    src.addChild(rectShape(50, 50, 0x00FF00));
    BitmapData shot(100, 100, true, 0xFF000000);
    Rectangle clip{0, 0, 30, 100};
    // The moved rectangle spans 10 to 60 on both axes. Pixel (5, 20) lies left of it, while (40,
    // 20) is inside and keeps its black only because of the clip.
    shot.draw(src, Matrix::translation(10, 10), nullptr, &clip);
    EXPECT_EQ(shot.getPixel32(5, 20), 0xFF000000u);
    EXPECT_EQ(shot.getPixel32(20, 20), 0xFF00FF00u);
    EXPECT_EQ(shot.getPixel32(40, 20), 0xFF000000u); // clipped
    ColorTransform red;
    red.setColor(0xFF0000);
    uint64_t before = shot.version();
    // No matrix or clip this time, so the rectangle covers 0 to 50 and reaches (40, 20). The
    // version is read just before, so the increase belongs to this draw alone.
    shot.draw(src, {}, &red);
    EXPECT_EQ(shot.getPixel32(40, 20), 0xFFFF0000u);
    EXPECT_GT(shot.version(), before);
}

TEST(BitmapDataDraw, DrawingAPictureIntoItselfReadsTheOldPixels)
{
    auto bd = std::make_shared<BitmapData>(40, 10, true, 0);
    bd->fillRect({0, 0, 10, 10}, 0xFFFF0000);
    Bitmap bm(bd, false);
    bd->draw(bm, Matrix::translation(10, 0));
    // The first draw widened the red strip from 10 to 20 pixels, and this one copies it to 20
    // through 40. Pixel 35 comes from pixel 15, so it is red only if the first draw's result is
    // seen.
    bd->draw(bm, Matrix::translation(20, 0));
    EXPECT_EQ(bd->getPixel32(15, 5), 0xFFFF0000u);
    EXPECT_EQ(bd->getPixel32(35, 5), 0xFFFF0000u);
}

TEST(RendererSafety, CollapsedTransformsDrawNothingAndSpoilNothingAfter)
{
    Sprite root;
    auto& flat = root.addChild(rectShape(50, 50, 0xFF0000));
    // A zero scale squashes the shape to no width and gives a matrix that has no inverse. The
    // sibling added after it must still be drawn in its normal place.
    flat.scaleX = 0;
    auto& after = root.addChild(rectShape(50, 50, 0x0000FF));
    after.y = 100;
    BitmapData out(100, 200, true, 0);
    Renderer r;
    r.render(root, out);
    EXPECT_EQ(out.getPixel32(0, 10), 0u);
    EXPECT_EQ(out.getPixel32(10, 110), 0xFF0000FFu);
}

TEST_F(Canvas, ObjectsReachingInFromOffTheTargetStillDrawTheirPart)
{
    auto& corner = root.addChild(rectShape(60, 60, 0xFF0000));
    corner.x = corner.y = -50; // 10 x 10 of it on the target
    auto& far = root.addChild(rectShape(60, 60, 0x00FF00));
    far.x = 500; // wholly off
    auto& arm = root.addChild(rectShape(300, 10, 0x0000FF));
    arm.x = 250;
    arm.y = 100;
    // The arm covers x -50 to 250 and y 90 to 100, so its origin and both ends lie off the
    // 200-wide target. Skipping it by its origin alone would lose the visible middle.
    arm.rotation = 180; // drawn leftwards from x = 250
    draw();
    EXPECT_TRUE(near(at(5, 5), 0xFFFF0000)) << hex(at(5, 5));
    EXPECT_EQ(at(15, 15), 0u);
    EXPECT_TRUE(near(at(100, 95), 0xFF0000FF)) << hex(at(100, 95));
}
