/*
 * Drives MyClickManager with simulated presses, moves and releases and compares the callbacks that
 * ran. Boxes are put on the stage, callbacks are registered on them, and frames are run to deliver
 * the pointer input. A click or press callback does not run inside the dispatch but is scheduled,
 * so tests run a further frame before reading the log. Much of the checking concerns what may
 * happen in between: removed objects, removed registrations and cancelled presses.
 */
#include "PointerFixture.h"
#include "platform/MovieClip.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/ClipControl.h"
#include "shell/MyClickManager.h"

#include <string>
#include <vector>

namespace {
struct Clicks : PointerFixture {
    MyClickManager mcm{0};
    std::vector<std::string> log;
    // The returned callback keeps its own copy of the text and writes to the fixture's log, so it
    // must not run after the fixture is gone.
    MyClickManager::Callback rec(const std::string& what)
    {
        return [this, what](rt::Event&) { log.push_back(what); };
    }
};
} // namespace

TEST_F(Clicks, ClickRunsOneMillisecondLaterNotInsideTheDispatch)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    mcm.addEventListener(b, rec("click"));
    down(10, 10);
    up(12, 12);
    frame();
    // The release has been handled by now, yet the callback is still waiting for its delay; the
    // next frame runs it.
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));
}

TEST_F(Clicks, ATapAreaGivenACallbackIsAButtonOfItsOwnNotItsClipsHitArea)
{
    rt::SymbolLibrary lib;
    lib.loadString(R"({"symbols": {
        "Area": {"kind": "sprite", "graphics": [{"fill": "#000000"}, {"rect": [0, 0, 100, 100]}]},
        "Machine": {"kind": "sprite", "children": [{"name": "tap_area", "symbol": "Area"}]}}})",
                   "machine.json");
    auto& machine = stage->addChild(lib.create("Machine"));
    auto& tap = rt::child(machine, "tap_area");
    // Precondition: the library has made the child named tap_area the hit area of its clip.
    // Registering a callback on that child undoes the link, since it must receive the pointer
    // itself.
    ASSERT_EQ(machine.hitArea.get(), &tap);
    mcm.addEventListenerDown(tap, rec("tap_area"));
    EXPECT_EQ(machine.hitArea.get(), nullptr);
    down(50, 50);
    up(50, 50);
    frame(2);
    EXPECT_EQ(log, (std::vector<std::string>{"tap_area"}));
}

TEST_F(Clicks, ACallbackOfARemovedObjectIsDropped)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    auto& c = stage->addChild(box(200, 0, 100, 100, "c"));
    mcm.addEventListener(b, rec("b"));
    mcm.addEventListenerDown(c, rec("c"));
    down(10, 10);
    up(10, 10);
    down(210, 10);
    // Both callbacks are scheduled by now, so the removals below fall into the delay.
    frame();
    stage->removeChild(b); // destroyed
    // Holding the returned pointer keeps c alive, which separates being off the stage from being
    // destroyed. Either one drops the callback.
    auto kept = stage->removeChild(c); // alive, but off the stage
    frame(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Clicks, RemovingTheRegistrationDuringTheDelayDoesNotStopIt)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    mcm.addEventListener(b, rec("click"));
    down(10, 10);
    up(10, 10);
    frame();
    // Unlike removing the object, removing the registration leaves a callback that is already
    // scheduled in place.
    mcm.removeEventListener(b);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));
}

TEST_F(Clicks, PressOutsideThenReleaseOverGivesNoClickButUpKindHearsEveryRelease)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    auto& u = stage->addChild(box(0, 200, 100, 100, "u"));
    mcm.addEventListener(b, rec("click"));
    mcm.addEventListenerUP(u, rec("up"));
    // The first two gestures start on empty stage and slide onto a box, and the third presses u
    // directly. The up kind answers the second and the third; the click kind needs its own press
    // and stays silent.
    down(50, 500);
    move(50, 50);
    up(50, 50);
    down(50, 500);
    move(50, 250);
    up(50, 250);
    down(50, 250);
    up(50, 250);
    frame(3);
    EXPECT_EQ(log, (std::vector<std::string>{"up", "up"}));
}

TEST_F(Clicks, SlidingOffCancelsThePressAndRunsTheOutCallback)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    mcm.addEventListener(b, rec("click"));
    mcm.addEventListenerOut(b, rec("out"));
    // The value is added to the colour multipliers while pressed: 1 - 0.5 = 0.5.
    mcm.setDownMeido(b, -0.5);
    down(10, 10);
    frame();
    EXPECT_EQ(b.colorTransform.redMultiplier, 0.5);
    EXPECT_TRUE(mcm.is_down(b));
    move(300, 300);
    frame();
    EXPECT_TRUE(b.colorTransform.isIdentity());
    // Coming back before the release does not revive the press, so no click follows the out.
    move(10, 10);
    up(10, 10);
    frame(2);
    EXPECT_EQ(log, (std::vector<std::string>{"out"}));
}

TEST_F(Clicks, ConflictingRegistrationsAreRefused)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    mcm.addEventListener(b, rec("first"));
    // A second click callback and a press callback on the same object are both turned away, and
    // the first registration keeps working.
    mcm.addEventListener(b, rec("second"));
    mcm.addEventListenerDown(b, rec("down"));
    down(10, 10);
    up(10, 10);
    frame(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(Clicks, DownUpRunsBothHalves)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    mcm.addEventListenerDownUp(b, rec("down"), rec("up"));
    down(10, 10);
    frame(2);
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    up(10, 10);
    frame(2);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(Clicks, TagsBelongToTheEventTargetNotTheListener)
{
    auto& parent = stage->addChild(std::make_unique<rt::Sprite>());
    auto& child = parent.addChild(box(0, 0, 100, 100, "child"));
    mcm.setKey(parent, 7);
    // Starts at -1 so that a callback that never ran differs from the 0 read for an untagged
    // target.
    int seen = -1;
    mcm.addEventListenerDown(parent, [&](rt::Event& e) { seen = mcm.getKey(e); });
    down(10, 10);
    frame(2);
    EXPECT_EQ(seen, 0) << "the target is the interactive child";
    // With mouseChildren off the parent becomes the target itself, and its tag 7 is found. The
    // release in between ends the first press.
    parent.mouseChildren = false;
    up(10, 10);
    down(10, 10);
    frame(2);
    EXPECT_EQ(seen, 7);
    (void)child;
}

TEST_F(Clicks, RemoveAllDropsEverythingBelowAndKeepsTheTargetsOwnTag)
{
    auto& popup = stage->addChild(std::make_unique<rt::Sprite>());
    auto& inner = popup.addChild(std::make_unique<rt::Sprite>());
    auto& deep = inner.addChild(box(0, 0, 50, 50, "deep"));
    auto& other = stage->addChild(box(300, 300, 50, 50, "other"));
    mcm.setKey(popup, 3);
    mcm.addEventListenerUP(popup, rec("popup"));
    mcm.addEventListener(deep, rec("deep"));
    mcm.addEventListener(other, rec("other"));
    mcm.removeEventListenerAll(popup);
    // The popup keeps a record, which carries its tag, but its up callback is gone: the release
    // below lands inside it and logs nothing.
    EXPECT_TRUE(mcm.hitCheck(popup));
    EXPECT_FALSE(mcm.hitCheck(deep));
    EXPECT_TRUE(mcm.hitCheck(other));
    // An event built by hand with just a target is enough, because the tag is looked up by that.
    rt::Event e;
    e.target = &popup;
    EXPECT_EQ(mcm.getKey(e), 3);
    down(10, 10);
    up(10, 10);
    frame(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Clicks, MovePollRunsEveryFrameOnceAwayFromThePressPoint)
{
    auto& b = stage->addChild(box(0, 0, 200, 200, "b"));
    int moves = 0;
    double lastLocalX = 0;
    mcm.addEventListenerMove(b, [&](rt::Event& e) {
        ++moves;
        lastLocalX = e.localX;
    });
    down(10, 10);
    frame(2);
    // A finger resting on its press point is not polled, however many frames pass.
    EXPECT_EQ(moves, 0);
    move(40, 10);
    frame();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(lastLocalX, 40);
    frame(3);
    EXPECT_EQ(moves, 4) << "the pointer stopped, the calls go on";
    up(40, 10);
    frame(2);
    EXPECT_EQ(moves, 4);
}

TEST_F(Clicks, MovePollStopsWhenItsObjectDies)
{
    auto& b = stage->addChild(box(0, 0, 200, 200, "b"));
    int moves = 0;
    mcm.addEventListenerMove(b, [&](rt::Event&) { ++moves; });
    down(10, 10);
    move(40, 10);
    frame();
    EXPECT_EQ(moves, 1);
    // The returned owner is discarded, so b is destroyed while its poll is still running.
    stage->removeChild(b);
    frame(3);
    EXPECT_EQ(moves, 1);
}

TEST_F(Clicks, OverRunsEachTimeTheFingerSlidesOntoTheObject)
{
    auto& a = stage->addChild(box(0, 0, 100, 100, "a"));
    auto& holder = stage->addChild(std::make_unique<rt::Sprite>());
    holder.addChild(box(200, 0, 50, 100, "left"));
    holder.addChild(box(250, 0, 50, 100, "right"));
    mcm.addEventListenerOver(a, rec("a"));
    mcm.addEventListenerOver(holder, rec("holder"));
    down(10, 10);
    move(210, 10);
    frame();
    move(260, 10); // from one child of the holder to the other
    frame();
    move(10, 50);
    frame(2);
    // The press itself counts as the first entry onto a. Crossing between the holder's two
    // children adds nothing, and sliding back adds the second a.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "holder", "a"}));
}

TEST_F(Clicks, PressTintResetsOtherTintsExceptOnTransparentObjects)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    auto& t = stage->addChild(box(200, 0, 100, 100, "t"));
    mcm.addEventListener(b, rec("b"));
    mcm.addEventListener(t, rec("t"));
    b.colorTransform.setColor(0xff0000);
    b.colorTransform.alphaMultiplier = 0.5;
    t.colorTransform.setColor(0xff0000);
    // Full transparency exempts t from the reset, so its red multiplier remains at the 0 that
    // setColor left.
    t.alpha = 0;
    down(10, 10);
    up(10, 10);
    down(210, 10);
    up(210, 10);
    frame();
    EXPECT_EQ(b.colorTransform.redMultiplier, 1);
    EXPECT_EQ(b.colorTransform.redOffset, 0);
    // The reset covers the colour channels and leaves the alpha multiplier as it was.
    EXPECT_EQ(b.colorTransform.alphaMultiplier, 0.5);
    EXPECT_EQ(t.colorTransform.redMultiplier, 0);
}

TEST_F(Clicks, DisabledRecordIgnoresPressesAndDownCancelEndsAPressQuietly)
{
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    mcm.addEventListener(b, rec("click"));
    mcm.setClickFlg(b, false);
    down(10, 10);
    up(10, 10);
    frame(2);
    EXPECT_TRUE(log.empty());
    mcm.setClickFlg(b, true);
    down(10, 10);
    frame();
    // The first call finds a press to end and the second finds none. The release afterwards then
    // gives no click.
    EXPECT_TRUE(mcm.downCancel(b));
    EXPECT_FALSE(mcm.downCancel(b));
    up(10, 10);
    frame(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Clicks, Click2ShowsFrameTwoWhilePressed)
{
    std::vector<int> frames;
    // The hook is shared by the whole program, and the replacement refers to a local vector, so
    // the old one must be back before this test returns.
    auto kept = ClipControl::gotoAndStop;
    ClipControl::gotoAndStop = [&](rt::DisplayObject&, int f) { frames.push_back(f); };
    auto& b = stage->addChild(box(0, 0, 100, 100, "b"));
    // Registered after the hook is replaced, so a frame change made while registering is recorded
    // too: 1 at rest, 2 for the press, 1 again afterwards.
    mcm.addEventListener2(b, rec("click"));
    down(10, 10);
    up(10, 10);
    frame(2);
    ClipControl::gotoAndStop = kept;
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));
}
