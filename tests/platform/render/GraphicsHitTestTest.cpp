/*
 * Checks that point hits follow what a drawing paints: fills, strokes, holes and nested
 * transforms. Sprites are asked in stage coordinates, drawings in their own. Several points lie
 * close to an edge, so small errors in shape or transform show.
 */
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

#include <gtest/gtest.h>

using namespace rt;

struct HitCase {
    double x, y;
    bool hit;
};

TEST(GraphicsHitTest, FilledCircleIsExactNotItsBox)
{
    Stage stage;
    auto& s = stage.addChild(std::make_unique<Sprite>());
    s.graphics.beginFill(0xFF0000);
    s.graphics.drawCircle(0, 0, 20);
    s.x = 100;
    s.y = 100;
    const HitCase cases[] = {
        {100, 100, true}, {119, 100, true}, {100, 81, true}, {113, 113, true},
        {115, 115, false}, // inside the box, outside the circle
        {82, 82, false},   {121, 100, false}, {300, 300, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(s.hitTestPoint(c.x, c.y, true), c.hit);
        // The drawing ignores the sprite's position, so 100 comes off: (113, 113) becomes (13,
        // 13), with 338 under the squared radius 400, while (15, 15) gives 450.
        EXPECT_EQ(s.graphics.hitTest(c.x - 100, c.y - 100), c.hit);
    }
    EXPECT_TRUE(s.hitTestPoint(115, 115, false)); // by bounds
}

TEST(GraphicsHitTest, OutlinesHitAndHolesDoNot)
{
    Shape ring;
    // Half the width falls either side of radius 30, so 82.5 (32.5 out) hits and 84 (34 out)
    // misses.
    ring.graphics.lineStyle(6, 0);
    ring.graphics.drawCircle(50, 50, 30);
    Shape frame;
    frame.graphics.beginFill(0);
    frame.graphics.drawRect(0, 0, 100, 100);
    // Within the same fill, the inner rectangle cuts a hole.
    frame.graphics.drawRect(25, 25, 50, 50);
    const struct {
        const Shape* shape;
        HitCase c;
    } cases[] = {
        {&ring, {80, 50, true}}, {&ring, {82.5, 50, true}}, {&ring, {50, 50, false}}, {&ring, {84, 50, false}},
        {&frame, {10, 10, true}}, {&frame, {50, 50, false}}, {&frame, {90, 50, true}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.c.x << "," << k.c.y);
        EXPECT_EQ(k.shape->graphics.hitTest(k.c.x, k.c.y), k.c.hit);
    }
}

TEST(GraphicsHitTest, RotatedAndScaledShapesHitWhereTheyAreDrawn)
{
    Stage stage;
    auto& holder = stage.addChild(std::make_unique<Sprite>());
    holder.x = 200;
    holder.y = 200;
    holder.rotation = 45;
    auto& bar = holder.addChild(std::make_unique<Shape>());
    bar.graphics.beginFill(0);
    bar.graphics.drawRect(0, -5, 100, 10);
    bar.scaleX = 2;
    // The bar is 200 long after scaling and points down-right.
    EXPECT_TRUE(holder.hitTestPoint(300, 300, true));
    // The bar ends near (341.4, 341.4), so this is just inside and (350, 350) just past.
    EXPECT_TRUE(holder.hitTestPoint(335, 335, true));
    EXPECT_FALSE(holder.hitTestPoint(300, 200, true));
    EXPECT_FALSE(holder.hitTestPoint(350, 350, true));
}
