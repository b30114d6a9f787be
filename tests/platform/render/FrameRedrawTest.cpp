#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace rt;
using render::FrameDamage;

namespace {

constexpr int W = 200, H = 150;
constexpr uint32_t GROUND = 0xFF102030;

int worstGap(const BitmapData& a, const BitmapData& b)
{
    int worst = 0;
    for (int i = 0; i < a.width() * a.height(); ++i)
        for (int s = 0; s < 32; s += 8)
            worst = std::max(worst, std::abs(int((a.pixels()[i] >> s) & 0xff) - int((b.pixels()[i] >> s) & 0xff)));
    return worst;
}

double paintedShare(const Renderer& r)
{
    double area = 0;
    for (const Rectangle& d : r.frameDamage())
        area += d.width * d.height;
    return area / (W * H);
}

Shape& box(DisplayObjectContainer& parent, double x, double y, double w, double h, uint32_t rgb, double alpha = 1)
{
    auto& s = parent.addChild(std::make_unique<Shape>());
    s.graphics.beginFill(rgb, alpha);
    s.graphics.drawRoundRect(0, 0, w, h, 8);
    s.graphics.endFill();
    s.x = x;
    s.y = y;
    return s;
}

// A small scene with every kind of paint a frame lists: see-through drawings that overlap, a
// picture, text, a masked group and a group blended onto what is below, inside containers.
struct Scene {
    Sprite root;
    Shape* back = nullptr;
    Shape* a = nullptr;
    Shape* b = nullptr;
    Bitmap* picture = nullptr;
    TextField* text = nullptr;
    Sprite* masked = nullptr;
    Shape* mask = nullptr;
    Sprite* blended = nullptr;
    Sprite* group = nullptr;

    Scene()
    {
        back = &box(root, 0, 0, W, H, 0x335577);
        group = &root.addChild(std::make_unique<Sprite>());
        a = &box(*group, 20, 20, 60, 40, 0xE04040, 0.7);
        b = &box(*group, 50, 35, 60, 40, 0x40E040, 0.6);
        auto bd = std::make_shared<BitmapData>(24, 24, true, 0);
        bd->fillRect({0, 0, 24, 24}, 0xC0FFD000);
        bd->fillRect({6, 6, 12, 12}, 0xFF0000FF);
        picture = &root.addChild(std::make_unique<Bitmap>(bd));
        picture->x = 130;
        picture->y = 15;
        text = &root.addChild(std::make_unique<TextField>());
        TextFormat f;
        f.size = 18;
        f.color = 0xFFFFFF;
        text->setDefaultTextFormat(f);
        text->setFieldSize(90, 30);
        text->setText("1.234B");
        text->x = 100;
        text->y = 110;
        masked = &root.addChild(std::make_unique<Sprite>());
        box(*masked, 10, 90, 70, 50, 0xFFFFFF);
        mask = &box(root, 20, 95, 30, 30, 0);
        masked->setMask(mask);
        blended = &root.addChild(std::make_unique<Sprite>());
        box(*blended, 120, 60, 60, 40, 0x808080);
        blended->blendMode = BlendMode::Multiply;
    }
};

// Draws the scene as a window does, beside a renderer that paints every frame whole: after any
// change, the picture painted again only where it changed must be the whole picture.
struct Frames : ::testing::Test {
    std::unique_ptr<Scene> owned = std::make_unique<Scene>();
    BitmapData screen{W, H, false, 0};
    Renderer renderer;
    Renderer wholeRenderer;

    void draw() { renderer.renderFrame({{&owned->root, {}}}, screen, GROUND); }
    // The same frame painted whole, by a renderer that drew every frame as well.
    int gapToWhole()
    {
        BitmapData whole(W, H, false, GROUND);
        wholeRenderer.render(owned->root, whole);
        return worstGap(screen, whole);
    }
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            draw();
            EXPECT_EQ(gapToWhole(), 0) << "settling, frame " << i;
        }
    }
};

TEST_F(Frames, EveryChangeIsPaintedAsAWholeFrameWouldBe)
{
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"move by a fraction", [](Scene& s) { s.a->x += 7.25; }},
        // The first paints are kept painted in a picture of their own while they stay.
        {"add below everything", [](Scene& s) { s.root.setChildIndex(box(s.root, 5, 5, 50, 50, 0xFF8000), 0); }},
        {"turn", [](Scene& s) { s.b->rotation = 17; }},
        {"grow", [](Scene& s) { s.b->scaleX = 1.3; }},
        {"fade", [](Scene& s) { s.a->alpha = 0.3; }},
        {"tint a container", [](Scene& s) { s.group->colorTransform.redMultiplier = 0.2; }},
        {"hide", [](Scene& s) { s.b->visible = false; }},
        {"remove", [](Scene& s) { s.group->removeChild(*s.a); }},
        {"add", [](Scene& s) { box(*s.group, 60, 5, 30, 30, 0x2020F0, 0.8); }},
        {"add a hairline, whose bounds have no height", [](Scene& s) {
             auto& line = s.root.addChild(std::make_unique<Shape>());
             line.graphics.lineStyle(0, 0xFFFFFF);
             line.graphics.moveTo(10, 70.5);
             line.graphics.lineTo(190, 70.5);
         }},
        {"raise below one over it", [](Scene& s) { s.group->setChildIndex(*s.a, 1); }},
        {"redraw a drawing", [](Scene& s) {
             s.b->graphics.clear();
             s.b->graphics.beginFill(0xF0F020, 0.5);
             s.b->graphics.drawCircle(30, 20, 18);
         }},
        {"replace by a look-alike of another colour", [](Scene& s) {
             double x = s.a->x, y = s.a->y;
             s.group->removeChild(*s.a);
             s.a = &box(*s.group, x, y, 60, 40, 0x4040E0, 0.7);
             s.group->setChildIndex(*s.a, 0);
         }},
        {"new pixels in a picture", [](Scene& s) { s.picture->bitmapData->fillRect({0, 0, 10, 10}, 0xFFFF00FF); }},
        {"new text", [](Scene& s) { s.text->setText("98.7T"); }},
        {"move a mask", [](Scene& s) { s.mask->x += 20; }},
        {"change inside a blended group", [](Scene& s) { s.blended->getChildAt(0)->y += 5; }},
        {"move to a place that is no number", [](Scene& s) { s.a->x = std::nan(""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene, its objects perhaps where the last one's were.
        owned = std::make_unique<Scene>();
        settle();
        c.change(*owned);
        draw();
        EXPECT_LT(paintedShare(renderer), 1.0) << "painted whole: the change was not found small";
        EXPECT_GT(paintedShare(renderer), 0.0) << "the change was not seen";
        EXPECT_EQ(gapToWhole(), 0);
        for (int i = 0; i < 2; ++i) {
            draw();
            EXPECT_EQ(gapToWhole(), 0) << "after the change, frame " << i;
        }
    }
}

// The frame after a change paints nothing again for what was drawn then as it goes on being
// drawn while it holds still (a picture, a text through its picture, a drawing from its turning
// picture or from its picture while it fades), and paints again what will look a little
// different from now on (a drawing that grew, painted directly): either way it looks as the
// whole frame does.
TEST_F(Frames, APaintThatStopsChangingIsPaintedAgainOnlyWhenItWillLookOtherwise)
{
    struct Case {
        const char* what;
        std::function<void(Scene&, int)> change;
        bool paintedAgain;
    };
    const Case cases[] = {
        {"a picture moved", [](Scene& s, int i) { s.picture->x = 130 + 7.3 * i; }, false},
        {"a picture turned", [](Scene& s, int i) { s.picture->rotation = 11.0 * i; }, false},
        {"a text changed", [](Scene& s, int i) { s.text->setText(std::to_string(1000 + i * 37)); }, false},
        {"a drawing turned", [](Scene& s, int i) { s.b->rotation = 9.0 * i; }, false},
        {"a drawing faded", [](Scene& s, int i) { s.a->alpha = 0.7 - 0.1 * i; }, false},
        {"a drawing grew", [](Scene& s, int i) { s.b->scaleX = 1 + 0.07 * i; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        owned = std::make_unique<Scene>();
        settle();
        for (int i = 1; i <= 4; ++i) {
            c.change(*owned, i);
            draw();
            EXPECT_EQ(gapToWhole(), 0) << "changing, frame " << i;
        }
        draw();
        EXPECT_EQ(paintedShare(renderer) > 0, c.paintedAgain);
        EXPECT_EQ(gapToWhole(), 0);
        draw();
        EXPECT_DOUBLE_EQ(paintedShare(renderer), 0);
        EXPECT_EQ(gapToWhole(), 0);
    }
}

TEST_F(Frames, AStillFramePaintsNothingAndAMovePaintsOnlyAroundBothPlaces)
{
    settle();
    draw();
    EXPECT_TRUE(renderer.frameDamage().empty());

    Shape& dot = box(owned->root, 20, 20, 10, 10, 0xFFFFFF);
    settle();
    dot.x = 150;
    dot.y = 120;
    draw();
    auto covered = [&](double x, double y) {
        for (const Rectangle& r : renderer.frameDamage())
            if (r.contains(x, y))
                return true;
        return false;
    };
    EXPECT_TRUE(covered(25, 25));
    EXPECT_TRUE(covered(155, 125));
    EXPECT_FALSE(covered(100, 70));
    // The two places, each within a few tiles.
    EXPECT_LE(paintedShare(renderer) * W * H, 2.0 * 4 * FrameDamage::TILE * FrameDamage::TILE);
    EXPECT_EQ(gapToWhole(), 0);
}

TEST_F(Frames, APictureAnythingElseDrewIntoIsPaintedWhole)
{
    settle();
    screen.fillRect({0, 0, 40, 40}, 0xFFFF0000);
    draw();
    EXPECT_DOUBLE_EQ(paintedShare(renderer), 1.0);
    EXPECT_EQ(gapToWhole(), 0);

    // So is a picture drawn the usual way by the same renderer in between.
    settle();
    renderer.render(*owned->a, screen);
    draw();
    EXPECT_DOUBLE_EQ(paintedShare(renderer), 1.0);
    EXPECT_EQ(gapToWhole(), 0);
}

// The comparison on its own.
FrameDamage::Paint paint(int who, uint64_t signature, int x0, int y0, int x1, int y1)
{
    static int names[16];
    return {&names[who], 0, signature, {x0, y0, x1, y1}};
}

long long area(const std::vector<render::PixelRect>& rects)
{
    long long a = 0;
    for (const auto& r : rects)
        a += r.area();
    return a;
}

TEST(FrameDamageRects, OrderRemovalAndSettlingAreFoundAndTheRectanglesNeverOverlap)
{
    render::FrameDamage damage;
    const int T = render::FrameDamage::TILE;
    auto update = [&](std::vector<FrameDamage::Paint> paints) { return damage.update(paints, 40 * T, 40 * T, false); };
    auto A = paint(0, 1, 0, 0, T, T), B = paint(1, 2, 10 * T, 0, 11 * T, T), C = paint(2, 3, 20 * T, 20 * T, 22 * T, 22 * T);

    EXPECT_EQ(area(update({A, B, C})), 40LL * T * 40 * T) << "first frame: whole";
    EXPECT_EQ(area(update({A, B, C})), 6LL * T * T) << "everything new settles once";
    EXPECT_TRUE(update({A, B, C}).empty());

    // B and C change places in the painting order: one of them is painted again.
    auto rects = update({A, C, B});
    EXPECT_TRUE(area(rects) == T * T || area(rects) == 4LL * T * T) << area(rects);
    update({A, C, B});
    EXPECT_TRUE(update({A, C, B}).empty());

    // C removed: its place is painted again; nothing settles after a removal.
    EXPECT_EQ(area(update({A, B})), 4LL * T * T);
    EXPECT_TRUE(update({A, B}).empty());

    // A changes on two frames running, then holds still: painted once more, then not.
    auto A2 = paint(0, 11, 0, 0, T, T), A3 = paint(0, 12, 0, 0, T, T);
    EXPECT_EQ(area(update({A2, B})), T * T);
    EXPECT_EQ(area(update({A3, B})), T * T);
    EXPECT_EQ(area(update({A3, B})), T * T) << "settles";
    EXPECT_TRUE(update({A3, B}).empty());

    // Many scattered changes: the rectangles cover each one and never overlap.
    std::vector<FrameDamage::Paint> many, moved;
    for (int i = 0; i < 12; ++i) {
        many.push_back(paint(i, 100 + i, i * 3 * T + 5, (i * 7 % 37) * T + 3, i * 3 * T + 2 * T, (i * 7 % 37) * T + 2 * T));
        moved.push_back(many.back());
        moved.back().signature += 1000;
    }
    update(many);
    update(many);
    update(many);
    rects = update(moved);
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " " << j;
    for (const auto& p : moved) {
        long long inside = 0;
        for (const auto& r : rects) {
            render::PixelRect c{std::max(r.x0, p.box.x0), std::max(r.y0, p.box.y0), std::min(r.x1, p.box.x1),
                                std::min(r.y1, p.box.y1)};
            inside += c.area();
        }
        EXPECT_EQ(inside, p.box.area());
    }
}

} // namespace
