/*
 * Builds a crowded stage that gives the drawing benchmarks a steady, repeatable load. The
 * constructor adds the layers from back to front, then installs a frame handler that turns the
 * ring and rewrites the counters, and a presenter that draws the stage into the screen picture.
 * Each runFrame() of the stage thus changes the scene and paints it. The ring and the counters are
 * owned by the stage; the class keeps plain pointers to them for the handler. Nothing is random,
 * so every run draws the same frames.
 */
#include "platform/BusyStage.h"

#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/Tween.h"

#include <cmath>
#include <numbers>
#include <string>

using namespace rt;

namespace bench {

namespace {
constexpr uint32_t OUTLINE = 0x5D4037;
constexpr uint32_t WARM[] = {0xFF8A65, 0xFFB74D, 0xFFD54F, 0xE57373, 0xF06292, 0xA1887F, 0x81C784, 0x4FC3F7};

// Flat sushi-on-a-plate art drawn once into a 120 x 120 picture.
std::shared_ptr<BitmapData> platePicture(int i)
{
    // The shapes are drawn into the bitmap here and then dropped, so a plate costs the frame a
    // turned picture and not its curves and gradient.
    Shape art;
    Graphics& g = art.graphics;
    g.lineStyle(3, OUTLINE);
    g.beginFill(0xFFFFFF);
    g.drawEllipse(6, 40, 108, 70);
    g.endFill();
    g.lineStyle(3, WARM[i % 8]);
    g.drawEllipse(18, 50, 84, 50);
    g.lineStyle(3, OUTLINE);
    g.beginFill(0xFFFDE7);
    g.drawRoundRect(26, 46, 68, 34, 24);
    g.endFill();
    // The colours are three places apart in the table and wrap round: plate 6 runs from WARM[1] to
    // WARM[6].
    g.beginGradientFill(GradientType::Linear, {WARM[(i + 3) % 8], WARM[i % 8]}, {1, 1}, {0, 255},
                        Graphics::gradientBox(80, 40, std::numbers::pi / 2, 20, 20));
    g.moveTo(20, 52);
    g.curveTo(60, 10, 100, 50);
    g.curveTo(60, 40, 20, 52);
    g.endFill();
    g.lineStyle(2, 0xFFFFFF, 0.7);
    g.moveTo(40, 38);
    g.curveTo(60, 28, 80, 38);
    // Transparent and cleared to 0, so the corners outside the plate let the background through.
    auto bd = std::make_shared<BitmapData>(120, 120, true, 0);
    bd->draw(art);
    return bd;
}

// Draws round the origin, from -46 to 46, so the cell's position is its centre. On the board's
// 100-pixel grid that leaves 8 pixels between neighbouring boxes, before their outlines.
void cellArt(Graphics& g, int i)
{
    g.lineStyle(3, OUTLINE);
    g.beginFill(0xFFF8E1);
    g.drawRoundRect(-46, -46, 92, 92, 28);
    g.endFill();
    g.lineStyle(3, OUTLINE);
    g.beginFill(0xFFFFFF);
    g.moveTo(-30, 20);
    g.curveTo(-30, -26, 0, -30);
    g.curveTo(30, -26, 30, 20);
    g.curveTo(0, 30, -30, 20);
    g.endFill();
    // Drops the outline, so the shapes below are plain fills.
    g.lineStyle();
    g.beginFill(0x37474F);
    g.drawRect(-12, 2, 24, 22);
    g.endFill();
    g.beginFill(WARM[i % 8]);
    g.drawCircle(-12, -8, 4);
    g.drawCircle(12, -8, 4);
    g.endFill();
}

// Draws a five-pointed star by going round in ten half steps of 36 degrees, with radius 18 on even
// steps and 8 on odd ones. Step 0 is at -90 degrees, the top, and step 10 falls on it again, which
// closes the outline.
void effectArt(Graphics& g, int i)
{
    g.lineStyle(2, OUTLINE);
    g.beginFill(WARM[i % 8]);
    const int points = 5;
    for (int k = 0; k <= points * 2; ++k) {
        double a = k * std::numbers::pi / points - std::numbers::pi / 2;
        double r = k % 2 ? 8 : 18;
        if (k == 0)
            g.moveTo(r * std::cos(a), r * std::sin(a));
        else
            g.lineTo(r * std::cos(a), r * std::sin(a));
    }
    g.endFill();
    g.lineStyle();
    g.beginFill(0xFFFFFF, 0.8);
    g.drawCircle(-4, -4, 3);
    g.endFill();
}

// Puts a comma wherever the digits left are a multiple of three: 1234567 gets one with six left
// and one with three left, giving 1,234,567. The test on k stops a comma in front of a number such
// as 123456. A minus sign would be counted as a digit, so v has to be zero or more.
std::string moneyText(long long v)
{
    std::string digits = std::to_string(v), out;
    for (size_t k = 0; k < digits.size(); ++k) {
        if (k && (digits.size() - k) % 3 == 0)
            out += ',';
        out += digits[k];
    }
    return out + "円";
}
} // namespace

BusyStage::BusyStage()
{
    // The order of these calls is the stacking order: the background has to come first and the
    // counters end up on top.
    addBackground();
    addRing();
    addBoard();
    addEffects();
    addCounters();
    // The handler and the presenter both capture this, so the object has to stay where it was
    // built.
    stage.addFrameHandler([this] {
        ring_->rotation += 0.5;
        // The counters show sums 98765 apart, 1,234,567 and 1,333,332 at first. As money_ grows by
        // 1357 afterwards, every text differs from the one before and has to be laid out anew each
        // frame.
        for (size_t k = 0; k < counters_.size(); ++k)
            counters_[k]->setText(moneyText(money_ + (long long)(k) * 98765));
        money_ += 1357;
    }, stage);
    // Only the default: a benchmark may set another presenter to draw the same stage elsewhere.
    stage.presenter = [this](Stage& s) { renderer.render(s, screen); };
}

BusyStage::~BusyStage() = default;

void BusyStage::addBackground()
{
    auto& bg = stage.addChild(std::make_unique<Shape>());
    Graphics& g = bg.graphics;
    g.beginFill(0xFFF3E0);
    g.drawRect(0, 0, Stage::WIDTH, Stage::HEIGHT);
    g.endFill();
    g.beginFill(0xD7CCC8);
    g.drawRect(0, 700, Stage::WIDTH, 420);
    g.endFill();
    g.lineStyle(4, OUTLINE);
    g.beginFill(0xBCAAA4);
    g.drawRoundRect(20, 130, 600, 580, 80);
    g.endFill();
}

void BusyStage::addRing()
{
    auto& ring = stage.addChild(std::make_unique<Sprite>());
    ring.x = 320;
    ring.y = 420;
    ring_ = &ring;
    // Plates sit 20 degrees apart at radius 250 round the ring's own origin, so turning the ring
    // carries them all. Each gets its own bitmap, even where the colours repeat after eight.
    for (int i = 0; i < 18; ++i) {
        auto& plate = ring.addChild(std::make_unique<Sprite>());
        double a = i * 2 * std::numbers::pi / 18;
        plate.x = 250 * std::cos(a);
        plate.y = 250 * std::sin(a);
        auto& pic = plate.addChild(std::make_unique<Bitmap>(platePicture(i)));
        // Half the picture's 120 pixels, which puts its middle on the plate's origin.
        pic.x = -60;
        pic.y = -60;
    }
}

void BusyStage::addBoard()
{
    // Six columns and three rows: cell 17 is in column 5, row 2, at (570, 980).
    for (int i = 0; i < 18; ++i) {
        auto& cell = stage.addChild(std::make_unique<Sprite>());
        cell.x = 70 + (i % 6) * 100;
        cell.y = 780 + (i / 6) * 100;
        cellArt(cell.graphics, i);
    }
}

void BusyStage::addEffects()
{
    const TweenProp props[] = {TweenProp::Rotation, TweenProp::Alpha, TweenProp::ScaleX, TweenProp::Y};
    // The remainders scatter the effects without chance: effect 1 lands at (113, 271). The
    // property goes round with i % 4, so turning, fading, squeezing and moving are all in play at
    // once.
    for (int i = 0; i < 30; ++i) {
        auto& fx = stage.addChild(std::make_unique<Sprite>());
        fx.x = 40 + (i * 73) % 560;
        fx.y = 120 + (i * 151) % 900;
        effectArt(fx.graphics, i);
        TweenProp p = props[i % 4];
        // Rotation makes a full turn, Y rises 60 pixels from the effect's own place, and alpha and
        // width shrink from 1 to 0.2.
        double from = p == TweenProp::Rotation ? 0 : p == TweenProp::Y ? fx.y : 1;
        double to = p == TweenProp::Rotation ? 360 : p == TweenProp::Y ? fx.y - 60 : 0.2;
        // The length differs for each effect, 24 to 53, so they do not all come round together.
        // Looping keeps the load from fading out during a long run.
        auto tw = Tween::play(fx, p, Ease::regularEaseInOut, from, to, 24 + i);
        if (auto* t = tw.get())
            t->looping = true;
    }
}

void BusyStage::addCounters()
{
    // The first two are large and side by side at the top; the other eight fill rows of three.
    // Counter 9 falls in column 1, row 2, at (225, 710).
    for (int i = 0; i < 10; ++i) {
        auto& tf = stage.addChild(std::make_unique<TextField>());
        TextFormat f;
        f.size = i < 2 ? 36 : 22;
        f.bold = i < 2;
        f.color = i < 2 ? 0x3E2723 : 0x5D4037;
        f.align = TextAlign::Right;
        tf.setDefaultTextFormat(f);
        tf.setFieldSize(i < 2 ? 300 : 180, i < 2 ? 50 : 32);
        tf.x = i < 2 ? 20 + i * 310 : 20 + ((i - 2) % 3) * 205;
        tf.y = i < 2 ? 20 : 70 + ((i - 2) / 3) * 320;
        tf.mouseEnabled = false;
        counters_.push_back(&tf);
    }
}

} // namespace bench
