/*
 * Checks which frame a clip shows after a given number of stage passes, and whether it is then
 * playing and visible. Symbols are loaded from JSON, placed under the fixture's holder and moved
 * on with passes(); a go-to enters its frame at once, and each later pass moves a playing clip one
 * frame on. Some tests read the frame through the stage's presenter, which sees what a pass ends
 * up drawing, and others from frame scripts that run inside the pass. The last test follows the
 * timelinesDue() counts that let a pass skip idle subtrees.
 */
#include "ClipFixture.h"

#include <algorithm>

using namespace rt;
using cliptest::ClipFixture;

namespace {
// Builds a 12-frame resting clip; the end mode is pasted between the quotes left open by the two
// raw strings.
std::string restClip(const char* end)
{
    return std::string(R"({"symbols": {"Effect": {"kind": "clip", "frames": 12, "rest": true, "end": ")") + end +
           R"(", "children": [{"name": "body"}]}}})";
}
} // namespace

using FrameCount = ClipFixture;

TEST_F(FrameCount, RestingClipIsStoppedAndHiddenOnFrameOneUntilItsOwnerStartsIt)
{
    load(restClip("loop"));
    MovieClip& clip = place("Effect");
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_FALSE(clip.visible);
    // A resting clip must not drift: three passes leave it on frame 1 until gotoAndPlay both shows
    // and starts it.
    passes(3);
    EXPECT_EQ(clip.currentFrame(), 1);
    clip.gotoAndPlay(2);
    EXPECT_TRUE(clip.visible);
    EXPECT_TRUE(clip.isPlaying());
}

struct EndCase {
    const char* end;
    // Since the go-to already shows frame 2, n passes lead to frame 2 + n as long as the end isn't
    // crossed.
    int passes; // after the owner's gotoAndPlay(2)
    int frame;
    bool playing;
    bool visible;
};

class EndOfTimeline : public ClipFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfTimeline, PlayingClipGoesOnAsItsEndSays)
{
    const EndCase& c = GetParam();
    load(restClip(c.end));
    MovieClip& clip = place("Effect");
    clip.gotoAndPlay(2);
    passes(c.passes);
    EXPECT_EQ(clip.currentFrame(), c.frame);
    EXPECT_EQ(clip.isPlaying(), c.playing);
    EXPECT_EQ(clip.visible, c.visible);
}

// Ten passes lead from 2 to 12, the last frame. With "stop" the clip has already stopped on
// arriving there, while with "loop" it still plays and falls back to its hidden rest one pass
// later. A "loop2" round is 11 frames long (2 to 12), so pass 11 shows 2, pass 21 shows 12 and
// pass 22 shows 2 again.
INSTANTIATE_TEST_SUITE_P(Ends, EndOfTimeline,
                         ::testing::Values(EndCase{"loop", 10, 12, true, true},  // last frame shown
                                           EndCase{"loop", 11, 1, false, false}, // back to rest
                                           EndCase{"loop", 15, 1, false, false},
                                           EndCase{"stop", 10, 12, false, true},
                                           EndCase{"stop", 14, 12, false, true},
                                           EndCase{"loop2", 11, 2, true, true},
                                           EndCase{"loop2", 21, 12, true, true},
                                           EndCase{"loop2", 22, 2, true, true}));

TEST_F(FrameCount, ClipToldToStopOnFrameElevenShowsFrameEleven)
{
    load(R"({"symbols": {"Panel": {"kind": "clip", "frames": 20, "rest": true, "actions": {"11": ["stop"]}}}})");
    MovieClip& clip = place("Panel");
    std::vector<int> drawn;
    // Records once per pass, after the timelines have moved. Passes 1 to 9 draw 3 to 11, and the
    // remaining three repeat 11 because the stop takes effect on the frame that holds it.
    stage.presenter = [&](Stage&) { drawn.push_back(clip.currentFrame()); };
    clip.gotoAndPlay(2);
    passes(12);
    EXPECT_EQ(drawn, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11, 11}));
}

TEST_F(FrameCount, ScriptOnTheThirteenthStepRunsOnTheThirteenthPass)
{
    // A clip placed before the first pass shows frame 1, then one frame a pass: frame 14 is
    // the 13th step.
    load(R"({"symbols": {"Timer": {"kind": "clip", "frames": 30, "actions": {"14": [{"call": "rec_due"}]}}}})");
    // Holds the stage's pass number for each run. Twenty passes only reach frame 21 of 30, so a
    // second entry would mean the script ran twice for one visit.
    std::vector<uint64_t> ranAt;
    holder->registerOperation("rec_due", [&] { ranAt.push_back(stage.frameCount()); });
    place("Timer");
    passes(20);
    EXPECT_EQ(ranAt, std::vector<uint64_t>{13});
}

// If scripts ran as soon as their own clip had moved, a, which was placed first, would still see b
// on frame 1.
TEST_F(FrameCount, FrameScriptsOfAPassRunAfterEveryClipHasAdvanced)
{
    load(R"({"symbols": {"Twin": {"kind": "clip", "frames": 5}}})");
    MovieClip& a = place("Twin");
    MovieClip& b = place("Twin");
    std::vector<std::string> seen;
    a.addFrameScript(2, [&] { seen.push_back("a sees b at " + std::to_string(b.currentFrame())); });
    b.addFrameScript(2, [&] { seen.push_back("b sees a at " + std::to_string(a.currentFrame())); });
    passes(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a sees b at 2", "b sees a at 2"}));
}

TEST_F(FrameCount, NestedClipRunsItsOwnTimeline)
{
    load(R"({"symbols": {
      "Outer": {"kind": "clip", "frames": 20, "rest": true,
        "actions": {"2": [{"gotoAndPlay": 2, "target": "_in"}]},
        "children": [{"name": "_in", "symbol": "Bubble"}]},
      "Bubble": {"kind": "clip", "frames": 12, "rest": true, "end": "loop2"}
    }})");
    MovieClip& outer = place("Outer");
    auto& in = *as<MovieClip>(outer.getChildByName("_in"));
    EXPECT_FALSE(in.visible); // placed by its parent, it still rests hidden
    // Entering frame 2 runs its action at once, which starts the inner clip on its own frame 2.
    // From there both move together, so five passes bring each to 7.
    outer.gotoAndPlay(2);
    EXPECT_EQ(in.currentFrame(), 2);
    EXPECT_TRUE(in.visible);
    passes(5);
    EXPECT_EQ(outer.currentFrame(), 7);
    EXPECT_EQ(in.currentFrame(), 7);
    // Stopping the outer clip doesn't hold its child: six more passes take the inner one through
    // 8, 9, 10, 11 and 12 and back to 2, still as the same instance.
    outer.stop();
    passes(6);
    EXPECT_EQ(outer.currentFrame(), 7);
    EXPECT_EQ(in.currentFrame(), 2); // 8..12, then back to 2
    EXPECT_EQ(outer.getChildByName("_in"), &in);
}

TEST_F(FrameCount, ChildPlacedOnALaterFrameStartsFromItsOwnFrameOne)
{
    load(R"({"symbols": {
      "Outer": {"kind": "clip", "frames": 10, "children": [{"name": "late", "symbol": "Count", "from": 5}]},
      "Count": {"kind": "clip", "frames": 10}
    }})");
    MovieClip& outer = place("Outer");
    // Four passes bring the outer clip to frame 5, where the child is created. It doesn't advance
    // in the pass that creates it, so it shows frame 1 there and frame 4 three passes later.
    passes(4);
    auto* late = as<MovieClip>(outer.getChildByName("late"));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->currentFrame(), 1);
    passes(3);
    EXPECT_EQ(outer.currentFrame(), 8);
    EXPECT_EQ(late->currentFrame(), 4);
}

TEST_F(FrameCount, JumpBackOnTheFrameAfterTheLastShowsTheSameLoopAsLoopingToFrameTwo)
{
    // The editor's way (frame 13 jumps back to 2) and the symbol flag must draw the same frames.
    load(R"({"symbols": {
      "ByScript": {"kind": "clip", "frames": 13, "rest": true, "actions": {"13": [{"gotoAndPlay": 2}]}},
      "ByFlag": {"kind": "clip", "frames": 12, "rest": true, "end": "loop2"}
    }})");
    MovieClip& a = place("ByScript");
    MovieClip& b = place("ByFlag");
    std::vector<int> drawnA, drawnB;
    stage.presenter = [&](Stage&) {
        drawnA.push_back(a.currentFrame());
        drawnB.push_back(b.currentFrame());
    };
    a.gotoAndPlay(2);
    b.gotoAndPlay(2);
    // On pass 11 the scripted clip enters 13 and jumps to 2 before the presenter is called, so 13
    // is never drawn. Thirty passes cover two whole rounds of 11 and part of a third.
    passes(30);
    EXPECT_EQ(drawnA, drawnB);
    EXPECT_EQ(std::count(drawnA.begin(), drawnA.end(), 13), 0);
    EXPECT_EQ(drawnA[10], 2); // 3..12 on passes 1..10, then 2
}

TEST_F(FrameCount, ClipKeepsPlayingWhereverItIsMovedAmongPlainSprites)
{
    // The timeline pass skips subtrees without a clip that has work in it, so every move and
    // every change of play state must keep the counts right.
    load(R"({"symbols": {"Spin": {"kind": "clip", "frames": 50},
                        "Once": {"kind": "clip", "frames": 3, "end": "stop"}}})");
    auto& a = holder->addChild(std::make_unique<Sprite>());
    auto& b = a.addChild(std::make_unique<Sprite>());
    auto& c = holder->addChild(std::make_unique<Sprite>());
    auto& clip = b.addChild(lib.create("Spin"));
    auto& other = c.addChild(lib.create("Spin"));
    EXPECT_EQ(holder->timelinesDue(), 2u);
    passes(2);
    EXPECT_EQ(clip.currentFrame(), 3);

    // Moves the clip out of b and next to the other one, so a's count must drop to 0 while c's
    // rises to 2.
    c.reparent(clip);
    EXPECT_EQ(a.timelinesDue(), 0u);
    EXPECT_EQ(c.timelinesDue(), 2u);
    passes(1);
    EXPECT_EQ(clip.currentFrame(), 4);

    // A subtree taken off and put back under a plain sprite brings its clips along.
    auto off = holder->removeChild(c);
    EXPECT_EQ(holder->timelinesDue(), 0u);
    EXPECT_EQ(off->timelinesDue(), 2u);
    passes(1);
    EXPECT_EQ(clip.currentFrame(), 4);
    b.addChild(std::move(off));
    EXPECT_EQ(stage.timelinesDue(), 2u);
    passes(1);
    EXPECT_EQ(clip.currentFrame(), 5);
    EXPECT_EQ(other.currentFrame(), 5);

    // A stopped clip leaves the pass and comes back when it plays again.
    clip.stop();
    EXPECT_EQ(stage.timelinesDue(), 1u);
    passes(2);
    EXPECT_EQ(clip.currentFrame(), 5);
    clip.play();
    passes(1);
    EXPECT_EQ(clip.currentFrame(), 6);
    // Both clips are now stopped, the other one by a go-to back to frame 1, so the whole stage has
    // nothing due.
    clip.gotoAndStop(20);
    other.gotoAndStop(1);
    EXPECT_EQ(stage.timelinesDue(), 0u);
    other.gotoAndPlay(10);
    passes(1);
    EXPECT_EQ(other.currentFrame(), 11);

    // One that stops at its end by itself leaves too, after its last frame's scripts.
    auto& once = holder->addChild(lib.create("Once"));
    // Two passes take the clip from 1 to 3, where it stops; the two extra ones show that it stays
    // there. The one timeline still due is the other Spin clip.
    passes(4);
    EXPECT_EQ(once.currentFrame(), 3);
    EXPECT_FALSE(once.timelineDue());
    EXPECT_EQ(stage.timelinesDue(), 1u);

    // c was put under b, so this takes both Spin clips away with it. The stopped Once clip adds
    // nothing to the count even before it is removed.
    b.removeChildren();
    holder->removeChild(once);
    EXPECT_EQ(stage.timelinesDue(), 0u);
}
