/*
 * Steps the small per-frame helpers by hand, without a stage or a clock: effect pool, frame
 * counter, sliding panels, shake, depth sorting and gauges. Each play_loop call stands for one
 * frame, so the tests can state on which step something ends. Several helpers finish one step
 * after their nominal length, and the loops are written around that extra step. The gauges differ:
 * update only stores a value, and display draws it.
 */
#include "platform/Sprite.h"
#include "shell/ClipsPanelize.h"
#include "shell/DepthSort.h"
#include "shell/EffectManager.h"
#include "shell/FrameCounter.h"
#include "shell/GaugeHorizontal.h"
#include "shell/GaugeVertical.h"
#include "shell/VibEffectManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
// Ends itself after three frames; remembers how it was started.
class Pop3 : public Effect {
public:
    bool gotData = false;
    void _set(const std::any& data = {}) override
    {
        // The base call makes the effect active. The frame count is reset because the pool hands
        // out the same object again and again.
        Effect::_set(data);
        gotData = data.has_value();
        _frameCnt = 0;
    }
    void play_loop() override
    {
        if (++_frameCnt >= 3)
            _del();
    }
};

// Starts only on an angle.
class Angled : public Effect {
public:
    double angle = -1;
    void _set(const std::any& data = {}) override
    {
        // The pointer form of any_cast gives null on another type instead of throwing. Without an
        // angle the base is not called, so the effect stays inactive.
        if (auto* a = std::any_cast<double>(&data)) {
            Effect::_set(data);
            angle = *a;
        }
    }
};

class Built : public Effect {
public:
    // Both constructors are needed: the pool uses the second when registration brings data, and
    // the first when there is none.
    Built() = default;
    explicit Built(const std::any& d) : fromData(std::any_cast<int>(d)) {}
    int fromData = 0;
};
} // namespace

// The ten objects are created at registration and become children of the layer at once. With all
// of them active a start returns null, and the one that ends is the very object handed out next.
TEST(EffectPool, AFullPoolDropsTheRequestUntilOneEnds)
{
    rt::Sprite layer;
    EffectManager em(&layer);
    em.registEffect<Pop3>(10);
    EXPECT_EQ(layer.numChildren(), 10);
    std::vector<Pop3*> got;
    for (int i = 0; i < 10; ++i)
        got.push_back(em._start<Pop3>(0, 0));
    EXPECT_EQ(em._start<Pop3>(0, 0), nullptr);
    EXPECT_EQ(em.getActiveEffects<Pop3>().size(), 10u);
    got[3]->_del();
    EXPECT_EQ(em._start<Pop3>(0, 0), got[3]);
    // Three steps end all ten, including the restarted one, whose count began again at 0.
    em.play_loop();
    em.play_loop();
    em.play_loop();
    EXPECT_TRUE(em.getActiveEffects<Pop3>().empty());
}

TEST(EffectPool, PositionsAreWholeNumbersAndEffectsAreInert)
{
    rt::Sprite layer;
    EffectManager em(&layer);
    em.registEffect<Pop3>(1);
    auto* e = static_cast<Pop3*>(layer.getChildAt(0));
    EXPECT_FALSE(e->visible);
    EXPECT_FALSE(e->mouseEnabled);
    EXPECT_FALSE(e->mouseChildren);
    em._start<Pop3>(10.7, -3.2);
    // The fraction is cut toward zero: -3.2 becomes -3, where rounding down would give -4.
    EXPECT_EQ(e->x, 10);
    EXPECT_EQ(e->y, -3);
    EXPECT_TRUE(e->visible);
}

TEST(EffectPool, FalsyDataStartsWithoutDataAndAnEmptyListCounts)
{
    rt::Sprite layer;
    EffectManager em(&layer);
    // Six are needed because five starts follow and no step runs that could end one in between.
    em.registEffect<Pop3>(6);
    // Zero, an empty string, false and NaN are treated as no data at all, whereas an empty list is
    // passed on.
    const std::any cases[] = {std::any(0.0), std::any(std::string()), std::any(false), std::any(std::nan(""))};
    for (const auto& d : cases)
        EXPECT_FALSE(em._start<Pop3>(0, 0, d)->gotData);
    EXPECT_TRUE(em._start<Pop3>(0, 0, std::any(std::vector<int>{}))->gotData);

    em.registEffect<Angled>(1);
    // The zero angle is dropped on the way, so _set finds no double and declines. With a single
    // object in this pool, the next start only works because the declined one is still free.
    auto* a = em._start<Angled>(0, 0, std::any(0.0));
    ASSERT_NE(a, nullptr) << "returned although its _set declined";
    EXPECT_FALSE(a->isActive());
    EXPECT_EQ(em._start<Angled>(0, 0, std::any(45.0))->angle, 45);
}

TEST(EffectPool, ConstructorDataOnlyWhenPresentAndDeleteAll)
{
    rt::Sprite layer;
    EffectManager em(&layer);
    em.registEffect<Built>(2, std::any(7));
    em.registEffect<Pop3>(2);
    EXPECT_EQ(static_cast<Built*>(layer.getChildAt(0))->fromData, 7);
    em._start<Built>(0, 0);
    em._start<Pop3>(0, 0);
    em._deleteAll();
    EXPECT_TRUE(em.getActiveEffects<Built>().empty());
    EXPECT_TRUE(em.getActiveEffects<Pop3>().empty());
}

TEST(FrameCounter, FiresOnTheMaxPlusFirstStep)
{
    FrameCounter fc;
    int fired = 0, firedAt = 0, steps = 0;
    // With a maximum of 48 the first 48 steps only count and the 49th fires. The counter then
    // stops, so the remaining steps up to 60 do nothing.
    fc._start(48, [&] {
        ++fired;
        firedAt = steps;
    });
    while (steps < 60) {
        ++steps;
        fc.play_loop();
    }
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAt, 49);
    EXPECT_FALSE(fc.isActive());

    // No function is given, so the one from the first start runs again.
    fc._start(0);
    fc.play_loop();
    EXPECT_EQ(fired, 2) << "maximum 0 fires on the first step";

    fc._start(-1);
    EXPECT_EQ(fc.countMax(), 0) << "-1 keeps the previous maximum and function";
    // A new start goes back to 0 with a maximum of 2. Steps during the pause do not count, so
    // after resuming it takes the full three steps to fire.
    fc._start(2);
    fc._pause();
    for (int i = 0; i < 5; ++i)
        fc.play_loop();
    EXPECT_EQ(fc.count(), 0);
    fc._resume();
    fc.play_loop();
    fc.play_loop();
    fc.play_loop();
    EXPECT_EQ(fired, 3);
}

TEST(FrameCounter, TheFunctionMayStartTheCounterAgain)
{
    FrameCounter fc;
    int fired = 0;
    // Calling _start without arguments keeps maximum and function. Each run takes two steps, so
    // the three runs end well within the ten steps below, and the third does not start another.
    fc._start(1, [&] {
        if (++fired < 3)
            fc._start();
    });
    for (int i = 0; i < 10; ++i)
        fc.play_loop();
    EXPECT_EQ(fired, 3);
}

TEST(ClipsPanelize, ClosingSlidesEvenlyThenSettlesExactly)
{
    rt::Sprite a, b;
    a.y = 100;
    b.x = 40;
    b.y = 20;
    // Arguments are the closed offset in x and y, then the frames for opening and for closing.
    ClipsPanelize cp(0, -250, 7, 7);
    cp._regist(&a);
    cp._regist(&b);
    cp._regist(nullptr);
    cp._close();
    // Each step moves 250 / 7, about 35.7. The clips reach the far end on the seventh step, but
    // the state becomes closed only on the eighth, which also sets the exact position.
    for (int i = 1; i <= 7; ++i) {
        cp.play_loop();
        EXPECT_NEAR(a.y, 100 - 250.0 / 7 * i, 1e-9);
        EXPECT_EQ(cp.stat(), ClipsPanelize::STAT_CLOSING);
    }
    cp.play_loop();
    EXPECT_EQ(cp.stat(), ClipsPanelize::STAT_CLOSED);
    EXPECT_EQ(a.y, -150);
    EXPECT_EQ(b.y, -230);
    EXPECT_EQ(b.x, 40);
    // Closing what is already closed must not start a second slide.
    cp._close();
    EXPECT_EQ(cp.stat(), ClipsPanelize::STAT_CLOSED);
}

// Opening takes four frames over 100, so the first step leaves the clip at 75. Closing from there
// does not go on from 75 but jumps to 0 first. The final _closed call puts the clip at its closed
// place without any slide.
TEST(ClipsPanelize, ReversingJumpsToTheFarEndOfTheNewSlide)
{
    rt::Sprite a;
    ClipsPanelize cp(100, 0, 4, 0);
    cp._regist(&a);
    cp._close();
    cp.play_loop();
    EXPECT_EQ(a.x, 100) << "a frame count of 0 becomes 1";
    cp._close();
    EXPECT_EQ(a.x, 100);
    cp.play_loop();
    EXPECT_EQ(cp.stat(), ClipsPanelize::STAT_CLOSED);
    cp._open();
    cp.play_loop();
    EXPECT_EQ(a.x, 75);
    cp._close();
    EXPECT_EQ(a.x, 0) << "closing during opening starts from home";
    cp._closed();
    EXPECT_EQ(a.x, 100);
}

TEST(VibEffectManager, DampedShakeStepsAndRestsOnTheLastPlusOneStep)
{
    rt::Sprite t;
    t.x = 10;
    t.y = 20;
    VibEffectManager v;
    v.addTarget(&t);
    int done = 0;
    v.addAltEventListener(v.EVENT_COMPLETE, [&] { ++done; });
    // Twelve frames with strength 2. The offsets below are relative to the place the target had
    // before, 10 and 20.
    v._start(12, 2);
    v.play_loop();
    EXPECT_DOUBLE_EQ(t.x, 14);
    EXPECT_DOUBLE_EQ(t.y, 24);
    v.play_loop();
    EXPECT_NEAR(t.x - 10, 1.84, 0.005);
    EXPECT_NEAR(t.y - 20, 0, 1e-9);
    v.play_loop();
    EXPECT_NEAR(t.x - 10, -1.69, 0.005);
    EXPECT_NEAR(t.y - 20, -3.39, 0.005);
    v.play_loop();
    EXPECT_NEAR(t.x - 10, -3.12, 0.005);
    t.x = 500; // moved by other code: the shake puts it back relative to its old rest
    // Steps 5 to 12 bring the count to twelve and the shake still runs. Only the thirteenth step
    // puts the target exactly at rest and calls the hook.
    for (int i = 5; i <= 12; ++i)
        v.play_loop();
    EXPECT_TRUE(v._isPlaying());
    v.play_loop();
    EXPECT_FALSE(v._isPlaying());
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.y, 20);
    EXPECT_EQ(done, 1);
    v._reset();
    EXPECT_EQ(done, 2) << "reset calls the hook even with no shake running";
}

TEST(VibEffectManager, ZeroFramesEndsAtRestOnTheFirstStep)
{
    rt::Sprite t;
    t.x = 3;
    VibEffectManager v;
    v.addTarget(&t);
    v._start(0, 5, false, true);
    v.play_loop();
    EXPECT_FALSE(v._isPlaying());
    EXPECT_EQ(t.x, 3);
    EXPECT_EQ(t.y, 0);
}

// Only the listed children trade places, among the indices they already hold. In the first round
// these are 2, 3 and 4, filled by y as b, c, a; u0 stays at the back despite its y of 999.
TEST(DepthSort, ListedChildrenTakeTheirOwnPositionsByY)
{
    rt::Sprite parent;
    auto mk = [&](double y, const char* n) -> rt::Sprite& {
        auto& s = parent.addChild(std::make_unique<rt::Sprite>());
        s.y = y;
        s.name = n;
        return s;
    };
    auto& u0 = mk(999, "u0");
    auto& u1 = mk(-5, "u1");
    auto& a = mk(30, "a");
    auto& b = mk(10, "b");
    auto& c = mk(20, "c");
    auto& u5 = mk(0, "u5");
    DepthSort::sortY({&a, &b, &c}, parent);
    EXPECT_EQ(parent.getChildAt(2), &b);
    EXPECT_EQ(parent.getChildAt(3), &c);
    EXPECT_EQ(parent.getChildAt(4), &a);
    EXPECT_EQ(parent.getChildAt(0), &u0);
    EXPECT_EQ(parent.getChildAt(1), &u1);
    EXPECT_EQ(parent.getChildAt(5), &u5);

    // Spread out with unlisted children between them.
    parent.setChildIndex(b, 0);
    // The order is now b, u0, u1, a, c, u5, so the listed ones hold 0, 3 and 4. Sorting swaps only
    // a and c.
    parent.setChildIndex(a, 3);
    DepthSort::sortY({&a, &b, &c}, parent);
    std::vector<std::string> names;
    for (int i = 0; i < parent.numChildren(); ++i)
        names.push_back(parent.getChildAt(i)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "u0", "u1", "c", "a", "u5"}));
}

namespace {
class Bar : public GaugeHorizontal {
public:
    rt::Sprite* inner;
    explicit Bar(std::uint32_t type = INNER_TYPE_EXPANSION) : GaugeHorizontal(214, type)
    {
        auto& in = addChild(std::make_unique<rt::Sprite>());
        in.graphics.beginFill(0xff);
        in.graphics.drawRect(0, 0, 100, 10);
        in.x = 7;
        inner = &in;
        // Handed over after its x and shape are set; the moving gauge is later expected to count
        // from this x of 7.
        setInner(inner);
    }
};
class Column : public GaugeVertical {
public:
    rt::Sprite* inner;
    Column() : GaugeVertical(268, INNER_TYPE_MOVE)
    {
        auto& in = addChild(std::make_unique<rt::Sprite>());
        in.y = -268;
        inner = &in;
        setInner(inner);
    }
};
} // namespace

TEST(Gauges, LengthIsCutHeldAndOnlyDrawnOnDisplay)
{
    struct Case {
        std::int32_t point;
        std::uint32_t max;
        double width;
    } cases[] = {{5, 7, 152}, {9, 7, 214}, {-3, 7, 0}, {5, 0, 0}, {7, 7, 214}};
    // The length is 214 * point / max, cut to a whole number: 5 of 7 gives 152.86 and so 152.
    // Points outside 0 to max are held at the ends, and a maximum of 0 gives length 0 instead of a
    // division by zero.
    for (const auto& c : cases) {
        Bar g;
        g.update(c.point, c.max);
        EXPECT_DOUBLE_EQ(g.inner->width(), 100) << "update draws nothing";
        g.display();
        EXPECT_DOUBLE_EQ(g.inner->width(), c.width) << c.point << "/" << c.max;
    }
}

TEST(Gauges, UpdateWithoutMaximumKeepsItAndMovingPiecesMove)
{
    Bar g(GaugeHorizontal::INNER_TYPE_MOVE);
    g.setPointMax(10);
    g.update(5);
    // A maximum of 0 passed here means leave it as it is, so 5 of 10 moves the piece by half of
    // 214, which is 107.
    g.update(5, 0);
    EXPECT_EQ(g.pointMax(), 10u);
    g.display();
    EXPECT_EQ(g.inner->x, 7 + 107);

    Column v;
    v.update(1, 2);
    v.display();
    EXPECT_EQ(v.inner->y, -268 + 134);
    // The maximum 2 is kept and the point is held at 0, so the piece returns to its starting
    // place.
    v.update(-1);
    v.display();
    EXPECT_EQ(v.inner->y, -268);
}
