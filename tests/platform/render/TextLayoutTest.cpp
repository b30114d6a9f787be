/*
 * Tests text in two stages: the measures a TextField reports, and the pixels a Renderer makes of
 * it. The layout tests set text, format and field size, then read widths, heights and line counts,
 * mostly comparing one field with another so that little hangs on the exact font. The rendering
 * tests draw onto see-through bitmaps, so that any pixel with alpha is ink, and look for it by
 * column or by colour. Those that need a colour emoji font skip themselves when it is not
 * installed.
 */
#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/TextLayout.h"

#include "platform/render/PixelProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace rt;
using namespace rt::test;

namespace {
// Builds a field outside any stage. The caller owns it until it is moved into a parent.
std::unique_ptr<TextField> field(const std::string& text, double size = 24, double w = 300, double h = 100)
{
    auto tf = std::make_unique<TextField>();
    TextFormat f;
    f.size = size;
    tf->setDefaultTextFormat(f);
    tf->setFieldSize(w, h);
    tf->setText(text);
    return tf;
}

// The gap between the thresholds, 80 and 150, leaves blended colours out, so no pixel is both
// reddish and bluish.
bool reddish(uint32_t p) { return redOf(p) > 150 && blueOf(p) < 80 && greenOf(p) < 80; }
bool bluish(uint32_t p) { return blueOf(p) > 150 && redOf(p) < 80 && greenOf(p) < 80; }

// Leftmost and rightmost inked columns.
std::pair<int, int> inkColumns(const BitmapData& bd)
{
    // Starting from the far sides lets the first inked pixel set both. With no ink the result is
    // {width, -1}, a left beyond the right.
    int l = bd.width(), r = -1;
    for (int y = 0; y < bd.height(); ++y)
        for (int x = 0; x < bd.width(); ++x)
            if (alphaOf(bd.getPixel32(x, y)) > 60) {
                // Faint edge pixels, of alpha 60 or less, do not count, so smoothing does not
                // widen the span.
                l = std::min(l, x);
                r = std::max(r, x);
            }
    return {l, r};
}
} // namespace

TEST(TextLayout, SizeGrowsWithTextAndFontSize)
{
    auto one = field("1"), three = field("111"), five = field("11111"), big = field("111", 48);
    EXPECT_GT(one->textWidth(), 5);
    // Three equal digits should be about three times as wide as one; the factor is kept at 2.5 to
    // leave room for side bearings and rounding.
    EXPECT_GT(three->textWidth(), one->textWidth() * 2.5);
    EXPECT_GT(five->textWidth(), three->textWidth() * 1.5);
    EXPECT_NEAR(big->textWidth(), three->textWidth() * 2, 2);
    EXPECT_GT(big->textHeight(), three->textHeight() * 1.8);
    EXPECT_GT(three->textHeight(), 24);
    EXPECT_LT(three->textHeight(), 40);
}

TEST(TextLayout, LinesBreakAtNewlinesAndWrapAtTheFieldWidth)
{
    auto two = field("12\n34");
    EXPECT_EQ(two->numLines(), 2);
    EXPECT_NEAR(two->textHeight(), field("12")->textHeight() * 2, 2);

    std::string words = "sushi rolls along the lane and every plate goes round";
    auto wrapped = field(words, 24, 120);
    wrapped->setWordWrap(true);
    EXPECT_GT(wrapped->numLines(), 3);
    // Wrapped lines have to fit between the gutters, not merely within the field's 120 pixels.
    EXPECT_LE(wrapped->textWidth(), 120 - 2 * TextField::GUTTER);
    auto unwrapped = field(words, 24, 120);
    EXPECT_EQ(unwrapped->numLines(), 1);
    EXPECT_GT(unwrapped->textWidth(), 300);

    // This text has no spaces, so it can wrap only if lines may break between characters.
    auto japanese = field("回転寿司のレーンをお皿が回ります。ご注文はタッチパネルでどうぞ。", 24, 150);
    japanese->setWordWrap(true);
    EXPECT_GT(japanese->numLines(), 3);
    EXPECT_LE(japanese->textWidth(), 150 - 2 * TextField::GUTTER);
}

TEST(TextLayout, LeadingAndLetterSpacingWidenTheBlock)
{
    auto plain = field("AB\nCD");
    auto spaced = field("AB\nCD");
    // The format is changed after the text was set, so the new spacing must reach text already in
    // the field.
    TextFormat f = spaced->defaultTextFormat();
    f.leading = 10;
    f.letterSpacing = 5;
    spaced->setDefaultTextFormat(f);
    // Two lines have one gap between them, so a leading of 10 adds 10 once. Two letters have at
    // least one gap, hence at least 5 more in width.
    EXPECT_NEAR(spaced->textHeight(), plain->textHeight() + 10, 1);
    EXPECT_GE(spaced->textWidth(), plain->textWidth() + 5);
}

TEST(TextLayout, AutoSizeFitsTheTextPlusGutter)
{
    // The field starts just 10 high, too low for its text, so fitting has to make it grow as well
    // as narrow it.
    auto tf = field("12345", 24, 300, 10);
    tf->setAutoSize(TextAutoSize::Left);
    Rectangle b = tf->contentBounds();
    EXPECT_DOUBLE_EQ(b.width, tf->textWidth() + 4);
    EXPECT_DOUBLE_EQ(b.height, tf->textHeight() + 4);
    tf->setAutoSize(TextAutoSize::Right);
    // Fitting to the right keeps the field's right edge, at 300, and moves the left one.
    EXPECT_DOUBLE_EQ(tf->contentBounds().right(), 300);
}

TEST(TextLayout, IsKeptUntilTheTextChanges)
{
    auto tf = field("100");
    // The address stands for the layout's identity: if drawing, or setting the same text again,
    // built a new one, the comparison below would be expected to fail.
    TextLayout* first = tf->layout();
    BitmapData out(300, 100, true, 0);
    Renderer r;
    r.render(*tf, out);
    r.render(*tf, out);
    tf->setText("100");
    EXPECT_EQ(tf->layout(), first);
    double w = tf->textWidth();
    tf->setText("100000");
    // Checked by width, as the old pointer may no longer be valid once the text has changed.
    EXPECT_GT(tf->textWidth(), w);
}

struct AlignCase {
    TextAlign align;
    TextAutoSize autoSize;
    int expectLeft, expectRight; // rough ink span, in pixels
};

TEST(TextRendering, AlignmentPlacesTheLineInTheField)
{
    // The last case aligns left but centres the fitted box, so its ink must land where centred
    // text does.
    const AlignCase cases[] = {
        {TextAlign::Left, TextAutoSize::None, 2, 60},
        {TextAlign::Center, TextAutoSize::None, 60, 140},
        {TextAlign::Right, TextAutoSize::None, 140, 198},
        {TextAlign::Left, TextAutoSize::Center, 60, 140},
    };
    for (const auto& c : cases) {
        // The trace packs both enums into one number, the alignment in the tens and the auto size
        // in the units.
        SCOPED_TRACE(int(c.align) * 10 + int(c.autoSize));
        auto tf = field("8888", 24, 200, 40);
        TextFormat f = tf->defaultTextFormat();
        f.align = c.align;
        tf->setDefaultTextFormat(f);
        tf->setAutoSize(c.autoSize);
        BitmapData out(200, 40, true, 0);
        Renderer r;
        r.render(*tf, out);
        auto [l, rr] = inkColumns(out);
        double mid = (l + rr) / 2.0;
        EXPECT_GE(l, c.expectLeft - 2);
        EXPECT_LE(rr, c.expectRight + 2);
        // The span limits alone would pass a line that is merely narrow and off to one side; the
        // middle has to lie within the range too.
        EXPECT_GT(mid, c.expectLeft);
        EXPECT_LT(mid, c.expectRight);
    }
}

TEST(TextRendering, RichTextRunsTakeTheirOwnColour)
{
    auto tf = field("");
    // Both runs hold the same letters at the same size, 24 being the field's default here, so the
    // colours change at half the text's width.
    tf->setHtmlText("<font color=\"#ff0000\">MMMM</font><font color=\"#0000ff\" size=\"24\">MMMM</font>");
    BitmapData out(300, 100, true, 0);
    Renderer r;
    r.render(*tf, out);
    // The 2 added to the half is for the gutter on the left, where the text starts.
    int half = int(tf->textWidth() / 2) + 2;
    EXPECT_GT(countPixels(out, 0, 0, half, 100, reddish, 200), 50);
    EXPECT_EQ(countPixels(out, 0, 0, half, 100, bluish, 200), 0);
    EXPECT_GT(countPixels(out, half, 0, 300, 100, bluish, 200), 50);
    EXPECT_EQ(countPixels(out, half, 0, 300, 100, reddish, 200), 0);
}

TEST(TextRendering, ColourTransformReachesTheGlyphs)
{
    auto tf = field("MMMM");
    tf->setColor(0xFFFFFF);
    // The white text must come out blue: the transform replaces the field's colour.
    tf->colorTransform.setColor(0x0000FF);
    Stage stage;
    // The stage owns the field from here on, and tf is empty.
    stage.addChild(std::move(tf));
    BitmapData out(300, 100, true, 0);
    Renderer r;
    r.render(stage, out);
    EXPECT_GT(countPixels(out, 0, 0, 300, 100, bluish, 200), 50);
    EXPECT_EQ(countPixels(out, 0, 0, 300, 100, reddish, 100), 0);
}

TEST(TextRendering, JapaneseAndEmojiRenderVisibly)
{
    auto jp = field("お寿司", 32);
    // Three full-width characters at size 32 take about 96 pixels; missing or very narrow glyphs
    // would fall short of 80.
    EXPECT_GT(jp->textWidth(), 32 * 2.5);
    BitmapData out(300, 100, true, 0);
    Renderer r;
    r.render(*jp, out);
    EXPECT_GT(inkPixels(out), 300);

    // The Japanese checks above have already run, so a skip gives up the emoji part alone.
    if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"))
        GTEST_SKIP() << "no colour emoji font installed";
    auto emoji = field("\xF0\x9F\x8D\xA3", 48); // the sushi emoji
    // With black as the text colour, any bright pixel has to come from the glyph's own colours.
    emoji->setColor(0x000000);
    BitmapData pic(300, 100, true, 0);
    r.render(*emoji, pic);
    int coloured = countPixels(pic, 0, 0, 300, 100, [](uint32_t p) { return redOf(p) > 120 || greenOf(p) > 120; }, 200);
    EXPECT_GT(coloured, 100) << "the emoji should paint in its own colours";
}

TEST(TextRendering, FocusedInputFieldShowsACaret)
{
    Stage stage;
    auto& tf = stage.addChild(field("", 24, 200, 40));
    // The field is empty, so any ink can only be the caret.
    tf.type = TextFieldType::Input;
    BitmapData out(200, 40, true, 0);
    Renderer r;
    r.render(stage, out);
    EXPECT_EQ(inkPixels(out), 0);
    stage.setFocus(&tf);
    // This draws onto the same bitmap without clearing it, which works because the check above
    // found it empty.
    r.render(stage, out);
    auto [l, rr] = inkColumns(out);
    // With no text the caret stands at the left gutter, so all ink lies in the first five columns.
    EXPECT_LE(l, 4);
    EXPECT_LE(rr, 4);
    EXPECT_GT(inkPixels(out), 15);
}

TEST(TextRendering, BackgroundAndBorderFillTheFieldsBox)
{
    auto tf = field("", 24, 80, 30);
    tf->background = true;
    tf->backgroundColor = 0x00FF00;
    tf->border = true;
    tf->borderColor = 0xFF0000;
    BitmapData out(100, 50, true, 0);
    Renderer r;
    r.render(*tf, out);
    // The points are the middle of the box, its first and last columns, 0 and 79 for a width of
    // 80, and one outside it, which must stay clear.
    EXPECT_TRUE(near(out.getPixel32(40, 15), 0xFF00FF00)) << hex(out.getPixel32(40, 15));
    EXPECT_TRUE(near(out.getPixel32(0, 15), 0xFFFF0000)) << hex(out.getPixel32(0, 15));
    EXPECT_TRUE(near(out.getPixel32(79, 15), 0xFFFF0000)) << hex(out.getPixel32(79, 15));
    EXPECT_EQ(out.getPixel32(85, 15), 0u);
}

TEST(TextRendering, ATintReachesColourGlyphsToo)
{
    if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"))
        GTEST_SKIP() << "no colour emoji font installed";
    Stage stage;
    auto& tf = stage.addChild(field("\xF0\x9F\x8D\xA3", 48));
    // setColor replaces colour and keeps the shape, so a glyph with colours of its own must turn
    // wholly blue, just as plain text does.
    tf.colorTransform.setColor(0x0000FF);
    BitmapData out(300, 100, true, 0);
    Renderer r;
    r.render(stage, out);
    EXPECT_GT(countPixels(out, 0, 0, 300, 100, bluish, 200), 200);
    // The limit of 40 is stricter than the one in reddish, so a weak remainder of the emoji's own
    // colours is caught as well.
    EXPECT_EQ(countPixels(out, 0, 0, 300, 100, [](uint32_t p) { return redOf(p) > 40 || greenOf(p) > 40; }, 10), 0);
}
