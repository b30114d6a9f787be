/*
 * Plays pointer input frame by frame and checks when button handlers run and which tab gets
 * selected. A press or release is taken up in one frame and acts through a deferred step in a
 * later one, so the tests depend on exact frame counts. Buttons records each handler call with its
 * frame and phase, and Tabs records which frame each clip is sent to. In both fixtures the click
 * manager is shared by the objects under test and lives longer than they do.
 */
#include "PointerFixture.h"
#include "shell/ButtonManager.h"
#include "shell/ClipControl.h"
#include "shell/MyClickManager.h"
#include "shell/Tab.h"

#include <string>
#include <vector>

namespace {
struct Buttons : PointerFixture {
    std::unique_ptr<MyClickManager> mcm;
    std::unique_ptr<ButtonManager> bm;
    std::vector<std::string> log;
    void SetUp() override
    {
        PointerFixture::SetUp();
        mcm = std::make_unique<MyClickManager>(0);
        bm = std::make_unique<ButtonManager>(mcm.get());
        bm->_init(stage.get());
        // The stage reports each phase as it begins, and the last name stays in phase, so a
        // handler can log which part of the frame it ran in.
        stage->onPhase = [this](const char* p) { phase = p; };
    }
    void TearDown() override
    {
        // The button manager was given a pointer to the click manager, so it goes first, and both
        // go before the stage with its buttons.
        bm.reset();
        mcm.reset();
        PointerFixture::TearDown();
    }
    std::string phase;
    // Builds a handler that logs name, frame and phase at the moment it runs: "b@4:handlers" is
    // button b in frame 4 during the handlers phase.
    ButtonManager::Handler rec(const std::string& what)
    {
        return [this, what](rt::Event&) { log.push_back(what + "@" + std::to_string(stage->frameCount()) + ":" + phase); };
    }
};
} // namespace

// Press before frame 1, shrunk in frame 2, release before frame 3, tap and normal size in frame 4:
// both press and release need two frames to show their effect.
TEST_F(Buttons, TapRunsFromTheManagersFrameHandlerAfterTheDeferredRelease)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    bm->regist(&b, rec("b"), "click", 0.9);
    down(10, 10);
    frame();
    EXPECT_DOUBLE_EQ(b.scaleX, 1) << "the press handler is itself 1 ms late";
    frame();
    EXPECT_DOUBLE_EQ(b.scaleX, 0.9);
    up(10, 10);
    frame();
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"b@4:handlers"}));
    EXPECT_DOUBLE_EQ(b.scaleX, 1);
}

// All four inputs arrive before the first frame, yet only one tap runs per frame: a in frame 2 and
// b in frame 3.
TEST_F(Buttons, TwoTapsInOneFrameRunInTwoConsecutiveFrames)
{
    auto& a = stage->addChild(box(0, 0, 100, 100, "a"));
    auto& b = stage->addChild(box(200, 0, 100, 100, "b"));
    bm->regist(&a, rec("a"), "click", 0.9);
    bm->regist(&b, rec("b"), "click", 0.9);
    down(10, 10);
    up(10, 10);
    down(210, 10);
    up(210, 10);
    frame(3);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "a@2:handlers");
    EXPECT_EQ(log[1], "b@3:handlers");
}

TEST_F(Buttons, MouseDownButtonFiresWithoutARelease)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    bm->regist(&b, rec("b"), "mouseDown");
    down(10, 10);
    frame(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b@2:handlers"}));
}

// Leaving the button ends the tap for good, so coming back and releasing on it does not count. The
// scale stays at 0.9 because no tap arrives to restore it.
TEST_F(Buttons, SlidingOffGivesNoTapAndKeepsThePressScale)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    bm->regist(&b, rec("b"), "click", 0.9);
    down(10, 10);
    frame(2);
    move(300, 300);
    frame();
    move(10, 10);
    up(10, 10);
    frame(3);
    EXPECT_TRUE(log.empty());
    EXPECT_DOUBLE_EQ(b.scaleX, 0.9);
    EXPECT_TRUE(b.colorTransform.isIdentity());
}

TEST_F(Buttons, DeferredTapOfAnUnregisteredButtonChangesNothing)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    bm->regist(&b, rec("b"), "click", 0.9);
    down(10, 10);
    up(10, 10);
    frame();
    // The release has been seen but the tap would only run in the next frame; removing the button
    // in between must cancel it.
    bm->removeEventListenerMC(&b);
    frame(3);
    EXPECT_TRUE(log.empty());
    EXPECT_DOUBLE_EQ(b.scaleX, 1);
}

// The button sits two levels below the popup, so removal has to search the whole branch and not
// just direct children.
TEST_F(Buttons, RemoveAllForgetsButtonsBelowAndTheirPendingTaps)
{
    auto& popup = stage->addChild(std::make_unique<rt::Sprite>());
    auto& inner = popup.addChild(std::make_unique<rt::Sprite>());
    auto& b = inner.addChild(box(0, 0, 100, 100, "b"));
    bm->regist(&b, rec("b"), "click", 1, 0, 5);
    down(10, 10);
    up(10, 10);
    frame(); // release seen; the tap is pending after the next timers phase
    bm->removeEventListenerAll(&popup);
    EXPECT_FALSE(bm->isRegistered(b));
    frame(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Buttons, HandlerGetsTheButtonsKeyAndChildrenStopTakingInput)
{
    auto& b = stage->addChild(std::make_unique<rt::Sprite>());
    b.addChild(box(0, 0, 100, 100, "face"));
    int key = -1;
    // The last argument is the button's key, which the handler reads back from the event. The
    // press lands on the child, but with mouseChildren off the event belongs to the button that
    // carries the key.
    bm->regist(&b, [&](rt::Event& e) { key = bm->getKey(e); }, "click", 0.9, 0, 12);
    EXPECT_FALSE(b.mouseChildren);
    down(10, 10);
    up(10, 10);
    frame(2);
    EXPECT_EQ(key, 12);
}

namespace {
struct Tabs : PointerFixture {
    MyClickManager mcm{0};
    std::vector<std::pair<std::string, int>> frames;
    // Copied when the fixture is constructed, before SetUp replaces the global hook, so TearDown
    // can put the original back.
    std::function<void(rt::DisplayObject&, int)> kept = ClipControl::gotoAndStop;
    void SetUp() override
    {
        PointerFixture::SetUp();
        ClipControl::gotoAndStop = [this](rt::DisplayObject& o, int f) { frames.emplace_back(o.name, f); };
    }
    void TearDown() override
    {
        ClipControl::gotoAndStop = kept;
        PointerFixture::TearDown();
    }
};
} // namespace

TEST_F(Tabs, InitShowsTheClampedDefaultAndEveryClickUpdates)
{
    auto& t0 = stage->addChild(box(0, 0, 100, 50, "t0"));
    auto& t1 = stage->addChild(box(100, 0, 100, 50, "t1"));
    Tab tab(&mcm, {&t0, &t1});
    int updates = 0;
    // Arguments are the frame for the selected tab, the frame for the others and the default tab.
    // The default 5 is cut to the last index, 1: first both clips go to frame 2, then t1 goes to
    // frame 1.
    tab._init(1, 2, 5);
    EXPECT_EQ(tab.activeBtnNo(), 1);
    EXPECT_EQ(frames, (std::vector<std::pair<std::string, int>>{{"t0", 2}, {"t1", 2}, {"t1", 1}}));
    // Added after _init, so the counter holds updates caused by clicks only.
    tab.addEventListener(tab.EVENT_UPDATE, [&](rt::Event&) { ++updates; }, tab);
    tab._active();
    down(10, 10);
    up(10, 10);
    frame(2);
    EXPECT_EQ(tab.activeBtnNo(), 0);
    EXPECT_EQ(tab.activeBtn(), &t0);
    down(10, 10);
    up(10, 10);
    frame(2);
    EXPECT_EQ(updates, 2) << "clicking the selected tab updates again";
    tab._deactive();
    down(110, 10);
    up(110, 10);
    frame(2);
    EXPECT_EQ(tab.activeBtnNo(), 0);
}

// Both clicks hit t0, but the selection follows its key: -4 is raised to 0 and 9 is lowered to 1,
// the last of two tabs.
TEST_F(Tabs, ATagOutsideTheButtonsSelectsTheNearestEnd)
{
    auto& t0 = stage->addChild(box(0, 0, 100, 50, "t0"));
    auto& t1 = stage->addChild(box(100, 0, 100, 50, "t1"));
    Tab tab(&mcm, {&t0, &t1});
    tab._init();
    tab._active();
    mcm.setKey(t0, -4);
    down(10, 10);
    up(10, 10);
    frame(2);
    EXPECT_EQ(tab.activeBtnNo(), 0);
    mcm.setKey(t0, 9);
    down(10, 10);
    up(10, 10);
    frame(2);
    EXPECT_EQ(tab.activeBtnNo(), 1);
}
