
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include "platform/render/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace rt;
using namespace rt::test;

namespace {
std::shared_ptr<BitmapData> artPicture()
{
    Shape art;
    art.graphics.lineStyle(3, 0x5D4037);
    art.graphics.beginFill(0xFFB74D, 0.8);
    art.graphics.drawEllipse(4, 10, 52, 36);
    art.graphics.endFill();
    art.graphics.beginFill(0x4FC3F7);
    art.graphics.drawRect(20, 2, 12, 20);
    auto bd = std::make_shared<BitmapData>(60, 50, true, 0);
    bd->draw(art);
    return bd;
}

void drawStar(Graphics& g, uint32_t color)
{
    g.clear();
    g.lineStyle(2, 0x5D4037);
    g.beginFill(color);
    g.moveTo(0, -20);
    g.lineTo(6, -6);
    g.lineTo(20, -4);
    g.lineTo(8, 6);
    g.lineTo(12, 20);
    g.lineTo(0, 12);
    g.lineTo(-12, 20);
    g.lineTo(-8, 6);
    g.lineTo(-20, -4);
    g.lineTo(-6, -6);
    g.endFill();
}
} // namespace

struct TurnCase {
    double rotation, scale, alpha;
    bool smooth;
    bool tinted = false;
};

// Pictures drawn straight onto the screen take a faster path than cairo's; inside a masked
// layer they go through cairo. Both must agree.
TEST(RendererFastPaths, TurnedPicturesMatchCairosDrawing)
{
    auto pic = artPicture();
    const TurnCase cases[] = {
        {30, 1, 1, true}, {-75, 1.3, 1, true}, {12, 0.8, 0.5, true}, {45, 1, 1, false}, {180, 1, 1, true},
        {60, 1, 0.7, true, true}, {0, 3, 0.6, true}, {20, 8, 1, true}, {0, 11.5, 0.4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.scale << " " << c.alpha << " " << c.smooth);
        BitmapData direct(160, 160, true, 0xFF202020), layered(160, 160, true, 0xFF202020);
        for (bool viaLayer : {false, true}) {
            Sprite root;
            auto& holder = root.addChild(std::make_unique<Sprite>());
            auto& bm = holder.addChild(std::make_unique<Bitmap>(pic, c.smooth));
            // Strongly enlarged, the picture's middle is kept in view.
            bool big = c.scale > 2;
            bm.x = big ? 80.3 - 30 * c.scale : 80.3;
            bm.y = big ? 70.6 - 25 * c.scale : 70.6;
            bm.rotation = c.rotation;
            bm.scaleX = bm.scaleY = c.scale;
            bm.alpha = c.alpha;
            if (c.tinted) {
                bm.colorTransform.blueMultiplier = 0.5;
                bm.colorTransform.redOffset = 40;
            }
            if (viaLayer)
                throughCairo(root, holder, 160, 160);
            Renderer r;
            r.render(root, viaLayer ? layered : direct);
        }
        EXPECT_GT(countPixels(direct, 0, 0, 160, 160, [](uint32_t p) { return !near(p, 0xFF202020, 30); }), 800);
        EXPECT_LE(worstChannelGap(direct, layered), c.smooth ? 10 : 1);
    }
}

TEST(RendererFastPaths, DrawingsThatHoldStillLookTheSameFromTheirCache)
{
    // Half alpha too: where the outline lies over the fill, the fill must show through it on
    // every frame, not only on the first.
    for (double alpha : {1.0, 0.5}) {
        SCOPED_TRACE(alpha);
        Sprite root;
        auto& star = root.addChild(std::make_unique<Sprite>());
        drawStar(star.graphics, 0xFFD54F);
        star.x = 50;
        star.y = 40;
        star.rotation = 10;
        star.alpha = alpha;
        BitmapData first(100, 100, true, 0);
        Renderer r;
        r.render(root, first); // drawn directly
        for (int frame = 0; frame < 3; ++frame) {
            BitmapData later(100, 100, true, 0);
            r.render(root, later); // from the cached picture
            EXPECT_LE(worstChannelGap(first, later), 2) << frame;
        }
    }
}

TEST(RendererFastPaths, CachedDrawingsFollowChangesToThemselvesAndTheirAlpha)
{
    Sprite root;
    auto& star = root.addChild(std::make_unique<Sprite>());
    drawStar(star.graphics, 0xFF0000);
    star.x = star.y = 50;
    BitmapData out(100, 100, true, 0);
    Renderer r;
    for (int i = 0; i < 3; ++i)
        r.render(root, out);
    EXPECT_TRUE(near(out.getPixel32(50, 50), 0xFFFF0000)) << hex(out.getPixel32(50, 50));

    drawStar(star.graphics, 0x0000FF);
    for (int i = 0; i < 3; ++i) {
        out.fillRect(out.rect(), 0);
        r.render(root, out);
        EXPECT_TRUE(near(out.getPixel32(50, 50), 0xFF0000FF)) << i << " " << hex(out.getPixel32(50, 50));
    }
    for (uint32_t tint : {0x00FF00u, 0x00FF00u, 0xFFFF00u}) {
        star.colorTransform.setColor(tint);
        out.fillRect(out.rect(), 0);
        r.render(root, out);
        EXPECT_TRUE(near(out.getPixel32(50, 50), 0xFF000000 | tint)) << hex(out.getPixel32(50, 50));
    }
    star.colorTransform = {};
    star.alpha = 0.5;
    out.fillRect(out.rect(), 0);
    r.render(root, out);
    EXPECT_NEAR(alphaOf(out.getPixel32(50, 50)), 128, 2);
    star.x = 30.25; // moves without a new picture of its own
    out.fillRect(out.rect(), 0);
    r.render(root, out);
    EXPECT_EQ(out.getPixel32(70, 50), 0u);
    EXPECT_NEAR(alphaOf(out.getPixel32(30, 50)), 128, 2);
}

TEST(RendererFastPaths, AReplacementObjectNeverShowsItsPredecessorsPicture)
{
    Sprite root;
    Renderer r;
    BitmapData out(100, 100, true, 0);
    for (uint32_t color : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
        // The same kind of object with as many commands: the allocator likely hands out the
        // same address, and the drawing's version number is the same too.
        auto& s = root.addChild(std::make_unique<Shape>());
        s.graphics.beginFill(color);
        s.graphics.drawRect(0, 0, 100, 100);
        for (int i = 0; i < 3; ++i)
            r.render(root, out);
        EXPECT_TRUE(near(out.getPixel32(50, 50), 0xFF000000 | color)) << hex(out.getPixel32(50, 50));
        root.removeChildren();
    }
}

// A ring as wide as the screen (the lane's fever belt), see-through, with a notch that shows
// which way it is turned.
void drawRing(Graphics& g)
{
    g.clear();
    g.beginFill(0xFFD54F, 0.55);
    g.drawCircle(0, 0, 318);
    g.drawCircle(0, 0, 188);
    g.endFill();
    g.beginFill(0xE53935);
    g.drawRect(200, -20, 110, 40);
    g.endFill();
}

// The lane's fever belt: a ring drawn as two polygons about its origin, which is drawn upright
// while it turns.
void drawPolygonRing(Graphics& g)
{
    g.clear();
    g.beginFill(0xFFD54F, 0.55);
    for (double r : {318.0, 188.0})
        for (int i = 0; i <= 72; ++i) {
            double a = i * M_PI / 36;
            if (i == 0)
                g.moveTo(r * std::cos(a), r * std::sin(a));
            else
                g.lineTo(r * std::cos(a), r * std::sin(a));
        }
    g.endFill();
}

TEST(RendererFastPaths, TurningDrawingsStayWhereTheirDirectDrawingIs)
{
    // Ink-weighted centre and amount of ink: a turned picture that sat a pixel off, was drawn at
    // the wrong scale or turned the wrong way would move them.
    struct Ink {
        double x = 0, y = 0, total = 0;
    };
    auto ink = [](const BitmapData& b) {
        Ink k;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                uint32_t p = b.getPixel32(x, y);
                double w = double(alphaOf(p)) * (255 - blueOf(p)); // the yellow fill weighs most
                k.x += w * x;
                k.y += w * y;
                k.total += w;
            }
        k.x /= k.total;
        k.y /= k.total;
        return k;
    };
    struct Case {
        const char* what;
        void (*draw)(Graphics&);
        int side;
        double x, y, scale, step;
    };
    const Case cases[] = {
        {"a star", [](Graphics& g) { drawStar(g, 0xFFD54F); }, 100, 50.4, 47.7, 1.5, 17.0},
        {"a screen-wide ring", drawRing, 720, 360.4, 359.7, 1.05, 7.0},
        {"a ring drawn as polygons, round", drawPolygonRing, 720, 360.4, 359.7, 1.05, 7.0},
        {"a ring drawn as polygons, round, shrunk", drawPolygonRing, 720, 300.6, 320.3, 0.7875, 11.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite root;
        auto& shape = root.addChild(std::make_unique<Sprite>());
        c.draw(shape.graphics);
        shape.x = c.x;
        shape.y = c.y;
        shape.scaleX = shape.scaleY = c.scale;
        Renderer steady;
        for (int frame = 0; frame < 6; ++frame) {
            shape.rotation = frame * c.step;
            BitmapData kept(c.side, c.side, true, 0), fresh(c.side, c.side, true, 0);
            steady.render(root, kept);
            Renderer once; // first sight: drawn directly
            once.render(root, fresh);
            Ink a = ink(kept), b = ink(fresh);
            EXPECT_NEAR(a.x, b.x, 0.15) << frame;
            EXPECT_NEAR(a.y, b.y, 0.15) << frame;
            EXPECT_NEAR(a.total / b.total, 1.0, 0.02) << frame;
            int mid = c.side / 2;
            EXPECT_TRUE(near(kept.getPixel32(mid, mid - 2), fresh.getPixel32(mid, mid - 2), 4)) << frame;
            // Inside the ring's band, and inside the notch on the first frame.
            int band = int(253 * c.scale);
            EXPECT_TRUE(near(kept.getPixel32(mid, mid + band), fresh.getPixel32(mid, mid + band), 6)) << frame;
        }
    }
}

TEST(RendererFastPaths, APictureFadingThroughTintsShowsEachTint)
{
    auto pic = std::make_shared<BitmapData>(20, 20, true, 0xFF808080);
    Sprite root;
    auto& bm = root.addChild(std::make_unique<Bitmap>(pic));
    Renderer r;
    BitmapData out(20, 20, true, 0);
    // More tints than the cache keeps copies of, then back to the first ones.
    for (int step : {0, 1, 2, 3, 4, 5, 0, 1, 5}) {
        bm.colorTransform.redOffset = step * 20;
        r.render(root, out);
        EXPECT_NEAR(redOf(out.getPixel32(10, 10)), 0x80 + step * 20, 1) << step;
        EXPECT_NEAR(greenOf(out.getPixel32(10, 10)), 0x80, 1) << step;
    }
}

// A picture shown strongly shrunk is drawn from a copy filtered down to its scale; it must look
// like cairo's own filtered drawing of the picture (here through a picture fill, which takes
// cairo's path).
TEST(RendererFastPaths, StronglyShrunkPicturesMatchCairosFilteredDrawing)
{
    struct Case {
        double rotation, scaleX, scaleY, alpha;
        bool tinted = false;
    };
    const Case cases[] = {
        {0, 0.6, 0.6, 1}, {30, 0.55, 0.55, 1}, {-80, 0.3, 0.45, 0.6}, {15, 0.3, 1.4, 1}, {200, 0.4, 0.4, 1, true},
    };
    auto pic = artPicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " " << c.scaleX << " " << c.scaleY << " " << c.alpha);
        BitmapData shown(120, 120, true, 0xFF202020), reference(120, 120, true, 0xFF202020);
        for (bool viaFill : {false, true}) {
            Sprite root;
            std::unique_ptr<DisplayObject> o;
            if (viaFill) {
                auto s = std::make_unique<Shape>();
                s->graphics.beginBitmapFill(pic);
                s->graphics.drawRect(0, 0, pic->width(), pic->height());
                o = std::move(s);
            } else {
                o = std::make_unique<Bitmap>(pic);
            }
            auto& d = root.addChild(std::move(o));
            d.x = 60.3;
            d.y = 50.6;
            d.rotation = c.rotation;
            d.scaleX = c.scaleX;
            d.scaleY = c.scaleY;
            d.alpha = c.alpha;
            if (c.tinted) {
                d.colorTransform.blueMultiplier = 0.5;
                d.colorTransform.redOffset = 40;
            }
            Renderer r;
            r.render(root, viaFill ? reference : shown);
        }
        EXPECT_GT(countPixels(shown, 0, 0, 120, 120, [](uint32_t p) { return !near(p, 0xFF202020, 30); }), 200);
        // The two filter the edges a little differently; half a pixel off fails both bounds.
        EXPECT_LE(worstChannelGap(shown, reference), 40);
        EXPECT_LE(meanChannelGap(shown, reference), 3.0);
    }
}

TEST(RendererFastPaths, ShrunkCopiesFollowThePictureAndItsScale)
{
    auto pic = std::make_shared<BitmapData>(100, 100, true, 0xFFFF0000);
    Sprite root;
    auto& bm = root.addChild(std::make_unique<Bitmap>(pic));
    bm.x = bm.y = 10;
    bm.scaleX = bm.scaleY = 0.4;
    Renderer r;
    BitmapData out(100, 100, true, 0);
    auto redInk = [&] { return countPixels(out, 0, 0, 100, 100, [](uint32_t p) { return redOf(p) > 200; }, 200); };
    auto draw = [&] {
        out.fillRect(out.rect(), 0);
        r.render(root, out);
    };
    draw();
    draw();
    EXPECT_EQ(redInk(), 40 * 40);
    pic->fillRect(pic->rect(), 0xFF0000FF);
    draw();
    EXPECT_EQ(redInk(), 0);
    EXPECT_TRUE(near(out.getPixel32(30, 30), 0xFF0000FF)) << hex(out.getPixel32(30, 30));
    pic->fillRect(pic->rect(), 0xFFFF0000);
    for (double scale : {0.3, 0.4, 0.2, 0.3}) {
        bm.scaleX = bm.scaleY = scale;
        draw();
        EXPECT_EQ(redInk(), int(100 * scale) * int(100 * scale)) << scale;
    }
}

// A picture drawn again and again through one scale at one fraction of a pixel (plates going
// round the lane on whole pixels, sushi on the board) is drawn from a copy resampled once. It
// must look as it does when resampled straight onto the screen, wherever it is placed, and
// fading.
TEST(RendererFastPaths, PicturesKeptAtTheirScaleMatchTheirResampledDrawing)
{
    struct Case {
        double scale, x, y, alpha;
    };
    const Case cases[] = {
        {0.8, 112, 97, 1}, {1, 20.5, 30.25, 1}, {1.3, 10.3, 11.7, 1}, {0.8, 40.4, 20.6, 0.6}, {1, 20, 30, 1},
    };
    auto pic = artPicture();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.x << " " << c.y << " " << c.alpha);
        Sprite root;
        auto& bm = root.addChild(std::make_unique<Bitmap>(pic));
        bm.scaleX = bm.scaleY = c.scale;
        bm.alpha = c.alpha;
        Renderer kept;
        // Round the lane: the same fraction of a pixel at each place, on whole pixels.
        for (int step = 0; step < 5; ++step) {
            bm.x = c.x + (step % 3) * 7;
            bm.y = c.y + step * 3;
            BitmapData shown(200, 200, true, 0xFF202020), fresh(200, 200, true, 0xFF202020);
            kept.render(root, shown);
            Renderer once;
            once.render(root, fresh);
            EXPECT_GT(countPixels(shown, 0, 0, 200, 200, [](uint32_t p) { return !near(p, 0xFF202020, 30); }), 400);
            EXPECT_LE(worstChannelGap(shown, fresh), 1) << step;
        }
    }
}

TEST(RendererFastPaths, AKeptCopyFollowsItsPicturesPixels)
{
    auto pic = std::make_shared<BitmapData>(40, 40, true, 0xFFFF0000);
    Sprite root;
    auto& bm = root.addChild(std::make_unique<Bitmap>(pic));
    bm.x = 10.5;
    bm.y = 10.25;
    bm.scaleX = bm.scaleY = 0.8;
    Renderer r;
    BitmapData out(60, 60, true, 0);
    for (int i = 0; i < 3; ++i)
        r.render(root, out);
    EXPECT_TRUE(near(out.getPixel32(25, 25), 0xFFFF0000)) << hex(out.getPixel32(25, 25));
    pic->fillRect(pic->rect(), 0xFF0000FF);
    for (int i = 0; i < 3; ++i) {
        out.fillRect(out.rect(), 0);
        r.render(root, out);
        EXPECT_TRUE(near(out.getPixel32(25, 25), 0xFF0000FF)) << i << " " << hex(out.getPixel32(25, 25));
    }
}

// A still drawing bigger than any turned picture (the lane's rims) is kept as a picture too.
TEST(RendererFastPaths, LargeStillDrawingsLookTheSameFromTheirCache)
{
    Sprite root;
    auto& ring = root.addChild(std::make_unique<Sprite>());
    ring.graphics.beginFill(0x8A8F99);
    ring.graphics.drawCircle(0, 0, 220);
    ring.graphics.drawCircle(0, 0, 150);
    ring.graphics.endFill();
    ring.graphics.lineStyle(3, 0x5A3A2A);
    ring.graphics.drawCircle(0, 0, 220);
    // On a half pixel: cached pictures are kept per half-pixel phase.
    ring.x = 240.5;
    ring.y = 239.5;
    Renderer r;
    BitmapData first(480, 480, true, 0xFFFFF3E0);
    r.render(root, first);
    for (int frame = 0; frame < 3; ++frame) {
        BitmapData later(480, 480, true, 0xFFFFF3E0);
        r.render(root, later);
        EXPECT_LE(worstChannelGap(first, later), 2) << frame;
    }
    EXPECT_TRUE(near(first.getPixel32(240, 240), 0xFFFFF3E0)) << hex(first.getPixel32(240, 240));
    EXPECT_TRUE(near(first.getPixel32(240 + 185, 240), 0xFF8A8F99)) << hex(first.getPixel32(240 + 185, 240));
}

// A still drawing larger than the whole target, as a scene change's curtain is, fading while it
// holds still: from its picture it looks as painted directly, at every step of the fade.
TEST(RendererFastPaths, AStillDrawingLargerThanTheTargetLooksTheSameFadingFromItsCache)
{
    Sprite root;
    auto& under = root.addChild(std::make_unique<Shape>());
    under.graphics.beginFill(0x3050A0);
    under.graphics.drawCircle(100, 80, 60);
    auto& curtain = root.addChild(std::make_unique<Shape>());
    curtain.graphics.beginGradientFill(GradientType::Linear, {0xFFF4DE, 0xF7D9A8}, {1, 1}, {0, 255},
                                       Graphics::gradientBox(520, 480, 1.5708, -60, -40));
    curtain.graphics.drawRect(-60, -40, 520, 480);
    curtain.x = 0.5;
    Renderer kept;
    for (double alpha : {0.1, 0.4, 0.7, 1.0, 0.6}) {
        SCOPED_TRACE(alpha);
        curtain.alpha = alpha;
        BitmapData shown(400, 400, false, 0xFF202020), direct(400, 400, false, 0xFF202020);
        kept.render(root, shown);
        Renderer once;
        once.render(root, direct);
        EXPECT_LE(worstChannelGap(shown, direct), 2);
    }
}

// A clip that loops grows and shrinks its drawing the same way on every round: from the second
// round on its frames come from pictures, and they must look as the drawing itself does.
TEST(RendererFastPaths, DrawingsThatGrowTheSameWayAgainLookTheSameFromTheirFilm)
{
    Sprite root;
    auto& star = root.addChild(std::make_unique<Sprite>());
    drawStar(star.graphics, 0xFFD54F);
    star.x = 50.5;
    star.y = 40;
    Renderer looping;
    const double scales[] = {1.0, 1.15, 1.3, 1.15, 0.9};
    for (int round = 0; round < 3; ++round) {
        for (double scale : scales) {
            if (round == 2 && scale == 1.3)
                drawStar(star.graphics, 0x4FC3F7); // a new drawing halfway through a round
            star.scaleX = star.scaleY = scale;
            star.alpha = scale == 0.9 ? 0.5 : 1;
            BitmapData shown(100, 100, true, 0), fresh(100, 100, true, 0);
            looping.render(root, shown);
            Renderer once;
            once.render(root, fresh);
            EXPECT_LE(worstChannelGap(shown, fresh), 2) << round << " " << scale;
        }
    }
}

// A text that keeps its content, size and colour is drawn from a picture of it once it has held
// so for a frame, also while it moves (a number riding the lane): it looks as drawn directly, and
// a new text, colour or fade is drawn anew at once.
TEST(RendererFastPaths, TextsKeptAsPicturesLookAsDrawnAndFollowTheirChanges)
{
    Sprite root;
    auto& text = root.addChild(std::make_unique<TextField>());
    TextFormat f;
    f.size = 20;
    f.color = 0x202020;
    text.setDefaultTextFormat(f);
    text.setFieldSize(120, 32);
    text.setText("8,888");
    text.x = 10.3;
    text.y = 20.6;
    Renderer cached;
    auto drawnDirectly = [&] {
        // A renderer of its own meets the text for the first time, and so draws it directly.
        BitmapData out(160, 80, true, 0xFFFFFFFF);
        Renderer fresh;
        fresh.render(root, out);
        return out;
    };
    auto drawnCached = [&] {
        BitmapData out(160, 80, true, 0xFFFFFFFF);
        cached.render(root, out);
        return out;
    };
    for (double x : {10.3, 10.3, 14.8, 21.0, 27.45}) {
        text.x = x;
        BitmapData want = drawnDirectly(), got = drawnCached();
        EXPECT_LE(meanChannelGap(got, want), 6.0) << x;
        EXPECT_NEAR(countPixels(got, 0, 0, 160, 80, [](uint32_t p) { return redOf(p) < 128; }),
                    countPixels(want, 0, 0, 160, 80, [](uint32_t p) { return redOf(p) < 128; }), 12)
            << x;
    }
    drawnCached();
    text.setText("1");
    BitmapData one = drawnCached();
    EXPECT_EQ(countPixels(one, 45, 0, 160, 80, [](uint32_t p) { return redOf(p) < 128; }), 0);
    drawnCached();
    f.color = 0xFF0000;
    text.setDefaultTextFormat(f);
    text.setText("1");
    drawnCached();
    BitmapData red = drawnCached();
    EXPECT_GT(countPixels(red, 0, 0, 160, 80, [](uint32_t p) { return redOf(p) > 200 && greenOf(p) < 60; }), 10);
    text.alpha = 0.3;
    BitmapData faded = drawnCached();
    EXPECT_EQ(countPixels(faded, 0, 0, 160, 80, [](uint32_t p) { return redOf(p) > 200 && greenOf(p) < 60; }), 0);
}

// A small picture that turns as it moves (a rice grain in flight) is drawn at one of a fixed set
// of angles about its centre: through a whole turn it stays within a third of a pixel of cairo's
// exact drawing, and a mirrored or skewed one is drawn exactly.
TEST(RendererFastPaths, SmallTurningPicturesStayCloseToTheirExactDrawing)
{
    auto grain = std::make_shared<BitmapData>(20, 16, true, 0);
    grain->fillRect({2, 3, 16, 10}, 0xFFF5F0E0);
    grain->fillRect({3, 4, 4, 4}, 0xFF2010C0);
    struct Ink {
        double x = 0, y = 0, spot = 0, total = 0;
    };
    auto ink = [](const BitmapData& b) {
        Ink k;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                uint32_t p = b.getPixel32(x, y);
                // The purple spot off the grain's centre shows where it is and which way it
                // points; red shows the whole grain.
                double w = std::max(0, blueOf(p) - redOf(p));
                k.x += w * x;
                k.y += w * y;
                k.spot += w;
                k.total += redOf(p);
            }
        k.x /= k.spot;
        k.y /= k.spot;
        return k;
    };
    Renderer steady;
    for (int step = 0; step < 24; ++step) {
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE(testing::Message() << step << (mirrored ? " mirrored" : ""));
            BitmapData direct(60, 60, true, 0xFF000000), layered(60, 60, true, 0xFF000000);
            for (bool viaLayer : {false, true}) {
                Sprite root;
                auto& holder = root.addChild(std::make_unique<Sprite>());
                auto& bm = holder.addChild(std::make_unique<Bitmap>(grain, true));
                bm.x = 30.37 + step * 0.61;
                bm.y = 28.91 - step * 0.27;
                bm.rotation = step * 15.7 + 3.3;
                if (mirrored)
                    bm.scaleX = -1;
                if (viaLayer) {
                    throughCairo(root, holder, 60, 60);
                    Renderer exact;
                    exact.render(root, layered);
                } else {
                    steady.render(root, direct);
                }
            }
            Ink a = ink(direct), b = ink(layered);
            double tol = mirrored ? 0.05 : 0.35;
            EXPECT_NEAR(a.x, b.x, tol);
            EXPECT_NEAR(a.y, b.y, tol);
            EXPECT_NEAR(a.total / b.total, 1.0, 0.03);
        }
    }
}
