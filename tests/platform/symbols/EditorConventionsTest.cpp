/*
 * Checks what the symbol library does with children that follow the editor's naming conventions: a
 * tap_area becomes the hidden hit area of its clip, and a name ending in _dummy becomes a stored
 * position instead of a child, except for ad_dummy. Symbols come from the JSON text below; the
 * fixture loads it and places clips on a stage, and tests then move the timeline, since both
 * conventions must hold as frames change.
 */
#include "platform/MovieClip.h"
#include "platform/Stage.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <string>

using namespace rt;

namespace {

// A button whose face is small and whose tap_area is large; the tap_area is a symbol instance on
// frames 1..2 and comes back as a new instance on frame 4.
const char* SYMBOLS = R"({
  "symbols": {
    "Area": {"kind": "sprite", "graphics": [{"fill": "#000000"}, {"rect": [0, 0, 100, 100]}]},
    "Btn": {"kind": "clip", "frames": 4, "stopped": true, "children": [
      {"name": "face", "shape": [{"fill": "#ff0000"}, {"rect": [0, 0, 10, 10]}]},
      {"layer": "hit", "keys": [
        {"frame": 1, "name": "tap_area", "symbol": "Area"},
        {"frame": 3, "empty": true},
        {"frame": 4, "name": "tap_area", "symbol": "Area"}
      ]}
    ]},
    "ShapeBtn": {"kind": "sprite", "children": [
      {"name": "tap_area", "shape": [{"fill": "#000000"}, {"circle": [0, 0, 40]}]}
    ]},
    "Spots": {"kind": "clip", "frames": 3, "stopped": true, "children": [
      {"name": "digit1_dummy", "x": 12.7, "y": -3.2},
      {"name": "late_dummy", "x": -5.9, "y": 7.5, "from": 3},
      {"name": "ad_dummy", "shape": [{"fill": "#ffffff"}, {"rect": [0, 0, 300, 250]}], "x": 20, "y": 400},
      {"name": "inner", "symbol": "Inner", "x": 100}
    ]},
    "Inner": {"kind": "sprite", "children": [{"name": "icon_dummy", "x": 4, "y": 5}]}
  }
})";

struct Conventions : ::testing::Test {
    SymbolLibrary lib;
    Stage stage;
    void SetUp() override { lib.loadString(SYMBOLS, "conventions.json"); }
    // With the clip at (200, 200), stage point (280, 280) is (80, 80) inside it: beyond the 10 x
    // 10 face but within the 100 x 100 area. Point (320, 320) misses both.
    MovieClip& place(const std::string& symbol)
    {
        auto& c = stage.addChild(lib.create(symbol));
        c.x = 200;
        c.y = 200;
        return c;
    }
};

} // namespace

TEST_F(Conventions, TapAreaIsTheHiddenHitAreaOfItsClipOnEveryFrameItExists)
{
    MovieClip& btn = place("Btn");
    DisplayObject& tap = child(btn, "tap_area");
    EXPECT_FALSE(tap.visible);
    EXPECT_EQ(btn.hitArea.get(), &tap);
    // Outside the face, inside the tap_area: the button itself takes the finger.
    EXPECT_EQ(stage.objectUnderPoint(280, 280), &btn);
    EXPECT_EQ(stage.objectUnderPoint(320, 320), &stage);

    // Frame 3 is an empty key, so the hit area is cleared. Frame 4 makes a new instance, which has
    // to be hidden and set as hit area again.
    btn.gotoAndStop(3);
    EXPECT_EQ(btn.hitArea.get(), nullptr);
    btn.gotoAndStop(4);
    DisplayObject& again = child(btn, "tap_area");
    EXPECT_EQ(btn.hitArea.get(), &again);
    EXPECT_FALSE(again.visible);

    // A clip filled into a plain sprite keeps its hit area; a shape serves as well.
    Sprite holder;
    lib.populate(holder, "ShapeBtn");
    EXPECT_EQ(holder.hitArea.get(), &child(holder, "tap_area"));
}

TEST_F(Conventions, ATapAreaMadeAButtonTakesThePointerItselfAndStaysOne)
{
    MovieClip& btn = place("Btn");
    DisplayObject& tap = child(btn, "tap_area");
    // As a button the area must be visible to be hit, so alpha 0 is what keeps it unseen. The clip
    // gives up its hit area, or it would take the pointer itself.
    useTapAreaAsButton(tap);
    EXPECT_EQ(btn.hitArea.get(), nullptr);
    EXPECT_TRUE(tap.visible);
    EXPECT_EQ(tap.alpha, 0);
    EXPECT_EQ(stage.objectUnderPoint(280, 280), &tap);

    btn.gotoAndStop(3);
    btn.gotoAndStop(4);
    EXPECT_EQ(btn.hitArea.get(), nullptr) << "the timeline leaves a button's tap_area to the code";
}

TEST_F(Conventions, DummiesAreWholeSpotsAndNeverChildrenButTheAdvertPlaceStays)
{
    MovieClip& spots = place("Spots");
    EXPECT_EQ(spots.getChildByName("digit1_dummy"), nullptr);
    // Fractions are cut towards zero: 12.7 gives 12 and -3.2 gives -3, where rounding down would
    // give -4.
    Point p = dummySpot(spots, "digit1_dummy");
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, -3);
    // A dotted path goes through children, and the spot is in its own parent's coordinates: the
    // 100 of "inner" is not added to the 4.
    EXPECT_EQ(dummySpot(spots, "inner.icon_dummy").x, 4);
    EXPECT_EQ(dummySpot(spots, "inner.icon_dummy").y, 5);
    EXPECT_EQ(child(spots, "ad_dummy").x, 20);

    // A dummy of a later frame is kept when its frame is reached, truncated towards zero.
    EXPECT_THROW(dummySpot(spots, "late_dummy"), LoadError);
    // The late dummy begins on frame 3 and is unknown before that. Its -5.9 and 7.5 become -5 and
    // 7.
    spots.gotoAndStop(3);
    EXPECT_EQ(spots.getChildByName("late_dummy"), nullptr);
    EXPECT_EQ(dummySpot(spots, "late_dummy").x, -5);
    EXPECT_EQ(dummySpot(spots, "late_dummy").y, 7);
    EXPECT_EQ(dummySpot(spots, "digit1_dummy").x, 12) << "read once";
}

TEST_F(Conventions, AMissingSpotOrChildNamesTheSymbolAndTheName)
{
    MovieClip& spots = place("Spots");
    // The name can be missing at the top, inside an existing child, or on the way there. In all
    // three cases the error quotes the symbol the search started from and the full path.
    for (const char* path : {"digit9_dummy", "inner.nothing_dummy", "nowhere.icon_dummy"}) {
        try {
            dummySpot(spots, path);
            FAIL() << path;
        } catch (const LoadError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("'Spots'"), std::string::npos) << m;
            EXPECT_NE(m.find(std::string("'") + path + "'"), std::string::npos) << m;
        }
    }
    EXPECT_THROW(child(spots, "close_btn"), LoadError);
    EXPECT_EQ(spots.getChildByName("close_btn"), nullptr) << "nothing is made in its place";
}
