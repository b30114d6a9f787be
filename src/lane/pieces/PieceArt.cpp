/*
 * Draws the game's pictures from vector shapes and registers them by name. `registerAll` copies
 * what each table row needs into a `Row` and stores functions that draw from it when called, both
 * in the symbol library and in a static map that `drawNamed` searches. For a sushi row, `lookOf`
 * turns id and attributes into a form, a colour and a pattern, the picture functions build the
 * shapes in a temporary sprite, and `render` turns that into a bitmap. Nothing is cached here:
 * each call of a drawing function makes a new bitmap.
 */
#include "lane/pieces/PieceArt.h"

#include "platform/BitmapData.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"
#include "platform/symbols/SymbolLibrary.h"
#include "state/Pro.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace PieceArt {
namespace {

constexpr uint32_t OUTLINE = 0x5A3A2A;
constexpr double LINE = 2;
constexpr int SUSHI_W = 100;
constexpr int SUSHI_H = 84;

// What a row's drawing depends on, copied out of the table so a registered picture never
// reaches back into a Pro that may be gone.
struct Row {
    int32_t no = 0;
    std::string id;
    std::vector<int32_t> zokusei;
    bool has(int32_t z) const { return std::find(zokusei.begin(), zokusei.end(), z) != zokusei.end(); }
};

enum class Form { Nigiri, Gunkan, Roll, Cup };

// The defaults form a complete look of their own; `sharePicture` draws with them and has no row.
struct Look {
    Form form = Form::Nigiri;
    uint32_t color = 0xE8604C;
    uint32_t accent = 0xFFFFFF;
    int pattern = 0; // 0 plain, 1 stripes, 2 dots, 3 nori belt, 4 seared marks
};

// FNV-1a in 32-bit arithmetic that wraps on overflow. The result depends on the bytes alone, so an
// id gets the same look on every run, and a change here would restyle the pictures that derive
// from an id.
uint32_t hashOf(const std::string& s)
{
    uint32_t h = 2166136261u;
    // Read as unsigned, since a byte above 127 would be sign-extended where char is signed and
    // give another hash.
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// Blends two colours channel by channel: t = 0 gives a and t = 1 gives b. Channels 0x40 and 0xFF
// at 0.5 give 159.5, rounded to 160.
uint32_t mix(uint32_t a, uint32_t b, double t)
{
    auto ch = [&](int sh) {
        double v = ((a >> sh) & 0xFF) * (1 - t) + ((b >> sh) & 0xFF) * t;
        // The clamp holds a channel within its 8 bits when t lies outside 0 to 1; otherwise it
        // would spill into its neighbour.
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << sh;
    };
    return ch(16) | ch(8) | ch(0);
}

uint32_t darker(uint32_t c, double t) { return mix(c, 0x000000, t); }
uint32_t lighter(uint32_t c, double t) { return mix(c, 0xFFFFFF, t); }

// Derives the whole look from the row. Different bits of the id's hash serve different ends: the
// lowest two pick a fallback pattern, and those from bit 8 up set the shade, so the two vary
// separately.
Look lookOf(const Row& r)
{
    struct Tint {
        int32_t zokusei;
        uint32_t color;
        int pattern;
    };
    // The first attribute of this list that the row has gives the topping its colour.
    static const Tint tints[] = {
        {Pro::SUSHI_ZOKUSEI_TUNA, 0xD9434B, 0},      {Pro::SUSHI_ZOKUSEI_SALMON, 0xF58A4B, 1},
        {Pro::SUSHI_ZOKUSEI_TAI, 0xF7C6C0, 1},       {Pro::SUSHI_ZOKUSEI_HIKARIMONO, 0x9DB4C8, 1},
        {Pro::SUSHI_ZOKUSEI_IKA, 0xF4F1EA, 0},       {Pro::SUSHI_ZOKUSEI_EBI, 0xF26B3A, 1},
        {Pro::SUSHI_ZOKUSEI_EGG, 0xF6D04D, 0},       {Pro::SUSHI_ZOKUSEI_FISHROE, 0xF07A2E, 2},
        {Pro::SUSHI_ZOKUSEI_AVOCADO, 0x8DBA4E, 0},   {Pro::SUSHI_ZOKUSEI_KAISOU, 0x3F7A4A, 2},
        {Pro::SUSHI_ZOKUSEI_NIKU, 0xB0614A, 4},      {Pro::SUSHI_ZOKUSEI_ABURI, 0xE39A62, 4},
        {Pro::SUSHI_ZOKUSEI_SHELL, 0xF0B7A0, 0},     {Pro::SUSHI_ZOKUSEI_KOUKAKU, 0xE2553F, 1},
        {Pro::SUSHI_ZOKUSEI_FRIED, 0xD9A54E, 4},     {Pro::SUSHI_ZOKUSEI_MAYO, 0xF5E7B5, 2},
        {Pro::SUSHI_ZOKUSEI_BAGETABLE, 0x7FB45A, 3}, {Pro::SUSHI_ZOKUSEI_CHIKUWA, 0xE6B877, 1},
        {Pro::SUSHI_ZOKUSEI_SWEETS, 0xF29BB8, 2},    {Pro::SUSHI_ZOKUSEI_WASWEETS, 0x8C5A7A, 0},
        {Pro::SUSHI_ZOKUSEI_DRINK, 0x7CC4E0, 0},     {Pro::SUSHI_ZOKUSEI_SOUP, 0xC98B4F, 0},
        {Pro::SUSHI_ZOKUSEI_MILK, 0xF7F3E8, 0},      {Pro::SUSHI_ZOKUSEI_CHUKA, 0xD0703C, 4},
        {Pro::SUSHI_ZOKUSEI_RIVER, 0xB7C9A8, 1},     {Pro::SUSHI_ZOKUSEI_LIVER, 0xC9A27E, 0},
        {Pro::SUSHI_ZOKUSEI_WORLD, 0x5FA8D3, 2},     {Pro::SUSHI_ZOKUSEI_STINK, 0xA89A52, 2},
        {Pro::SUSHI_ZOKUSEI_GOTOUCHI, 0xE07B5F, 3},  {Pro::SUSHI_ZOKUSEI_OTSUMAMI, 0xC8A060, 3},
        {Pro::SUSHI_ZOKUSEI_OKOSAMA, 0xF4A6C6, 2},   {Pro::SUSHI_ZOKUSEI_ROW, 0xE8604C, 0},
    };
    Look look;
    uint32_t h = hashOf(r.id);
    look.color = 0xE8604C;
    // The hash reaches patterns 0 to 3 only; seared marks, pattern 4, come from the table alone.
    look.pattern = static_cast<int>(h % 4);
    // Table order decides, not the row's order: a row with both SALMON and ABURI stops at SALMON
    // and gets stripes, not seared marks. A match also replaces the hashed pattern, even with 0.
    for (const Tint& t : tints) {
        if (r.has(t.zokusei)) {
            look.color = t.color;
            look.pattern = t.pattern;
            break;
        }
    }
    // The id nudges the shade so rows of one family still differ.
    double shade = static_cast<double>((h >> 8) % 100) / 100.0;
    // A shade of 0.2 darkens by 0.3 * 0.3 = 0.09, 0.8 lightens by 0.3 * 0.35 = 0.105, and 0.5
    // changes nothing.
    look.color = shade < 0.5 ? darker(look.color, (0.5 - shade) * 0.3) : lighter(look.color, (shade - 0.5) * 0.35);
    // Taken from the shaded colour, so it must come after the nudge to stay matched to it.
    look.accent = lighter(look.color, 0.55);
    // The first matching form wins: a row with both FISHROE and ROLL becomes a Gunkan, and one
    // with none of these attributes stays a Nigiri.
    if (r.has(Pro::SUSHI_ZOKUSEI_BATTLESHIP) || r.has(Pro::SUSHI_ZOKUSEI_FISHROE))
        look.form = Form::Gunkan;
    else if (r.has(Pro::SUSHI_ZOKUSEI_ROLL))
        look.form = Form::Roll;
    else if (r.has(Pro::SUSHI_ZOKUSEI_DRINK) || r.has(Pro::SUSHI_ZOKUSEI_SOUP) || r.has(Pro::SUSHI_ZOKUSEI_SWEETS) ||
             r.has(Pro::SUSHI_ZOKUSEI_WASWEETS))
        look.form = Form::Cup;
    return look;
}

// The stroke stays on for the shapes that follow, so callers end it with an empty `lineStyle()`
// before they draw details without an edge.
void outline(rt::Graphics& g, double w = LINE) { g.lineStyle(w, OUTLINE, 1); }

// The topping slab laid over a rice block, centred at (cx, cy), w wide and h high.
void drawTopping(rt::Graphics& g, const Look& look, double cx, double cy, double w, double h, uint32_t seed)
{
    outline(g);
    g.beginFill(look.color);
    g.drawRoundRect(cx - w / 2, cy - h / 2, w, h, h * 0.9, h * 0.9);
    g.endFill();
    // Patterns are drawn without a stroke; the belt turns it on for itself and off again.
    g.lineStyle();
    switch (look.pattern) {
    case 1: // stripes
        g.beginFill(look.accent, 0.85);
        for (int i = 0; i < 4; ++i) {
            // Left edges lie at 18, 38, 58 and 78 percent of the width: a slab 74 wide centred at
            // 50 has its first stripe at 13 + 13.32 = 26.32.
            double x = cx - w / 2 + w * (0.18 + 0.2 * i);
            g.drawRoundRect(x, cy - h / 2 + 3, 4, h - 6, 4, 4);
        }
        g.endFill();
        break;
    case 2: // dots
        for (int i = 0; i < 7; ++i) {
            // The seed turns the whole set of dots, so rows with different ids can differ. Seven
            // steps of 51 degrees make 357, nearly a full circle without a repeat. The offsets
            // stay within 0.3 of the width and 0.25 of the height, at most 22.2 and 6 on a 74 by
            // 24 slab.
            double a = (seed % 360 + i * 51) * M_PI / 180;
            double rx = std::cos(a) * w * 0.3;
            double ry = std::sin(a * 1.7) * h * 0.25;
            g.beginFill(look.accent, 0.9);
            g.drawCircle(cx + rx, cy + ry, 3.2);
            g.endFill();
        }
        break;
    case 3: // nori belt
        outline(g, 1.5);
        g.beginFill(0x24382E);
        // The belt starts 2 units above the slab and ends 8 below it, so on a Nigiri it reaches
        // down over the rice.
        g.drawRect(cx - 7, cy - h / 2 - 2, 14, h + 10);
        g.endFill();
        g.lineStyle();
        break;
    case 4: // seared marks
        g.beginFill(darker(look.color, 0.35), 0.7);
        for (int i = 0; i < 3; ++i)
            g.drawRoundRect(cx - w * 0.3 + i * w * 0.22, cy - h * 0.2, w * 0.12, h * 0.4, 4, 4);
        g.endFill();
        break;
    default: // a soft shine
        g.beginFill(0xFFFFFF, 0.35);
        g.drawEllipse(cx - w * 0.32, cy - h * 0.35, w * 0.35, h * 0.3);
        g.endFill();
        break;
    }
}

void drawRiceBlock(rt::Graphics& g, double cx, double cy, double w, double h)
{
    outline(g);
    g.beginFill(0xFFFDF5);
    g.drawRoundRect(cx - w / 2, cy - h / 2, w, h, h * 0.8, h * 0.8);
    g.endFill();
    g.lineStyle();
    g.beginFill(0xE9E2D0);
    // Grains 1 and 3 sit 4 units lower, which makes the row zigzag. The spacing grows with the
    // block, but a grain stays 6 by 3.5 even on the large share picture.
    for (int i = 0; i < 5; ++i)
        g.drawEllipse(cx - w * 0.35 + i * w * 0.16, cy + h * 0.05 + (i % 2) * 4, 6, 3.5);
    g.endFill();
}

// The level's frame: a soft disc behind the piece whose colour climbs bronze, silver, gold and
// violet, and whose glow and sparkles grow with the level.
void drawLevelFrame(rt::Graphics& g, int32_t level, double cx, double cy)
{
    // Level 1 gives 0 and level 252 gives 1; the clamp holds levels outside that range at the
    // ends.
    double t = std::clamp((level - 1) / 251.0, 0.0, 1.0);
    static const uint32_t tiers[] = {0xF2C48D, 0xC9D3DD, 0xF7D56A, 0xC49BF2};
    // At t = 1 the product is 4, one past the last tier, so it is capped at 3. Level 127 gives 126
    // / 251 * 4 = 2.007 and so tier 2.
    int tier = std::min(3, static_cast<int>(t * 4));
    uint32_t c = tiers[tier];
    double r = 34 + 7 * t;
    // Both stops share one colour and only the opacity falls, to 0 at the rim. The gradient box is
    // as wide as the circle drawn next, so the disc fades out without a visible edge.
    g.beginGradientFill(rt::GradientType::Radial, {c, c}, {0.15 + 0.5 * t, 0.0}, {0, 255},
                        rt::Graphics::gradientBox(r * 2.4, r * 2.4, 0, cx - r * 1.2, cy - r * 1.2));
    g.drawCircle(cx, cy, r * 1.2);
    g.endFill();
    // Whole-number division: level 39 has none, level 40 has one and level 252 has six. At 60
    // degrees apart six fill the circle, and a seventh would land on the first.
    int sparkles = level / 40;
    for (int i = 0; i < sparkles; ++i) {
        double a = (i * 60 + 30) * M_PI / 180;
        g.beginFill(0xFFFFFF, 0.9);
        g.drawCircle(cx + std::cos(a) * (r + 2), cy + std::sin(a) * (r - 6), 2.5);
        g.endFill();
    }
}

// The bitmap starts fully transparent, so areas without a shape stay see-through. Shapes must lie
// within 0 to w and 0 to h, or they are cut at the border.
std::shared_ptr<rt::BitmapData> render(rt::Sprite& s, int w, int h)
{
    auto bd = std::make_shared<rt::BitmapData>(w, h, true, 0x00000000);
    bd->draw(s);
    return bd;
}

// Paints from back to front, since later shapes cover earlier ones: the level frame comes first,
// then the body in the form the look names.
std::shared_ptr<rt::BitmapData> sushiPicture(const Row& row)
{
    rt::Sprite s;
    rt::Graphics& g = s.graphics;
    Look look = lookOf(row);
    uint32_t seed = hashOf(row.id);
    // This is (50, 46), a little below the middle of the canvas; the level frame is raised by 4
    // again and so sits exactly in the middle.
    double cx = SUSHI_W / 2.0, cy = SUSHI_H / 2.0 + 4;
    drawLevelFrame(g, row.no, cx, cy - 4);
    switch (look.form) {
    case Form::Nigiri:
        drawRiceBlock(g, cx, cy + 8, 64, 26);
        drawTopping(g, look, cx, cy - 6, 74, 24, seed);
        break;
    case Form::Gunkan:
        // The topping comes before the wrap on purpose: it ends at cy - 1 and the wrap starts at
        // cy - 8, so its lowest 7 units are hidden and it seems to sit inside.
        drawTopping(g, look, cx, cy - 12, 56, 22, seed);
        outline(g);
        g.beginFill(0x24382E);
        g.drawRoundRect(cx - 30, cy - 8, 60, 30, 12, 12);
        g.endFill();
        g.lineStyle();
        g.beginFill(0x3B5646);
        g.drawRect(cx - 24, cy - 2, 6, 20);
        g.endFill();
        break;
    case Form::Roll:
        // i takes -1 and 1, which puts the two pieces at 32 and 68. With a radius of 17 that
        // leaves a gap of 2 between them.
        for (int i = -1; i <= 1; i += 2) {
            double x = cx + i * 18;
            outline(g);
            g.beginFill(0x24382E);
            g.drawCircle(x, cy + 4, 17);
            g.endFill();
            g.beginFill(0xFFFDF5);
            g.drawCircle(x, cy + 4, 12);
            g.endFill();
            g.lineStyle();
            g.beginFill(look.color);
            g.drawCircle(x, cy + 4, 5.5);
            g.endFill();
        }
        break;
    case Form::Cup:
        outline(g);
        g.beginFill(0xFFFFFF);
        g.moveTo(cx - 26, cy - 14);
        g.lineTo(cx + 26, cy - 14);
        g.lineTo(cx + 19, cy + 22);
        g.lineTo(cx - 19, cy + 22);
        // Back to the starting point, so the stroke also runs up the left side.
        g.lineTo(cx - 26, cy - 14);
        g.endFill();
        g.beginFill(look.color);
        // Drawn after the cup and centred at cy - 13, so it covers the straight upper edge at cy -
        // 14 and gives the cup a round opening.
        g.drawEllipse(cx - 24, cy - 19, 48, 12);
        g.endFill();
        g.lineStyle();
        g.beginFill(look.accent, 0.8);
        g.drawRect(cx - 23, cy + 2, 46, 5);
        g.endFill();
        break;
    }
    return render(s, SUSHI_W, SUSHI_H);
}

// The topping alone, with the same look and seed as `sushiPicture`, so colour, pattern and the
// turn of the dots agree between the two.
std::shared_ptr<rt::BitmapData> netaPicture(const Row& row)
{
    rt::Sprite s;
    Look look = lookOf(row);
    drawTopping(s.graphics, look, 40, 20, 70, 26, hashOf(row.id));
    return render(s, 80, 40);
}

std::shared_ptr<rt::BitmapData> shiirePicture(const Row& row)
{
    rt::Sprite s;
    rt::Graphics& g = s.graphics;
    outline(g);
    g.beginFill(0xC98F55);
    g.drawRoundRect(6, 30, 88, 30, 10, 10);
    g.endFill();
    g.lineStyle();
    g.beginFill(0xA8733F);
    g.drawRect(10, 48, 80, 4);
    g.endFill();
    Look look = lookOf(row);
    // Drawn after the tray: the slab spans 17 to 43 and the tray begins at 30, so the slab covers
    // the upper 13 units of it.
    drawTopping(g, look, 50, 30, 70, 26, hashOf(row.id));
    return render(s, 100, 66);
}

std::shared_ptr<rt::BitmapData> plateFor(uint32_t rim, uint32_t face)
{
    rt::Sprite s;
    rt::Graphics& g = s.graphics;
    outline(g);
    g.beginFill(rim);
    g.drawEllipse(3, 3, 104, 50);
    g.endFill();
    g.lineStyle();
    g.beginFill(face);
    // The face sits slightly high in the rim, with 7 units of rim above it and 9 below, which
    // makes the plate look tilted toward the viewer.
    g.drawEllipse(17, 10, 76, 34);
    g.endFill();
    g.beginFill(0xFFFFFF, 0.4);
    g.drawEllipse(24, 12, 30, 8);
    g.endFill();
    return render(s, 110, 56);
}

// A round icon with evenly spaced dots on a ring, or one large dot in the middle when `marks` is
// 1. With 0 the disc stays plain.
std::shared_ptr<rt::BitmapData> iconDisc(uint32_t color, int marks, uint32_t markColor, int w = 64)
{
    rt::Sprite s;
    rt::Graphics& g = s.graphics;
    double c = w / 2.0;
    outline(g);
    g.beginFill(color);
    g.drawCircle(c, c, c - 3);
    g.endFill();
    g.lineStyle();
    for (int i = 0; i < marks; ++i) {
        // The -90 puts the first dot at the top: four marks stand at -90, 0, 90 and 180 degrees.
        double a = (i * 360.0 / std::max(1, marks) - 90) * M_PI / 180;
        double rr = marks == 1 ? 0 : c * 0.45;
        g.beginFill(markColor);
        g.drawCircle(c + std::cos(a) * rr, c + std::sin(a) * rr, marks == 1 ? c * 0.35 : c * 0.14);
        g.endFill();
    }
    return render(s, w, w);
}

std::shared_ptr<rt::BitmapData> ticketPicture(const std::string& id)
{
    uint32_t h = hashOf(id);
    static const uint32_t colors[] = {0xF2A65A, 0xE8604C, 0x6BB4D6, 0x8DBA4E};
    rt::Sprite s;
    rt::Graphics& g = s.graphics;
    outline(g);
    // The id's hash picks one of four colours, so a ticket type keeps its colour and different
    // types may share one.
    g.beginFill(colors[h % 4]);
    g.drawRoundRect(3, 10, 74, 44, 12, 12);
    g.endFill();
    g.lineStyle();
    g.beginFill(0xFFF4DE);
    // The side notches are light circles painted over the ticket, not holes; the left one reaches
    // x = -4 and is cut by the bitmap's border.
    g.drawCircle(3, 32, 7);
    g.drawCircle(77, 32, 7);
    g.drawRoundRect(18, 22, 44, 20, 8, 8);
    g.endFill();
    return render(s, 80, 64);
}

std::shared_ptr<rt::BitmapData> shariPicture()
{
    rt::Sprite s;
    drawRiceBlock(s.graphics, 40, 24, 64, 30);
    return render(s, 80, 48);
}

std::shared_ptr<rt::BitmapData> komePicture()
{
    rt::Sprite s;
    outline(s.graphics, 1.5);
    s.graphics.beginFill(0xFFFDF5);
    s.graphics.drawEllipse(2, 4, 16, 9);
    s.graphics.endFill();
    return render(s, 20, 16);
}

std::shared_ptr<rt::BitmapData> wasabiPicture()
{
    rt::Sprite s;
    rt::Graphics& g = s.graphics;
    outline(g);
    g.beginFill(0x9CCB5A);
    g.moveTo(8, 34);
    // Two quadratic curves meet at the peak (24, 6), and their points mirror each other about x =
    // 24, so a change on one side needs its match on the other.
    g.curveTo(4, 10, 24, 6);
    g.curveTo(44, 10, 40, 34);
    g.lineTo(8, 34);
    g.endFill();
    return render(s, 48, 40);
}

std::shared_ptr<rt::BitmapData> sharePicture()
{
    rt::Sprite s;
    rt::Graphics& g = s.graphics;
    g.beginGradientFill(rt::GradientType::Linear, {0xFFF4DE, 0xF7D9A8}, {1, 1}, {0, 255},
                        rt::Graphics::gradientBox(600, 315, M_PI / 2));
    g.drawRect(0, 0, 600, 315);
    g.endFill();
    outline(g, 6);
    g.beginFill(0xFFFFFF);
    g.drawEllipse(150, 140, 300, 120);
    g.endFill();
    Look look;
    look.pattern = 0;
    drawRiceBlock(g, 300, 190, 150, 50);
    // The seed matters only to the dots of pattern 2, so with the plain pattern the 7 has no
    // effect.
    drawTopping(g, look, 300, 160, 180, 52, 7);
    return render(s, 600, 315);
}

// n indexes both colour tables without a check and must be 0 to 4, which the loop in `registerAll`
// keeps to.
std::shared_ptr<rt::BitmapData> haikeiIcon(int n)
{
    static const uint32_t tops[] = {0xF7D9A8, 0x7CC4E0, 0xFFFFFF, 0x9FD3F2, 0xC6A4DE};
    static const uint32_t bottoms[] = {0xE8A65A, 0xF3DFA2, 0xE6E6E6, 0xFFFFFF, 0x8E6BB8};
    rt::Sprite s;
    rt::Graphics& g = s.graphics;
    g.beginGradientFill(rt::GradientType::Linear, {tops[n], bottoms[n]}, {1, 1}, {0, 255},
                        rt::Graphics::gradientBox(80, 80, M_PI / 2));
    outline(g);
    g.drawRoundRect(2, 2, 76, 76, 16, 16);
    g.endFill();
    return render(s, 80, 80);
}

} // namespace

std::shared_ptr<rt::BitmapData> drawPlate(int32_t plateNo)
{
    // No number is refused: each one other than 1 gets the blue plate.
    return plateNo == 1 ? plateFor(0xF2C14E, 0xFFF1C2) : plateFor(0x6BA6D6, 0xFFFFFF);
}

std::shared_ptr<rt::BitmapData> drawShari() { return shariPicture(); }

namespace {
// Gathers a row's data by asking the table about each attribute in turn. A number without an entry
// is not refused: its id stays empty and the `draw` functions below still return a picture, so a
// caller that needs a real row must check first, as `registerAll` does.
Row rowOf(const Pro& pro, int32_t no)
{
    Row r;
    r.no = no;
    if (const SushinetaPrm* p = pro.getSushinetaPrm(no))
        r.id = p->id();
    for (int32_t z = 0; z < Pro::SUSHI_ZOKUSEI_NUM; ++z)
        if (pro.isZokusei(z, no))
            r.zokusei.push_back(z);
    return r;
}
} // namespace

std::shared_ptr<rt::BitmapData> drawSushi(const Pro& pro, int32_t no) { return sushiPicture(rowOf(pro, no)); }
std::shared_ptr<rt::BitmapData> drawNeta(const Pro& pro, int32_t no) { return netaPicture(rowOf(pro, no)); }
std::shared_ptr<rt::BitmapData> drawShiire(const Pro& pro, int32_t no) { return shiirePicture(rowOf(pro, no)); }

namespace {
// The map is built on first use and lives until the program ends. It is shared by all libraries,
// so registering for a second one replaces the entries of the same name.
std::map<std::string, std::function<std::shared_ptr<rt::BitmapData>()>>& drawers()
{
    static std::map<std::string, std::function<std::shared_ptr<rt::BitmapData>()>> m;
    return m;
}
} // namespace

// Draws a registered picture anew on each call. The result is null for an unknown name, and for
// every name until `registerAll` has run.
std::shared_ptr<rt::BitmapData> drawNamed(const std::string& name)
{
    auto it = drawers().find(name);
    return it == drawers().end() ? nullptr : it->second();
}

void registerAll(rt::SymbolLibrary& lib, const Pro& pro)
{
    struct Registrar {
        rt::SymbolLibrary& lib;
        void registerPicture(const std::string& name, std::function<std::shared_ptr<rt::BitmapData>()> fn)
        {
            // The copy must come before the move below; in the reverse order the map could be left
            // with an empty function.
            drawers()[name] = fn;
            lib.registerPicture(name, std::move(fn));
        }
    } reg{lib};
    reg.registerPicture("IMG_SHARI", &shariPicture);
    reg.registerPicture("IMG_EFFECT_KOME", &komePicture);
    reg.registerPicture("IMG_SHARE_DEFAULT", &sharePicture);
    reg.registerPicture("IMG_WASABI", &wasabiPicture);
    for (int32_t i = 0; i < Pro::PLATE_TYPE_NUM; ++i)
        reg.registerPicture("IMG_PLATE_" + pro.getPlateName(i), [i] { return drawPlate(i); });
    for (int32_t i = 0; i < pro.ACHIEVEMENT_NUM(); ++i) {
        // Static, so the functions registered below can still read it after this one has returned,
        // without capturing it.
        static const uint32_t medals[] = {0xF2C48D, 0xC9D3DD, 0xF7D56A};
        reg.registerPicture("IMG_ACHIEVEMENT_" + std::to_string(i),
                            [i] { return iconDisc(medals[i % 3], 1 + i % 6, 0xFFFFFF); });
    }
    for (int32_t i = 0; i < pro.TICKET_TYPE_NUM(); ++i) {
        std::string id = pro.getTicketId(i);
        reg.registerPicture("IMG_TICKET_" + id, [id] { return ticketPicture(id); });
    }
    for (int32_t no = Pro::MERGE_LV_MIN; no <= Pro::MERGE_LV_MAX; ++no) {
        // Gaps in the numbering are skipped; their empty ids would all produce the same three
        // names and overwrite one another.
        if (!pro.getSushinetaPrm(no))
            continue;
        Row row = rowOf(pro, no);
        reg.registerPicture("IMG_SUSHI_" + row.id, [row] { return sushiPicture(row); });
        reg.registerPicture("IMG_SHIIRE_" + row.id, [row] { return shiirePicture(row); });
        reg.registerPicture("IMG_NETA_" + row.id, [row] { return netaPicture(row); });
    }
    // The limit of 5 matches the length of the two colour tables in `haikeiIcon`; the three must
    // change together.
    for (int n = 0; n < 5; ++n)
        reg.registerPicture("IMG_HAIKEI_ICON" + std::to_string(n), [n] { return haikeiIcon(n); });
}

} // namespace PieceArt
