#include "platform/BitmapData.h"
#include "platform/Renderer.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/UIScrollBar.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

#include "platform/render/PixelProbe.h"

#include <gtest/gtest.h>

#include <string>

using namespace rt;
using namespace rt::test;

namespace {
std::string lines(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? "\n" : "") + std::string("line ") + std::to_string(i + 1);
    return s;
}

std::unique_ptr<TextField> field(int lineCount, double h = 100)
{
    auto tf = std::make_unique<TextField>();
    TextFormat f;
    f.size = 20;
    f.color = 0xCC0000;
    tf->setDefaultTextFormat(f);
    tf->setFieldSize(200, h);
    tf->setText(lines(lineCount));
    return tf;
}

// Red ink in one row.
int inkInRow(const BitmapData& bd, int y)
{
    return countPixels(bd, 0, y, bd.width(), y + 1, [](uint32_t p) { return redOf(p) > 120; }, 60);
}

const char* SYMBOLS = R"({
  "symbols": {
    "Reader": {"kind": "sprite", "children": [
      {"name": "body", "x": 10, "y": 20, "text": {"text": "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl", "size": 20, "width": 180, "height": 90}},
      {"name": "bar", "symbol": "UIScrollBar", "x": 195, "y": 20, "scrollTarget": "body"}
    ]}
  }
})";
} // namespace

TEST(TextScroll, ScrollStaysWithinTheTextThatDoesNotFitAndSaysWhenItMoves)
{
    auto tf = field(12);
    int scrolls = 0;
    LifeGuard life;
    tf->addEventListener(Event::SCROLL, [&](Event&) { ++scrolls; }, life);
    double max = tf->maxScrollY();
    EXPECT_NEAR(max, tf->textHeight() + 2 * TextField::GUTTER - 100, 0.01);
    ASSERT_GT(max, 100);
    struct Case {
        double asked, got;
    };
    const Case cases[] = {{40, 40}, {-5, 0}, {1e9, max}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        tf->setScrollY(c.asked);
        EXPECT_DOUBLE_EQ(tf->scrollY(), c.got) << c.asked;
    }
    EXPECT_EQ(scrolls, 4);
    tf->setScrollY(0);
    EXPECT_EQ(scrolls, 4); // already at the top: no event

    tf->setScrollY(max);
    tf->setText("one line"); // a shorter text pulls the scroll back
    EXPECT_EQ(tf->maxScrollY(), 0);
    EXPECT_EQ(tf->scrollY(), 0);
    tf->setText(lines(12));
    tf->setAutoSize(TextAutoSize::Left); // a field that grows never scrolls
    EXPECT_EQ(tf->maxScrollY(), 0);
}

TEST(TextScroll, AScrolledFieldDrawsItsTextMovedUpInsideItsBox)
{
    auto tf = field(12);
    Renderer r;
    BitmapData top(200, 100, true, 0);
    r.render(*tf, top);
    tf->setScrollY(30);
    BitmapData scrolled(200, 100, true, 0);
    r.render(*tf, scrolled);
    // Row y of the scrolled field shows row y + 30 of the unscrolled one.
    int inked = 0;
    for (int y = 0; y < 70; ++y) {
        EXPECT_NEAR(inkInRow(scrolled, y), inkInRow(top, y + 30), 2) << y;
        inked += inkInRow(scrolled, y);
    }
    EXPECT_GT(inked, 100);
    // Nothing is drawn below the box.
    BitmapData tall(200, 160, true, 0);
    r.render(*tf, tall);
    EXPECT_EQ(countPixels(tall, 0, 102, 200, 160, [](uint32_t p) { return redOf(p) > 120; }, 60), 0);
}

TEST(TextScroll, TheScrollBarFollowsItsFieldAndDraggingThumbTrackOrTextScrolls)
{
    Stage stage;
    auto& tf = stage.addChild(field(12));
    auto& bar = stage.addChild(std::make_unique<UIScrollBar>());
    bar.x = 205;
    bar.setScrollTarget(&tf);
    double max = tf.maxScrollY();
    EXPECT_EQ(bar.trackHeight(), 100);
    EXPECT_GE(bar.thumbHeight(), UIScrollBar::MIN_THUMB);
    EXPECT_LT(bar.thumbHeight(), 100);
    EXPECT_EQ(bar.thumbY(), 0);
    auto press = [&](Stage::PointerAction a, double x, double y) {
        stage.queuePointer(a, x, y);
        stage.runFrame();
    };
    double room = 100 - bar.thumbHeight();

    // The thumb dragged halfway down the track shows the middle of the text.
    press(Stage::PointerAction::Down, 213, bar.thumbHeight() / 2);
    press(Stage::PointerAction::Move, 213, bar.thumbHeight() / 2 + room / 2);
    EXPECT_NEAR(tf.scrollY(), max / 2, 0.5);
    EXPECT_NEAR(bar.thumbY(), room / 2, 0.5);
    press(Stage::PointerAction::Move, 213, 5000); // held at the end
    EXPECT_DOUBLE_EQ(tf.scrollY(), max);
    press(Stage::PointerAction::Up, 213, 5000);
    press(Stage::PointerAction::Move, 213, 0); // released: moves change nothing
    EXPECT_DOUBLE_EQ(tf.scrollY(), max);

    // A press on the track above the thumb pages up by the field's height.
    press(Stage::PointerAction::Down, 213, 2);
    press(Stage::PointerAction::Up, 213, 2);
    EXPECT_NEAR(tf.scrollY(), max - 100, 0.01);

    // The text itself follows the finger: dragging it down shows what lies above.
    double before = tf.scrollY();
    press(Stage::PointerAction::Down, 100, 80);
    press(Stage::PointerAction::Move, 100, 60);
    EXPECT_NEAR(tf.scrollY(), before + 20, 0.01);
    press(Stage::PointerAction::Move, 100, 110);
    EXPECT_NEAR(tf.scrollY(), before - 30, 0.01);
    press(Stage::PointerAction::Up, 100, 110);
}

TEST(TextScroll, TheEditorAttachesABarToItsSiblingFieldWithScrollTarget)
{
    SymbolLibrary lib;
    lib.loadString(SYMBOLS, "reader.json");
    Sprite reader;
    lib.populate(reader, "Reader");
    auto& bar = child<UIScrollBar>(reader, "bar");
    auto& body = child<TextField>(reader, "body");
    EXPECT_EQ(bar.scrollTarget(), &body);
    EXPECT_EQ(bar.trackHeight(), 90);
    EXPECT_GT(bar.thumbHeight(), 0);
    // The scroll bar is the runtime's own: a cleared library still knows it.
    lib.clear();
    lib.loadString(SYMBOLS, "reader.json");
    EXPECT_NO_THROW(lib.create("Reader"));
}
