/*
 * Checks how the symbol library builds display objects from JSON: pictures, texts, clips, shapes,
 * and parts that C++ code supplies. The Pieces fixture registers the code-made picture, layout and
 * class, then loads a shared JSON text; tests create symbols from it and reach into them with
 * child(), which throws a LoadError when a child is missing or of another type. The later tests
 * load small texts of their own and look at graphics commands, how instances share them, and the
 * fonts a symbol needs.
 */
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Graveyard.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace rt;

namespace {
// NL_SOURCE_DIR must be a string literal from the build, as it is joined to the next one at
// compile time. Fixtures are read from the source tree.
const std::string FIXTURES = NL_SOURCE_DIR "/tests/platform/symbols/fixtures";

// The Panel entry contains an unknown field on purpose: one test loads the text as it stands and
// expects an error, while the fixture removes the field first. Names under fromCode are those that
// C++ has to supply.
const char* PIECES = R"({
  "fromCode": {"pictures": ["IMG_SHARI"], "symbols": ["ShariPosition2"]},
  "symbols": {
    "IMG_BADGE": {"kind": "picture", "width": 24, "height": 16, "graphics": [{"fill": "#ff0000"}, {"rect": [0, 0, 24, 16]}]},
    "Badge": {"kind": "sprite", "mouseChildren": false, "children": [
      {"name": "icon", "bitmap": "IMG_BADGE"},
      {"name": "rice", "bitmap": "IMG_SHARI", "x": 4},
      {"name": "label", "text": {"text": "12", "size": 20, "color": "#ffffff", "align": "center", "width": 40, "height": 30, "wrap": true}}
    ]},
    "Table": {"kind": "sprite", "children": [{"name": "_text", "text": {"file": "table_rows.txt"}}]},
    "Board": {"kind": "sprite", "children": [{"name": "layout", "symbol": "ShariPosition2"}, {"name": "panel", "symbol": "Panel"}]},
    "Panel": {"kind": "clip", "frames": 3, "rest": true,
      "actions": {"2": [{"call": "call_panel_opened"}]},
      "children": [{"name": "_in", "children_note_is_not_a_field": 1}]}
  }
})";

// Works on its own copy, so PIECES keeps the field. If the field is no longer found, erase throws
// out_of_range and the fixture fails instead of loading the wrong text.
std::string withoutBadField(std::string s)
{
    auto p = s.find(R"(, "children_note_is_not_a_field": 1)");
    return s.erase(p, std::string(R"(, "children_note_is_not_a_field": 1)").size());
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A game class drawn in the editor: it fills itself from its symbol and offers the operation
// its timeline calls.
class PanelMC : public MovieClip {
public:
    explicit PanelMC(SymbolLibrary& lib)
    {
        // This has to fill the object from the Panel entry directly: going through the class
        // registered for "Panel" would call this constructor again without end.
        lib.populate(*this, "Panel");
        registerOperation("call_panel_opened", [this] { ++opened; });
    }
    int opened = 0;
};

struct Pieces : ::testing::Test {
    SymbolLibrary lib;
    int riceDrawn = 0;
    void SetUp() override
    {
        // The counter shows how often the library runs this function, however many bitmaps use the
        // picture.
        lib.registerPicture("IMG_SHARI", [this] {
            ++riceDrawn;
            return std::make_shared<BitmapData>(8, 8);
        });
        lib.registerSymbol("ShariPosition2", [](MovieClip& c) {
            // Gives pos0 at x 0 and pos1 at x 100, which the layout test looks up by name.
            for (int i = 0; i < 2; ++i) {
                auto& p = c.addChild(std::make_unique<Sprite>());
                p.name = "pos" + std::to_string(i);
                p.x = 100.0 * i;
            }
        });
        lib.registerClass("Panel", [this] { return std::make_unique<PanelMC>(lib); });
        lib.loadString(withoutBadField(PIECES), "pieces.json", FIXTURES);
    }
    // Runs while lib still exists, because the fixture's members are destroyed only after
    // TearDown.
    void TearDown() override { Graveyard::instance().flush(); }
};
} // namespace

TEST_F(Pieces, UnknownFieldInAnEntryIsALoadError)
{
    // The fixture's lib already holds the corrected text, so the faulty one goes into a separate
    // library.
    SymbolLibrary other;
    try {
        other.loadString(PIECES, "pieces.json", FIXTURES);
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("'Panel'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("children_note_is_not_a_field"), std::string::npos) << e.what();
    }
}

TEST_F(Pieces, PicturesAreDrawnOnceAndSharedByTheirBitmaps)
{
    auto badge = lib.create("Badge");
    auto again = lib.create("Badge");
    auto& icon = child<Bitmap>(*badge, "icon");
    ASSERT_NE(icon.bitmapData, nullptr);
    EXPECT_EQ(icon.bitmapData->width(), 24);
    EXPECT_EQ(icon.bitmapData->height(), 16);
    // Compares pointers: two badges show the very same BitmapData, which is also the one the
    // library returns.
    EXPECT_EQ(icon.bitmapData, child<Bitmap>(*again, "icon").bitmapData);
    EXPECT_EQ(icon.bitmapData, lib.picture("IMG_BADGE"));
    EXPECT_EQ(child<Bitmap>(*badge, "rice").bitmapData, lib.picture("IMG_SHARI"));
    // Two badges and a direct call of picture() have used the rice by now, and its function ran
    // once.
    EXPECT_EQ(riceDrawn, 1);
    EXPECT_TRUE(lib.isPicture("IMG_SHARI"));
    EXPECT_FALSE(badge->mouseChildren);
    // A picture symbol is drawn when it is first shown (or read), not when it is built: here in
    // the middle of drawing the badge.
    EXPECT_FALSE(icon.bitmapData->drawn());
    // Taken before the first drawing, to show that filling the picture late does not count as a
    // change of its content.
    uint64_t version = icon.bitmapData->version();
    BitmapData shot(30, 20, false, 0xFF000000);
    shot.draw(*badge);
    EXPECT_TRUE(icon.bitmapData->drawn());
    // Pixel (2, 12) is inside the 24 x 16 icon and left of the rice at x 4, so the icon's red is
    // what shows.
    EXPECT_EQ(shot.getPixel32(2, 12), 0xFFFF0000u);
    EXPECT_EQ(icon.bitmapData->getPixel32(12, 8), 0xFFFF0000u);
    EXPECT_EQ(icon.bitmapData->version(), version) << "the drawing was its content all along";
}

TEST_F(Pieces, TextFieldsTakeTheirFormatAndTheirTextFromAFile)
{
    auto badge = lib.create("Badge");
    auto& label = child<TextField>(*badge, "label");
    EXPECT_EQ(label.text(), "12");
    EXPECT_EQ(label.defaultTextFormat().size, 20);
    EXPECT_EQ(label.defaultTextFormat().color, 0xffffffu);
    EXPECT_EQ(label.defaultTextFormat().align, TextAlign::Center);
    EXPECT_EQ(label.fieldWidth(), 40);
    EXPECT_TRUE(label.wordWrap());
    auto table = lib.create("Table");
    // The file name in the entry is relative to the directory given to loadString. Comparing with
    // the file itself lets its rows change without touching this test.
    EXPECT_EQ(child<TextField>(*table, "_text").text(), readFile(FIXTURES + "/table_rows.txt"));
}

TEST_F(Pieces, RegisteredClassesAndCodeDrawnLayoutsBuildTheirChildren)
{
    auto board = lib.create("Board");
    // The nested Panel must be made through the registered class; a plain MovieClip would make
    // this lookup throw.
    auto& panel = child<PanelMC>(*board, "panel");
    EXPECT_FALSE(panel.visible); // rests on frame 1
    // The action of frame 2 runs inside this call, so the count can be checked straight away
    // without advancing the clip.
    panel.gotoAndPlay(2);
    EXPECT_EQ(panel.opened, 1);
    EXPECT_EQ(child(*board, "layout.pos1").x, 100);
    auto layout = lib.create("ShariPosition2");
    EXPECT_EQ(layout->numChildren(), 2);
}

TEST_F(Pieces, ChildLookupNamesTheSymbolAndTheMissingOrMistypedChild)
{
    auto badge = lib.create("Badge");
    try {
        child(*badge, "tap_area");
        FAIL();
    } catch (const LoadError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("'Badge'"), std::string::npos) << m;
        EXPECT_NE(m.find("'tap_area'"), std::string::npos) << m;
    }
    try {
        // The child exists but is a text field, so the error has to name both the type found and
        // the type asked for.
        child<MovieClip>(*badge, "label");
        FAIL();
    } catch (const LoadError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("'label'"), std::string::npos) << m;
        EXPECT_NE(m.find("rt::TextField"), std::string::npos) << m;
        EXPECT_NE(m.find("rt::MovieClip"), std::string::npos) << m;
    }
    // findChild is the lookup for callers that can do without the child: a wrong type gives null
    // instead of an error.
    EXPECT_EQ(findChild<MovieClip>(*badge, "label"), nullptr);
}

TEST_F(Pieces, SpriteFilledFromAOneFrameSymbolTakesItsChildren)
{
    Sprite s;
    // A sprite can be filled from a symbol without a timeline and takes over its settings too,
    // here mouseChildren. Panel has three frames, which a plain sprite cannot play, so populate
    // refuses it.
    lib.populate(s, "Badge");
    EXPECT_NE(s.getChildByName("icon"), nullptr);
    EXPECT_NE(s.getChildByName("label"), nullptr);
    EXPECT_FALSE(s.mouseChildren);
    Sprite t;
    EXPECT_THROW(lib.populate(t, "Panel"), LoadError);
}

TEST(SymbolGraphics, DrawingCommandsBecomeGraphicsCommandsInOrder)
{
    SymbolLibrary lib;
    lib.loadString(R"({"symbols": {"Art": {"kind": "sprite", "children": [{"name": "s", "shape": [
        {"line": 2, "color": "#102030", "alpha": 0.5},
        {"gradient": "linear", "colors": ["#000000", "#ffffff"], "box": [100, 50, 90]},
        {"roundRect": [0, 0, 100, 50, 20]},
        "endFill",
        {"line": "none"},
        {"fill": "#00ff00"},
        {"path": "M 0 0 L 10 0 Q 10 10 0 10 C 1 2 3 4 5 6 Z"},
        {"circle": [5, 5, 3]}
      ]}]}}})",
                   "art.json");
    auto art = lib.create("Art");
    const auto& cmds = child<Shape>(*art, "s").graphics.commands();
    using Op = Graphics::Op;
    std::vector<Op> ops;
    for (auto& c : cmds)
        ops.push_back(c.op);
    // Eight entries become twelve commands, since the path alone gives five: M, L, Q, C and a
    // closing line for Z. That line is number 10, checked below.
    EXPECT_EQ(ops, (std::vector<Op>{Op::LineStyle, Op::BeginGradientFill, Op::RoundRect, Op::EndFill, Op::LineStyle,
                                    Op::BeginFill, Op::MoveTo, Op::LineTo, Op::CurveTo, Op::CubicTo, Op::LineTo,
                                    Op::Circle}));
    EXPECT_EQ(cmds[0].color, 0x102030u);
    EXPECT_EQ(cmds[0].alpha, 0.5);
    // No ratios are given in the entry, so the two colours are spread over the full range from 0
    // to 255.
    EXPECT_EQ(cmds[1].ratios, (std::vector<double>{0, 255}));
    EXPECT_EQ(cmds[2].v[5], 20); // corner height defaults to the width
    EXPECT_LT(cmds[4].v[0], 0);  // outline off
    EXPECT_EQ(cmds[10].v[0], 0); // Z closes back to the start
    EXPECT_EQ(cmds[10].v[1], 0);
}

TEST(SymbolGraphics, InstancesOfAShapeShareItsCommandsUntilOneIsDrawnOn)
{
    SymbolLibrary lib;
    lib.loadString(R"({"symbols": {"Art": {"kind": "sprite", "children": [{"name": "s", "shape": [
        {"fill": "#00ff00"}, {"rect": [0, 0, 10, 10]}, "endFill"]}]}}})",
                   "art.json");
    auto one = lib.create("Art");
    auto two = lib.create("Art");
    Graphics& a = child<Shape>(*one, "s").graphics;
    Graphics& b = child<Shape>(*two, "s").graphics;
    ASSERT_EQ(a.commands().size(), 3u);
    // Addresses are compared, not contents: both shapes must refer to one list. Their versions
    // still differ, so the two can be told apart.
    EXPECT_EQ(&a.commands(), &b.commands()) << "one list of commands for both";
    EXPECT_NE(a.version(), b.version());

    uint64_t before = a.version();
    // Drawing gives b a list of its own before the circle is added: three shared commands plus one
    // make four, while a keeps its list and version.
    b.drawCircle(5, 5, 2);
    EXPECT_NE(&a.commands(), &b.commands());
    EXPECT_EQ(a.commands().size(), 3u) << "drawing on one leaves the other as it was";
    EXPECT_EQ(a.version(), before);
    EXPECT_EQ(b.commands().size(), 4u);
    // Copying a Graphics shares the list as well, so clear() must let go of it rather than empty
    // it under the copy.
    Graphics copy = a;
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(copy.commands().size(), 3u) << "a cleared copy leaves the others";
    // A newly created instance still has three commands, so neither change above reached the list
    // the library keeps.
    EXPECT_EQ(child<Shape>(*lib.create("Art"), "s").graphics.commands().size(), 3u);
}

// The fonts a scene will lay its texts out in: its own texts' and those of every symbol placed in
// it at any depth (on a clip's keyframes too), each once, in the order they are placed; a symbol
// not placed in it adds nothing, and one placed twice is read once.
TEST(SymbolFonts, FontsUnderASymbolAreThoseOfItsTextsAndOfEverySymbolPlacedInItEachOnce)
{
    SymbolLibrary lib;
    lib.loadString(R"({"symbols": {
        "Scene": {"kind": "sprite", "children": [
            {"text": {"text": "title", "size": 76, "bold": true}},
            {"symbol": "Panel"},
            {"symbol": "Button"},
            {"symbol": "Panel"}]},
        "Panel": {"kind": "sprite", "children": [
            {"text": {"text": "label", "size": 22}},
            {"text": {"text": "again", "size": 76, "bold": true}},
            {"symbol": "Blink"}]},
        "Blink": {"kind": "clip", "frames": 2, "children": [
            {"layer": "l", "keys": [{"frame": 1, "name": "t", "text": {"text": "on", "font": "DejaVu Sans", "size": 12}},
                                    {"frame": 2, "name": "u", "symbol": "Button"}]}]},
        "Button": {"kind": "sprite", "children": [{"text": {"text": "OK", "size": 22, "bold": true}}]},
        "Elsewhere": {"kind": "sprite", "children": [{"text": {"text": "never", "size": 99}}]}
    }})",
                   "fonts.json");
    using F = FontWarmup::Font;
    // Texts that name no font use the default of TextFormat; reading it here keeps the test right
    // if that default changes.
    const std::string jp = TextFormat{}.font;
    // Scene gives 76 bold, then Panel gives 22, its second text being a repeat. Blink inside Panel
    // adds DejaVu Sans 12 on frame 1 and, through Button on frame 2, 22 bold. The later Button and
    // second Panel add nothing. Font, size and bold count together, so 22 and 22 bold are two
    // entries.
    EXPECT_EQ(lib.fontsUnder("Scene"),
              (std::vector<F>{{jp, 76, true}, {jp, 22, false}, {"DejaVu Sans", 12, false}, {jp, 22, true}}));
    EXPECT_EQ(lib.fontsUnder("Button"), (std::vector<F>{{jp, 22, true}}));
    // An unknown symbol gives an empty list, not a LoadError.
    EXPECT_TRUE(lib.fontsUnder("NoSuchSymbol").empty());
}
