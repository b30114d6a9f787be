/*
 * Checks when frame scripts run and in what order, both the actions in the symbol data and the
 * functions added with addFrameScript. Scripts mostly report through operations: a "call" action
 * looks for an object offering that name, and the holder or the clip answers by adding to rec,
 * whose order is then compared. Faults met while running, such as unknown labels or operations,
 * land in the fixture's log instead of ending the test. A go-to from outside acts at once, so most
 * tests need no stage pass.
 */
#include "ClipFixture.h"

using namespace rt;
using cliptest::ClipFixture;

namespace {
// Starts stopped on frame 1, which has no actions, so placing it runs nothing. Frames 8 and 9 send
// the clip to each other for the loop test, and the child onSix exists on frame 6 only.
const char* SCRIPTED = R"({"symbols": {
  "Scripted": {
    "kind": "clip", "frames": 10, "stopped": true,
    "labels": {"FRAME_START": 2, "FRAME_END": 6},
    "actions": {
      "3": [{"call": "rec_3"}, {"call": "jump"}, {"call": "rec_after_jump"}],
      "4": ["stop", {"call": "rec_4"}],
      "6": [{"call": "rec_6"}],
      "8": [{"gotoAndStop": 9}],
      "9": [{"gotoAndStop": 8}]
    },
    "children": [
      {"name": "onSix", "from": 6, "to": 6}
    ]
  }
}})";
} // namespace

using FrameScripts = ClipFixture;

TEST_F(FrameScripts, GotoFromOutsideRunsTheTargetFrameScriptAtOnce)
{
    load(SCRIPTED);
    offer("rec_6");
    MovieClip& clip = place("Scripted");
    // The label stands for frame 6. Its script and its child are both there when the call returns,
    // without a pass.
    clip.gotoAndStop("FRAME_END");
    EXPECT_EQ(rec, std::vector<std::string>{"rec_6"});
    EXPECT_NE(clip.getChildByName("onSix"), nullptr);
    // Going to the frame already shown enters nothing again.
    clip.gotoAndStop(6);
    EXPECT_EQ(rec.size(), 1u);
}

TEST_F(FrameScripts, GotoInAFrameScriptRunsTheTargetAndSkipsTheRestOfTheFrame)
{
    load(SCRIPTED);
    offer("rec_3");
    offer("rec_6");
    offer("rec_after_jump");
    MovieClip& clip = place("Scripted");
    bool childThereOnReturn = false;
    // The go-to inside the operation places frame 6's children before it returns, but frame 6's
    // script waits until the running action is done. Hence "jump returned" comes before "rec_6",
    // and the rest of frame 3, both rec_after_jump and code_3, is dropped.
    holder->registerOperation("jump", [&] {
        clip.gotoAndStop(6);
        childThereOnReturn = clip.getChildByName("onSix") != nullptr;
        rec.push_back("jump returned");
    });
    clip.addFrameScript(3, [&] { rec.push_back("code_3"); });
    clip.gotoAndStop(3);
    EXPECT_TRUE(childThereOnReturn);
    EXPECT_EQ(rec, (std::vector<std::string>{"rec_3", "jump returned", "rec_6"}));
    EXPECT_EQ(clip.currentFrame(), 6);
    EXPECT_TRUE(log.errors.empty());
}

// The stop is the first action of frame 4, yet the action after it and the code script still run:
// stop ends the playing, not the frame.
TEST_F(FrameScripts, StopInAFrameScriptLetsTheFrameFinish)
{
    load(SCRIPTED);
    offer("rec_4");
    MovieClip& clip = place("Scripted");
    clip.addFrameScript(4, [&] { rec.push_back("code_4"); });
    clip.gotoAndPlay(4);
    EXPECT_EQ(rec, (std::vector<std::string>{"rec_4", "code_4"}));
    EXPECT_FALSE(clip.isPlaying());
}

TEST_F(FrameScripts, DataActionsRunBeforeTheCodeScriptWhichANewOneReplaces)
{
    load(SCRIPTED);
    offer("rec_6");
    MovieClip& clip = place("Scripted");
    // A frame holds one code script at a time, so the second call replaces the first instead of
    // adding to it. The data action is separate and stays.
    clip.addFrameScript(6, [&] { rec.push_back("first"); });
    clip.addFrameScript(6, [&] { rec.push_back("second"); });
    clip.gotoAndStop(6);
    EXPECT_EQ(rec, (std::vector<std::string>{"rec_6", "second"}));
}

TEST_F(FrameScripts, UnknownLabelIsReportedWithSymbolAndLabelAndChangesNothing)
{
    load(SCRIPTED);
    MovieClip& clip = place("Scripted");
    clip.gotoAndStop(2);
    // Asks to play, so both the frame and the stopped state would change if the label were known.
    // Neither may move when it isn't.
    clip.gotoAndPlay("FRAME_NOWHERE");
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_FALSE(clip.isPlaying());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Scripted"), std::string::npos);
    EXPECT_NE(log.errors[0].find("FRAME_NOWHERE"), std::string::npos);
}

TEST_F(FrameScripts, GotoLoopBetweenFrameScriptsIsCutAndReported)
{
    load(SCRIPTED);
    MovieClip& clip = place("Scripted");
    // Frame 8 sends the clip to 9 and 9 sends it back, without end. The chain has to be cut for
    // this call to return, with one report for the whole chain rather than one per jump.
    clip.gotoAndStop(8);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Scripted"), std::string::npos);
    // The clip still answers afterwards.
    clip.gotoAndStop(2);
    EXPECT_EQ(clip.currentFrame(), 2);
}

// Placing the clip doesn't run frame 1's script, so one added afterwards is still in time. The
// first pass then runs it, advances and runs frame 2's script, which gives 1 and 2 from a single
// pass.
TEST_F(FrameScripts, FrameOneScriptOfANewClipRunsOnItsFirstPassBeforeItAdvances)
{
    load(R"({"symbols": {"Plain": {"kind": "clip", "frames": 5}}})");
    MovieClip& clip = place("Plain");
    std::vector<int> seenAt;
    clip.addFrameScript(1, [&] { seenAt.push_back(clip.currentFrame()); });
    clip.addFrameScript(2, [&] { seenAt.push_back(clip.currentFrame()); });
    passes(1);
    EXPECT_EQ(seenAt, (std::vector<int>{1, 2}));
    EXPECT_EQ(clip.currentFrame(), 2);
}

TEST_F(FrameScripts, NewClipStartedBeforeItsFirstPassRunsFrameOneFirst)
{
    load(R"({"symbols": {"Plain": {"kind": "clip", "frames": 5, "actions": {"1": ["stop", {"call": "rec_1"}]}}}})");
    offer("rec_1");
    MovieClip& clip = place("Plain");
    clip.addFrameScript(3, [&] { rec.push_back("code_3"); });
    // Frame 1's script is still owed, so it runs before the jump. In the other order its stop
    // would halt the clip on frame 3.
    clip.gotoAndPlay(3);
    EXPECT_EQ(rec, (std::vector<std::string>{"rec_1", "code_3"}));
    EXPECT_TRUE(clip.isPlaying()); // frame 1's stop came before the go-to
    // The pass must not run frame 1 again: rec keeps its two entries and the clip just moves from
    // 3 to 4.
    passes(1);
    EXPECT_EQ(rec.size(), 2u);
    EXPECT_EQ(clip.currentFrame(), 4);
}

namespace {
// Frame 4 names the child as target, so the search for its operation starts at _in rather than at
// the clip.
const char* CALLS = R"({"symbols": {
  "Caller": {
    "kind": "clip", "frames": 4, "stopped": true,
    "actions": {
      "2": [{"call": "call_merge_complete"}],
      "3": [{"call": "nobody_offers_this"}, {"call": "rec_after"}],
      "4": [{"call": "call_merge_complete", "target": "_in"}]
    },
    "children": [{"name": "_in", "symbol": "Inner"}]
  },
  "Inner": {"kind": "sprite"}
}})";
} // namespace

TEST_F(FrameScripts, CallReachesTheNearestEnclosingObjectOfferingTheOperation)
{
    load(CALLS);
    holder->registerOperation("call_merge_complete", [&] { rec.push_back("holder"); });
    MovieClip& clip = place("Caller");
    clip.gotoAndStop(2);
    EXPECT_EQ(rec, std::vector<std::string>{"holder"});
    clip.registerOperation("call_merge_complete", [&] { rec.push_back("clip"); });
    // Leaving frame 2 first is needed, because a go-to to the frame already shown runs no script.
    // On the second visit the clip's own operation is found before the holder's.
    clip.gotoAndStop(1);
    clip.gotoAndStop(2);
    EXPECT_EQ(rec, (std::vector<std::string>{"holder", "clip"}));
    // From a child the lookup starts at the child and walks up.
    clip.getChildByName("_in")->registerOperation("call_merge_complete", [&] { rec.push_back("inner"); });
    clip.gotoAndStop(4);
    EXPECT_EQ(rec.back(), "inner");
}

TEST_F(FrameScripts, OperationNobodyOffersIsReportedAndTheFrameGoesOn)
{
    load(CALLS);
    offer("rec_after");
    MovieClip& clip = place("Caller");
    clip.gotoAndStop(3);
    // A missing operation costs only its own action; the next one of the same frame still runs.
    EXPECT_EQ(rec, std::vector<std::string>{"rec_after"});
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("nobody_offers_this"), std::string::npos);
    EXPECT_NE(log.errors[0].find("Caller"), std::string::npos);
}

TEST_F(FrameScripts, ScriptThatFreesItsOwnClipEndsQuietly)
{
    load(CALLS);
    offer("rec_after");
    MovieClip& clip = place("Caller");
    WeakRef<MovieClip> alive(&clip);
    // The pointer returned by removeChild is dropped, which destroys the clip while its own frame
    // script is running. The clip reference is dead from then on, so only the weak reference is
    // checked. rec_after is on offer, so an empty rec shows that the rest of the frame was given
    // up.
    holder->registerOperation("nobody_offers_this", [&] { holder->removeChild(clip); });
    clip.gotoAndStop(3);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(rec.empty());
}

// A bare word such as "hide" acts on the clip itself, while the object form acts on the child it
// names. No pass runs, so only the play state of the child is checked, not its frame.
TEST_F(FrameScripts, HideShowAndPlayActOnTheClipOrANamedChild)
{
    load(R"({"symbols": {
      "Outer": {"kind": "clip", "frames": 3, "stopped": true,
        "actions": {"2": ["hide", {"hide": "_in"}, {"play": "_in"}], "3": ["show", {"show": "_in"}, {"stop": "_in"}]},
        "children": [{"name": "_in", "symbol": "Spin"}]},
      "Spin": {"kind": "clip", "frames": 4, "stopped": true}
    }})");
    MovieClip& clip = place("Outer");
    auto& in = *as<MovieClip>(clip.getChildByName("_in"));
    clip.gotoAndStop(2);
    EXPECT_FALSE(clip.visible);
    EXPECT_FALSE(in.visible);
    EXPECT_TRUE(in.isPlaying());
    clip.gotoAndStop(3);
    EXPECT_TRUE(clip.visible);
    EXPECT_TRUE(in.visible);
    EXPECT_FALSE(in.isPlaying());
}

TEST_F(FrameScripts, LabelsAndSteppingOneFrame)
{
    load(SCRIPTED);
    MovieClip& clip = place("Scripted");
    // Frame 1 lies before the first label, so there is no current label yet.
    EXPECT_EQ(clip.currentLabel(), "");
    clip.gotoAndStop("FRAME_START");
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_EQ(clip.currentFrameLabel(), "FRAME_START");
    clip.nextFrame();
    clip.nextFrame();
    clip.nextFrame();
    // Three steps lead from 2 to 5. currentLabel keeps the last label passed, while
    // currentFrameLabel is empty unless the label sits on that very frame.
    EXPECT_EQ(clip.currentFrame(), 5);
    EXPECT_EQ(clip.currentLabel(), "FRAME_START");
    EXPECT_EQ(clip.currentFrameLabel(), "");
    // Stepping or jumping past either end holds at the nearest frame: 10 stays 10, 1 stays 1 and
    // 99 becomes 10.
    clip.gotoAndStop(10);
    clip.nextFrame();
    EXPECT_EQ(clip.currentFrame(), 10);
    clip.gotoAndStop(1);
    clip.prevFrame();
    EXPECT_EQ(clip.currentFrame(), 1);
    clip.gotoAndStop(99);
    EXPECT_EQ(clip.currentFrame(), 10);
}
