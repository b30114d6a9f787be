#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include "platform/render/PixelProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace rt;
using namespace rt::test;

namespace {

constexpr int STAGE_W = 160, STAGE_H = 240;

// A picture drawn on first use, as the symbol library's are, that counts its drawings.
std::shared_ptr<BitmapData> background(int w, int h, uint32_t rgb, int& drawings)
{
    return BitmapData::drawnOnFirstUse(w, h, false, 0xFF000000, [rgb, &drawings](BitmapData& bd) {
        ++drawings;
        Shape s;
        s.graphics.beginGradientFill(GradientType::Linear, {rgb, 0x203040}, {1, 1}, {0, 255},
                                     Graphics::gradientBox(bd.width(), bd.height(), 1.2));
        s.graphics.drawRect(0, 0, bd.width(), bd.height());
        s.graphics.endFill();
        for (int i = 0; i < 12; ++i) {
            s.graphics.beginFill(0xFFFFFF, 0.6);
            s.graphics.drawCircle(10 + i * 17 % bd.width(), 12 + i * 29 % bd.height(), 3 + i % 4);
            s.graphics.endFill();
        }
        bd.draw(s);
    });
}

// A scene under a scene change's curtain: a background wider than the stage, three large
// pictures shown small and two more (all drawn on first use, as the symbol library's are), a
// picture, a drawing and text; the curtain over all of it, as wide as the background or wider.
struct CurtainScene {
    Sprite root;
    Sprite* scene = nullptr;
    Shape* curtain = nullptr;
    Shape* star = nullptr;
    int drawings = 0;
    std::vector<std::shared_ptr<BitmapData>> pictures;

    // The curtain as a picture of its own, with a see-through pixel or not.
    void pictureCurtain(bool seeThroughPixel)
    {
        Rectangle r = curtain->getBounds(&root);
        auto bd = std::make_shared<BitmapData>(int(r.width), int(r.height), true, 0xFFF7D9A8);
        if (seeThroughPixel)
            bd->setPixel32(int(r.width) / 2, int(r.height) / 2, 0x00000000);
        root.removeChild(*curtain);
        curtain = nullptr;
        auto& b = root.addChild(std::make_unique<Bitmap>(bd, true));
        b.x = r.x;
        b.y = r.y;
        picture = &b;
    }
    DisplayObject& cover() { return curtain ? static_cast<DisplayObject&>(*curtain) : *picture; }
    Bitmap* picture = nullptr;

    explicit CurtainScene(double curtainMargin)
    {
        scene = &root.addChild(std::make_unique<Sprite>());
        pictures = {background(STAGE_W + 60, STAGE_H + 40, 0xC08040, drawings), background(120, 90, 0x4080C0, drawings),
                    background(90, 120, 0x40C080, drawings)};
        for (int i = 0; i < 3; ++i)
            pictures.push_back(background(640, 480, 0x808000 + uint32_t(i) * 0x20, drawings));
        for (size_t i = 0; i < pictures.size(); ++i) {
            auto& p = scene->addChild(std::make_unique<Bitmap>(pictures[i], true));
            p.x = i == 0 ? -30 : 15 + double(i) * 20.5;
            p.y = i == 0 ? -20 : 30 + double(i) * 30.25;
            if (i >= 3)
                p.scaleX = p.scaleY = 0.1;
        }
        star = &scene->addChild(std::make_unique<Shape>());
        star->graphics.lineStyle(2, 0x5D4037);
        star->graphics.beginFill(0xFFB74D, 0.9);
        star->graphics.drawCircle(0, 0, 22);
        star->x = 100.3;
        star->y = 70.6;
        auto& text = scene->addChild(std::make_unique<TextField>());
        TextFormat f;
        f.size = 16;
        f.color = 0xFFFFFF;
        text.setDefaultTextFormat(f);
        text.setFieldSize(100, 24);
        text.setText("9,876");
        text.x = 30;
        text.y = 200;
        curtain = &root.addChild(std::make_unique<Shape>());
        double l = -30 - curtainMargin, t = -20 - curtainMargin;
        double w = STAGE_W + 60 + 2 * curtainMargin, h = STAGE_H + 40 + 2 * curtainMargin;
        curtain->graphics.beginGradientFill(GradientType::Linear, {0xFFF4DE, 0xF7D9A8}, {1, 1}, {0, 255},
                                            Graphics::gradientBox(w, h, 1.57, l, t));
        curtain->graphics.drawRect(l, t, w, h);
        curtain->graphics.endFill();
    }
    int drawn(size_t from = 0) const
    {
        int n = 0;
        for (size_t i = from; i < pictures.size(); ++i)
            n += pictures[i]->drawn() ? 1 : 0;
        return n;
    }
    // The three large ones.
    int drawnLarge() const { return drawn(3); }
};

int worstGap(const BitmapData& a, const BitmapData& b)
{
    int worst = 0;
    for (int i = 0; i < a.width() * a.height(); ++i)
        for (int s = 0; s < 32; s += 8)
            worst = std::max(worst, std::abs(int((a.pixels()[i] >> s) & 0xff) - int((b.pixels()[i] >> s) & 0xff)));
    return worst;
}

} // namespace

// While a curtain covers a scene (a scene change), nothing it hides is painted: each frame
// looks as the whole frame drawn straight does. What it hides is made ready meanwhile, a part
// each frame, and when the curtain goes the scene looks as drawn straight too. The window's fit
// may filter the pictures down, sample them a little smaller, or show them as they are, and the
// curtain may end where the background does, so that a strip of it shows at the curtain's edge.
TEST(CurtainFrames, WhatACurtainHidesIsLeftOutAndReadyWhenItGoes)
{
    struct Case {
        const char* what;
        int w, h;
        double curtainMargin;
        bool picture = false;
    };
    const Case cases[] = {
        {"the default window, filtered down", 104, 230, 30},
        {"a wide window, the curtain as wide as the background", 300, 220, 0},
        {"the stage's own size", STAGE_W, STAGE_H, 30},
        {"filtered down, the curtain as wide as the background", 130, 230, 0},
        {"a page's opaque picture for a curtain", 104, 230, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same scene twice: one drawn frame by frame as a window does, one straight.
        CurtainScene s(c.curtainMargin), same(c.curtainMargin);
        if (c.picture) {
            s.pictureCurtain(false);
            same.pictureCurtain(false);
        }
        double k = std::min(double(c.w) / STAGE_W, double(c.h) / STAGE_H);
        Matrix fit{k, 0, 0, k, std::round((c.w - STAGE_W * k) / 2), std::round((c.h - STAGE_H * k) / 2)};
        BitmapData screen(c.w, c.h, false, 0xFF000000);
        Renderer framed, straight;
        auto frame = [&] {
            framed.renderFrame({{&s.root, fit}}, screen, 0xFF000000);
            BitmapData whole(c.w, c.h, false, 0xFF000000);
            straight.render(same.root, whole, fit);
            return worstGap(screen, whole);
        };
        // A scene built under the curtain is not drawn at all in the frame that brings it.
        EXPECT_LE(frame(), 2);
        EXPECT_EQ(s.drawn(), c.curtainMargin > 0 ? 0 : 1) << "only a background showing at the curtain's edge";
        int last = s.drawnLarge();
        for (int i = 0; i < 8; ++i) {
            // The scene goes on moving under the curtain.
            s.star->rotation += 9;
            same.star->rotation += 9;
            EXPECT_LE(frame(), 2) << "covered frame " << i;
            EXPECT_LE(s.drawnLarge() - last, 1) << "at most one large picture drawn in a frame";
            last = s.drawnLarge();
        }
        EXPECT_EQ(s.drawn(), int(s.pictures.size())) << "all drawn before the curtain goes";
        // Revealed, fading, gone.
        for (double alpha : {0.8, 0.4, 0.0}) {
            s.cover().alpha = same.cover().alpha = alpha;
            EXPECT_LE(frame(), 2) << "the curtain at " << alpha;
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(frame(), 2) << "after the curtain, frame " << i;
    }
}

// Only a rectangle filled opaquely, not turned, hides what is under it.
TEST(CurtainFrames, ACurtainThatLetsAnythingThroughHidesNothing)
{
    struct Case {
        const char* what;
        std::function<void(Shape&)> make;
    };
    auto fill = [](Shape& c, double alpha, double stopAlpha) {
        c.graphics.clear();
        c.graphics.beginGradientFill(GradientType::Linear, {0xFFF4DE, 0xF7D9A8}, {alpha, stopAlpha}, {0, 255},
                                     Graphics::gradientBox(300, 400, 1.57, -60, -60));
        c.graphics.drawRect(-60, -60, 300, 400);
    };
    const Case cases[] = {
        {"see-through", [&](Shape& c) { fill(c, 1, 1), c.alpha = 0.99; }},
        {"a see-through end of its gradient", [&](Shape& c) { fill(c, 1, 0.98); }},
        {"a hole in it", [&](Shape& c) { fill(c, 1, 1), c.graphics.drawCircle(80, 120, 30); }},
        {"turned", [&](Shape& c) { fill(c, 1, 1), c.rotation = 1; }},
        {"blended", [&](Shape& c) { fill(c, 1, 1), c.blendMode = BlendMode::Multiply; }},
        {"a solid one of colour faded", [&](Shape& c) {
             c.graphics.clear();
             c.graphics.beginFill(0x102030, 0.97);
             c.graphics.drawRect(-60, -60, 300, 400);
         }},
        {"a picture with one see-through pixel", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurtainScene s(30), same(30);
        if (c.make) {
            c.make(*s.curtain);
            c.make(*same.curtain);
        } else {
            s.pictureCurtain(true);
            same.pictureCurtain(true);
        }
        Matrix fit{0.65, 0, 0, 0.65, 2, 3};
        BitmapData screen(104, 160, false, 0xFF000000);
        Renderer framed, straight;
        for (int i = 0; i < 3; ++i) {
            framed.renderFrame({{&s.root, fit}}, screen, 0xFF000000);
            BitmapData whole(104, 160, false, 0xFF000000);
            straight.render(same.root, whole, fit);
            EXPECT_LE(worstGap(screen, whole), 2) << "frame " << i;
        }
        EXPECT_EQ(s.drawn(), int(s.pictures.size()));
    }
}
