/*
 * Drives a stage frame by frame and checks what one frame does and in which order: phases,
 * handlers, delayed calls, pointer input, picking and tweens. Tests queue or register something
 * first, call runFrame(), and then look at the result, because that call is where the queued work
 * takes effect. Delayed calls follow the virtual clock, which the tests advance themselves, while
 * tweens count frames and need no clock movement.
 */
#include "platform/Clock.h"
#include "platform/MovieClip.h"
#include "platform/Scheduler.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "platform/symbols/Timeline.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace rt;

namespace {
struct VirtualTime : ::testing::Test {
    VirtualClock clock;
    void SetUp() override { setClock(&clock); }
    void TearDown() override
    {
        // The clock is a member of this fixture, so it is uninstalled before it is destroyed. The
        // scheduler outlives each test, and calls left in it could refer to locals that are gone.
        setClock(nullptr);
        Scheduler::instance().clearAll();
    }
};

// The fill covers local (0, 0) to (w, h), so a box placed at x 200 with width 100 spans 200 to 300
// in its parent.
std::unique_ptr<Sprite> box(double x, double y, double w, double h, const std::string& name)
{
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->x = x;
    s->y = y;
    s->graphics.beginFill(0xff0000);
    s->graphics.drawRect(0, 0, w, h);
    return s;
}
} // namespace

using StageFrame = VirtualTime;

TEST_F(StageFrame, PhasesRunInTheDocumentedOrder)
{
    Stage stage;
    std::vector<std::string> seen;
    stage.onPhase = [&](const char* p) { seen.emplace_back(p); };
    stage.presenter = [&](Stage&) { seen.emplace_back("presented"); };
    stage.runFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "timers", "timelines", "handlers", "tweens", "graveyard", "draw", "presented"}));
    seen.clear();
    // A frame rate of zero stops timelines, handlers and tweens, while input, timers and drawing
    // carry on.
    stage.setFrameRate(0);
    stage.runFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "timers", "graveyard", "draw", "presented"}));
}

TEST_F(StageFrame, HandlersRunInSubscriptionOrderAndDieWithTheirOwner)
{
    Stage stage;
    std::vector<int> order;
    auto owner = std::make_unique<Sprite>();
    stage.addFrameHandler([&] { order.push_back(1); }, stage);
    stage.addFrameHandler([&] { order.push_back(2); }, *owner);
    ListenerId third = stage.addFrameHandler([&] { order.push_back(3); }, stage);
    stage.runFrame();
    // The first frame logs 1, 2, 3. Destroying the owner drops handler 2 and removal by id drops
    // handler 3, so the second frame adds only 1.
    owner.reset();
    stage.removeFrameHandler(third);
    stage.runFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(StageFrame, DelayedCallOfADestroyedObjectIsDropped)
{
    Stage stage;
    int ran = 0;
    auto target = std::make_unique<Sprite>();
    Scheduler::instance().setTimeout([&] { ++ran; }, 1, *target);
    Scheduler::instance().setTimeout([&] { ++ran; }, 1, stage);
    // Both calls are due at 1 ms. The one owned by the stage is the control: it shows that the
    // timers did run.
    target.reset();
    clock.advance(2);
    stage.runFrame();
    EXPECT_EQ(ran, 1);
}

TEST_F(StageFrame, ClickNeedsPressAndReleaseOnTheSameObject)
{
    Stage stage;
    auto& a = stage.addChild(box(0, 0, 100, 100, "a"));
    auto& b = stage.addChild(box(200, 0, 100, 100, "b"));
    std::vector<std::string> log;
    for (Sprite* s : {&a, &b})
        for (const char* t : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT})
            s->addEventListener(t, [&log, s, t](Event&) { log.push_back(s->name + ":" + t); }, *s);

    stage.queuePointer(Stage::PointerAction::Move, 50, 50); // hovering: no finger, nothing happens
    stage.queuePointer(Stage::PointerAction::Down, 50, 50);
    stage.queuePointer(Stage::PointerAction::Up, 60, 60);
    // The second gesture presses on a and releases on b, so neither gets a click. Crossing over
    // sends a's rollOut before b's rollOver, and lifting the finger rolls out of whatever lies
    // under it, since a lifted finger does not hover.
    stage.queuePointer(Stage::PointerAction::Down, 50, 50);
    stage.queuePointer(Stage::PointerAction::Move, 250, 50);
    stage.queuePointer(Stage::PointerAction::Up, 250, 50);
    stage.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:rollOver", "a:mouseDown", "a:mouseUp", "a:click", "a:rollOut",
                                             "a:rollOver", "a:mouseDown", "a:rollOut", "b:rollOver", "b:mouseUp",
                                             "b:rollOut"}));
}

TEST_F(StageFrame, PickingHonoursMouseFlagsAndVisibility)
{
    Stage stage;
    auto& back = stage.addChild(box(0, 0, 100, 100, "back"));
    auto& front = stage.addChild(box(0, 0, 100, 100, "front"));
    // The point (15, 15) lies in all three boxes, and the one added last is on top. Each step
    // below takes one candidate away: with mouseChildren off the hit goes to the parent, and when
    // no box is left it goes to the stage itself, not to null.
    auto& inner = front.addChild(box(10, 10, 20, 20, "inner"));
    EXPECT_EQ(stage.objectUnderPoint(15, 15), &inner);
    front.mouseChildren = false;
    EXPECT_EQ(stage.objectUnderPoint(15, 15), &front);
    front.visible = false;
    EXPECT_EQ(stage.objectUnderPoint(15, 15), &back);
    back.mouseEnabled = false;
    EXPECT_EQ(stage.objectUnderPoint(15, 15), &stage);
}

TEST_F(StageFrame, FrameTweenReachesItsEndOnTheLastStepAndThenFinishes)
{
    Stage stage;
    auto& s = stage.addChild(box(0, 0, 10, 10, "s"));
    Tween tw(s, TweenProp::X, Ease::noneEaseNone, 0, 100, 4);
    int finished = 0;
    tw.onFinish = [&] { ++finished; };
    std::vector<double> xs{s.x};
    // Each of the four steps adds 100 / 4 = 25. The fifth frame shows that the end value holds and
    // onFinish is not called again.
    for (int i = 0; i < 5; ++i) {
        stage.runFrame();
        xs.push_back(s.x);
    }
    EXPECT_EQ(xs, (std::vector<double>{0, 25, 50, 75, 100, 100}));
    EXPECT_EQ(finished, 1);
}

TEST_F(StageFrame, ATweenTakesItsFirstStepInTheFrameAfterTheOneThatStartedIt)
{
    // Each case starts a tween of x from 0 to 10 over 10 frames during the first frame (or,
    // the first case, before it); x is read after each of three frames.
    struct Case {
        const char* name;
        std::function<void(Stage&, Sprite&, const std::function<void()>&)> arrange;
        std::vector<double> xs;
    };
    // A tween started before the frame takes a step in it, hence 1, 2, 3. One started during the
    // frame, in whatever phase, still shows 0 at its end, hence 0, 1, 2.
    const std::vector<Case> cases{
        {"between frames", [](Stage&, Sprite&, const std::function<void()>& start) { start(); }, {1, 2, 3}},
        {"by pointer input",
         [](Stage& stage, Sprite& s, const std::function<void()>& start) {
             // The listener copies start, because the function object passed to arrange is a
             // temporary that is gone once arrange returns.
             s.addEventListener(MouseEvent::MOUSE_DOWN, [start](Event&) { start(); }, s);
             stage.queuePointer(Stage::PointerAction::Down, 5, 5);
         },
         {0, 1, 2}},
        {"by a delayed call",
         [](Stage& stage, Sprite&, const std::function<void()>& start) {
             // A delay of 0 is due at once, so the first frame's timers phase fires it without the
             // clock moving.
             Scheduler::instance().setTimeout(start, 0, stage);
         },
         {0, 1, 2}},
        {"by a frame script",
         [](Stage& stage, Sprite&, const std::function<void()>& start) {
             auto timeline = std::make_shared<Timeline>();
             timeline->totalFrames = 2;
             auto& clip = stage.addChild(std::make_unique<MovieClip>());
             clip.setTimeline(timeline);
             // The clip begins on frame 1, so the first stage frame brings it to frame 2 and runs
             // the script.
             clip.addFrameScript(2, start);
         },
         {0, 1, 2}},
        {"by a frame handler", [](Stage& stage, Sprite&, const std::function<void()>& start) {
             stage.addFrameHandler(start, stage);
         },
         {0, 1, 2}},
        {"by the end of another tween",
         [](Stage&, Sprite& s, const std::function<void()>& start) {
             // This one-frame tween ends inside the tweens phase, so the new tween is started
             // while tweens are being stepped and must still wait a frame.
             auto before = Tween::play(s, TweenProp::Y, Ease::noneEaseNone, 0, 1, 1);
             before->onFinish = start;
         },
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        auto& s = stage.addChild(box(0, 0, 10, 10, "s"));
        bool started = false;
        c.arrange(stage, s, [&] {
            // The frame handler calls this in every frame; without the flag each call would start
            // another tween from 0.
            if (std::exchange(started, true))
                return;
            Tween::play(s, TweenProp::X, Ease::noneEaseNone, 0, 10, 10);
        });
        std::vector<double> xs;
        for (int i = 0; i < 3; ++i) {
            stage.runFrame();
            xs.push_back(s.x);
        }
        EXPECT_TRUE(started);
        EXPECT_EQ(xs, c.xs);
    }
    // A running tween started again in a frame starts over there and steps from the next.
    Stage stage;
    auto& s = stage.addChild(box(0, 0, 10, 10, "s"));
    Tween tw(s, TweenProp::X, Ease::noneEaseNone, 0, 10, 10);
    stage.runFrame();
    stage.runFrame();
    ASSERT_EQ(s.x, 2);
    // Handlers run before tweens, so the restart happens ahead of the tween phase of the same
    // frame. x goes from 2 back to 0 and is not stepped to 1 until the next frame.
    ListenerId again = stage.addFrameHandler([&] { tw.start(); }, stage);
    stage.runFrame();
    EXPECT_EQ(s.x, 0);
    // Left in place, the handler would restart the tween in the next frame too and x would stay at
    // 0.
    stage.removeFrameHandler(again);
    stage.runFrame();
    EXPECT_EQ(s.x, 1);
}

TEST_F(StageFrame, TweenOfADestroyedTargetStopsQuietly)
{
    Stage stage;
    auto s = box(0, 0, 10, 10, "s");
    auto ref = Tween::play(*s, TweenProp::Alpha, Ease::regularEaseOut, 1, 0, 10);
    stage.runFrame();
    // The sprite was never added to the stage, so this destroys it at once. Only three of the
    // tween's ten frames run in total, so it is the lost target that ends it, not its length.
    s.reset();
    stage.runFrame();
    stage.runFrame();
    EXPECT_FALSE(ref.alive());
}
