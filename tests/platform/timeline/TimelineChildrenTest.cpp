/*
 * Checks how a clip's children follow its timeline: which exist on a frame, when an instance is
 * kept or replaced, and what values its keys give it. Most tests jump with gotoAndStop, which
 * updates the children at once, and then look them up by name; one lets passes carry a tween
 * along. Values set by code live on the same child objects that the timeline drives, so several
 * tests mix both and check which one wins.
 */
#include "ClipFixture.h"

#include "platform/Shape.h"

using namespace rt;
using cliptest::ClipFixture;

using TimelineChildren = ClipFixture;

namespace {
// The box layer holds one instance on frames 1 to 6 and another on 7 and 8, because the key at 7
// brings a different shape; the empty key leaves the layer bare from 9 on. The key at 3 changes
// nothing and the one at 5 sets y only.
const char* SPANS = R"({"symbols": {
  "Spans": {"kind": "clip", "frames": 10, "stopped": true, "children": [
    {"name": "early", "to": 4},
    {"layer": "box", "keys": [
      {"frame": 1, "name": "box", "shape": [{"fill": "#ff0000"}, {"rect": [0, 0, 10, 10]}], "x": 10, "y": 0},
      {"frame": 3},
      {"frame": 5, "y": 20},
      {"frame": 7, "name": "box", "shape": [{"fill": "#00ff00"}, {"rect": [0, 0, 10, 10]}], "x": 10, "y": 20},
      {"frame": 9, "empty": true}
    ]},
    {"name": "late", "from": 5, "to": 8}
  ]}
}})";
} // namespace

TEST_F(TimelineChildren, GotoCreatesTheChildrenOfTheTargetFrameAndDropsTheOthers)
{
    load(SPANS);
    MovieClip& clip = place("Spans");
    ASSERT_NE(clip.getChildByName("early"), nullptr);
    // A weak reference, so the test can tell whether the child was really freed and not just
    // unlinked. It is checked after the Graveyard has been flushed.
    WeakRef<DisplayObject> early(clip.getChildByName("early"));
    clip.gotoAndStop(5);
    EXPECT_EQ(clip.getChildByName("early"), nullptr);
    EXPECT_NE(clip.getChildByName("late"), nullptr);
    Graveyard::instance().flush();
    EXPECT_FALSE(early);
    clip.gotoAndStop(9);
    EXPECT_EQ(clip.getChildByName("box"), nullptr);
    EXPECT_EQ(clip.getChildByName("late"), nullptr);
    // Going backwards into a span creates its child anew, just as going forwards does.
    clip.gotoAndStop(2);
    EXPECT_NE(clip.getChildByName("early"), nullptr);
}

TEST_F(TimelineChildren, ContinuingInstanceKeepsItsIdentityAndScriptSetValuesUntilAKeyChangesThem)
{
    load(SPANS);
    MovieClip& clip = place("Spans");
    DisplayObject* box = clip.getChildByName("box");
    ASSERT_NE(box, nullptr);
    // Set by code, so no key knows these values. They last until a key changes that same property
    // or the instance is replaced.
    box->x = 99;
    box->alpha = 0.5;
    clip.gotoAndStop(3);
    EXPECT_EQ(clip.getChildByName("box"), box);
    EXPECT_EQ(box->x, 99);
    clip.gotoAndStop(5); // the key moves y only
    EXPECT_EQ(clip.getChildByName("box"), box);
    EXPECT_EQ(box->x, 99);
    EXPECT_EQ(box->y, 20);
    EXPECT_EQ(box->alpha, 0.5);
    clip.gotoAndStop(7); // other content: a new instance
    DisplayObject* second = clip.getChildByName("box");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, box);
    // The new instance starts from its own key, x 10, and from the default alpha 1; nothing set on
    // the old one carries over.
    EXPECT_EQ(second->x, 10);
    EXPECT_EQ(second->alpha, 1);
}

TEST_F(TimelineChildren, NewChildrenTakeTheirLayerDepthUnderChildrenAddedByCode)
{
    load(R"({"symbols": {"Depth": {"kind": "clip", "frames": 3, "stopped": true, "children": [
      {"name": "a"}, {"name": "b", "from": 3}, {"name": "c"}]}}})");
    MovieClip& clip = place("Depth");
    clip.addChild(std::make_unique<Sprite>()).name = "code";
    // Lists the children in the clip's own order, which is their depth.
    auto order = [&] {
        std::string s;
        for (auto& c : clip.children())
            s += c->name + " ";
        return s;
    };
    EXPECT_EQ(order(), "a c code ");
    // b is created last but its layer lies between a and c, so it is inserted there instead of
    // appended. The child added by code stays last, on top.
    clip.gotoAndStop(3);
    EXPECT_EQ(order(), "a b c code ");
}

struct TweenCase {
    // Shifts how early the movement happens: 0 is even, a positive value runs ahead of it and a
    // negative one lags behind.
    int ease;
    int frame;
    double x;
};

class ClassicTween : public ClipFixture, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(ClassicTween, PropertiesMoveBetweenKeyframesAlongTheEase)
{
    const TweenCase& c = GetParam();
    load(R"({"symbols": {"Tw": {"kind": "clip", "frames": 11, "stopped": true, "children": [
      {"layer": "l", "keys": [
        {"frame": 1, "name": "t", "x": 0, "tween": )" + std::to_string(c.ease) + R"(},
        {"frame": 11, "x": 100}]}]}}})");
    MovieClip& clip = place("Tw");
    clip.gotoAndStop(c.frame);
    EXPECT_DOUBLE_EQ(clip.getChildByName("t")->x, c.x);
}

// Frame 6 is half way from 1 to 11, so t is 0.5. The expected values fit t + ease / 100 * t * (1 -
// t): ease 100 gives 0.5 + 0.25, so x is 75, ease -100 gives 25 and ease 50 gives 62.5. At both
// ends the extra term is 0, so the ease makes no difference there.
INSTANTIATE_TEST_SUITE_P(Eases, ClassicTween,
                         ::testing::Values(TweenCase{0, 1, 0}, TweenCase{0, 6, 50}, TweenCase{0, 11, 100},
                                           TweenCase{100, 6, 75}, TweenCase{-100, 6, 25}, TweenCase{50, 6, 62.5},
                                           TweenCase{-100, 11, 100}));

TEST_F(TimelineChildren, TweenMovesEveryKeyedPropertyAndColour)
{
    load(R"({"symbols": {"Tw": {"kind": "clip", "frames": 11, "children": [
      {"layer": "l", "keys": [
        {"frame": 1, "name": "t", "alpha": 0, "scale": 0.5, "rotation": 0, "y": 10, "tween": true},
        {"frame": 11, "alpha": 1, "scale": 1.5, "rotation": 90, "y": 30, "tint": {"color": "#ff0000", "amount": 1}}]}]}}})");
    MovieClip& clip = place("Tw");
    passes(5); // frame 6, half way
    DisplayObject& t = *clip.getChildByName("t");
    EXPECT_DOUBLE_EQ(t.alpha, 0.5);
    EXPECT_DOUBLE_EQ(t.scaleX, 1);
    EXPECT_DOUBLE_EQ(t.scaleY, 1);
    EXPECT_DOUBLE_EQ(t.rotation, 45);
    EXPECT_DOUBLE_EQ(t.y, 20);
    // The first key has no tint, which means multiplier 1 and offset 0. A full red tint means
    // multiplier 0 and red offset 255, so half way gives 0.5 and 127.5. Green has offset 0 at both
    // ends.
    EXPECT_DOUBLE_EQ(t.colorTransform.redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(t.colorTransform.redOffset, 127.5);
    EXPECT_DOUBLE_EQ(t.colorTransform.greenOffset, 0);
    passes(5);
    EXPECT_DOUBLE_EQ(t.colorTransform.redOffset, 255);
    EXPECT_DOUBLE_EQ(t.alpha, 1);
}

TEST_F(TimelineChildren, ChildTakenAwayByCodeStaysAwayUntilItsSpanStartsAgain)
{
    load(SPANS);
    MovieClip& clip = place("Spans");
    // Keeping the removed child alive also keeps its address in use, so the pointer comparison at
    // the end can't be fooled by a new child landing in the same place.
    auto taken = clip.removeChild(*clip.getChildByName("early"));
    clip.gotoAndStop(3);
    EXPECT_EQ(clip.getChildByName("early"), nullptr);
    // Frame 3 is still within the span of 1 to 4, so the child stays away there. Frame 6 leaves
    // the span, and only entering it again on frame 2 brings a fresh child.
    clip.gotoAndStop(6);
    clip.gotoAndStop(2);
    EXPECT_NE(clip.getChildByName("early"), nullptr);
    EXPECT_NE(clip.getChildByName("early"), taken.get());
}

TEST_F(TimelineChildren, MaskAndInstanceSettingsApplyToTheNewChild)
{
    load(R"({"symbols": {"M": {"kind": "clip", "frames": 1, "children": [
      {"name": "mask_mc", "shape": [{"fill": "#000000"}, {"rect": [0, 0, 5, 5]}]},
      {"name": "_in", "mask": "mask_mc", "mouseEnabled": false, "blendMode": "add"}]}}})");
    MovieClip& clip = place("M");
    DisplayObject* in = clip.getChildByName("_in");
    // The mask is given by name and resolves to the sibling itself, which remains an ordinary
    // child that can still be looked up.
    EXPECT_EQ(in->mask(), clip.getChildByName("mask_mc"));
    EXPECT_FALSE(in->mouseEnabled);
    EXPECT_EQ(in->blendMode, BlendMode::Add);
    EXPECT_NE(dynamic_cast<Shape*>(clip.getChildByName("mask_mc")), nullptr);
}
