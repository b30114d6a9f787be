/*
 * Steps a PopUpManager by hand to pin down which popup opens, which is told of a front change and
 * how far each fade has counted. Popups are registered by class into numbered groups, then _init
 * is called; openPopUp opens at once, while openYoyaku leaves a reservation for a later play_loop.
 * Recording popups and event hooks write to one shared log, which tests clear midway so that a
 * comparison covers just the calls since then.
 */
#include "platform/Sprite.h"
#include "shell/Main.h"
#include "shell/PopUpManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Shared by popups and hooks alike, so the entries keep the order in which different popups were
// called.
std::vector<std::string> g_log;

// Records the front changes the manager tells it about.
class RecPop : public PopUp {
public:
    RecPop(Main* m, rt::DisplayObjectContainer* p, const char* n) : PopUp(m, p), tag(n) {}
    std::string tag;
    void call_toHaimen() override { g_log.push_back(tag + ".toHaimen"); }
    void toSaizenmen() override { g_log.push_back(tag + ".toSaizenmen"); }
};
// The manager finds popups by type, so each role in a test needs its own class even where only the
// tag differs.
struct S : RecPop {
    S(Main* m, rt::DisplayObjectContainer* p) : RecPop(m, p, "S") {}
};
struct N : RecPop {
    N(Main* m, rt::DisplayObjectContainer* p) : RecPop(m, p, "N") {}
};
struct R : RecPop {
    R(Main* m, rt::DisplayObjectContainer* p) : RecPop(m, p, "R") {}
};
struct T1 : RecPop {
    T1(Main* m, rt::DisplayObjectContainer* p) : RecPop(m, p, "T1") {}
};
struct T2 : RecPop {
    T2(Main* m, rt::DisplayObjectContainer* p) : RecPop(m, p, "T2") {}
};
// Inherits the constructor and with it the tag "S", so its log entries look like those of S.
struct SubOfS : S {
    using S::S;
};
struct Quick : PopUp {
    Quick(Main* m, rt::DisplayObjectContainer* p) : PopUp(m, p, 0, 0) {}
};
struct FadeClose : PopUp {
    // Half a second is 12 steps at 24 per second.
    FadeClose(Main* m, rt::DisplayObjectContainer* p) : PopUp(m, p, 0.5, 0.5, FADE_TYPE_CLOSE) {}
};
struct FadeOpen : PopUp {
    FadeOpen(Main* m, rt::DisplayObjectContainer* p) : PopUp(m, p, 0.5, 0.5, FADE_TYPE_OPEN) {}
};
struct NoFade : PopUp {
    NoFade(Main* m, rt::DisplayObjectContainer* p) : PopUp(m, p, 0.5, 0.5, FADE_TYPE_CANCEL) {}
};
struct Sliding : PopUp {
    Sliding(Main* m, rt::DisplayObjectContainer* p) : PopUp(m, p, 1, 1, FADE_TYPE_ALL, 100, 40) {}
};

struct Popups : ::testing::Test {
    // Declared before mgr, which takes the addresses of main and scene, so they are built first
    // and destroyed last.
    Main main;
    rt::Sprite scene;
    PopUpManager mgr{&main, &scene};
    void SetUp() override { g_log.clear(); }
    // No clock or stage is involved: fades count calls, so one call is one step.
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            mgr.play_loop();
    }
    template <class T>
    void hookAll(const char* tag)
    {
        // The tag and event are captured by value, since the hooks run long after this loop has
        // ended.
        for (auto e : {PopUpEvent::OPENING, PopUpEvent::OPENED, PopUpEvent::CLOSING, PopUpEvent::CLOSED})
            mgr.registPopUpEvent<T>(e, [tag, e] { g_log.push_back(std::string(tag) + ":" + toString(e)); });
    }
};
} // namespace

TEST_F(Popups, WorkedSequenceAcrossGroups)
{
    auto* s = mgr.regist<S>(0);
    auto* n = mgr.regist<N>(1);
    auto* r = mgr.regist<R>(1);
    mgr._init();

    // Takes effect at once: S is told it is in front before any step has run.
    mgr.openPopUp<S>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"S.toSaizenmen"}));
    step();
    EXPECT_EQ(s->fadeCnt(), 1);

    g_log.clear();
    // Only reserves. The next step opens N, because the front popup S belongs to another group,
    // and N counts its first fade step in that same step.
    mgr.openYoyaku<N>();
    step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"S.toHaimen", "N.toSaizenmen"}));
    EXPECT_EQ(mgr.findFront(), n);
    EXPECT_EQ(n->fadeCnt(), 1);
    step(3);
    EXPECT_EQ(s->fadeCnt(), 1) << "S is frozen behind N, mid fade-in";
    EXPECT_DOUBLE_EQ(s->alpha, 1.0 / 24);

    g_log.clear();
    // R shares group 1 with N, so it has to wait until N starts closing.
    mgr.openYoyaku<R>();
    step(2);
    EXPECT_EQ(r->stat, PopUp::STAT_CLOSED) << "R waits while the front is of its own group";
    EXPECT_TRUE(mgr.isExistYoyaku(1));

    n->_close();
    step();
    EXPECT_EQ(r->stat, PopUp::STAT_OPENING) << "R opens in the step after N started closing";
    EXPECT_EQ(g_log, (std::vector<std::string>{"R.toSaizenmen"})) << "S gets no call: N was not active";
    EXPECT_EQ(n->stat, PopUp::STAT_CLOSING);
    int nBefore = n->fadeCnt();
    // A closing popup keeps stepping behind the front one, whereas S, still opening, stands still.
    step();
    EXPECT_EQ(n->fadeCnt(), nBefore + 1) << "N keeps fading out behind R";
    EXPECT_EQ(s->fadeCnt(), 1);

    step(30);
    EXPECT_EQ(n->stat, PopUp::STAT_CLOSED);
    EXPECT_EQ(s->fadeCnt(), 1) << "S frozen until R closes";

    g_log.clear();
    r->_close();
    step();
    EXPECT_EQ(s->fadeCnt(), 2) << "S steps again from the step after R started closing";
    EXPECT_TRUE(g_log.empty());
    // R was fully open, so its fade-out takes 24 steps: the one above and these 23. S could step
    // from the start of that fade but is told it is in front only when R has closed.
    step(23);
    EXPECT_EQ(r->stat, PopUp::STAT_CLOSED);
    EXPECT_EQ(g_log, (std::vector<std::string>{"S.toSaizenmen"}));
    EXPECT_EQ(mgr.saizenmenPop(), s);
}

TEST_F(Popups, WorkedSequenceWithinOneGroup)
{
    auto* t1 = mgr.regist<T1>(0);
    auto* t2 = mgr.regist<T2>(0);
    mgr._init();
    mgr.openYoyaku<T1>();
    mgr.openYoyaku<T2>();
    step();
    EXPECT_EQ(t1->stat, PopUp::STAT_OPENING);
    EXPECT_EQ(t2->stat, PopUp::STAT_CLOSED);
    // 40 steps are well past the 24 of the fade-in: a fully opened T1 still holds back T2 of its
    // own group, and only its closing lets T2 open.
    step(40);
    EXPECT_EQ(t1->stat, PopUp::STAT_OPENED);
    EXPECT_EQ(t2->stat, PopUp::STAT_CLOSED);
    t1->_close();
    step();
    EXPECT_EQ(t2->stat, PopUp::STAT_OPENING);
    EXPECT_EQ(t1->stat, PopUp::STAT_CLOSING);
}

TEST_F(Popups, AlternatingGroupsOpenOnConsecutiveStepsEachOverTheLast)
{
    auto* s = mgr.regist<S>(0);
    auto* t1 = mgr.regist<T1>(0);
    auto* n = mgr.regist<N>(1);
    auto* r = mgr.regist<R>(1);
    mgr._init();
    mgr.openPopUp<N>();
    mgr.openYoyaku<T1>();
    mgr.openYoyaku<R>();
    // The front is N of group 1, so T1 of group 0 may open over it. That makes group 0 the front,
    // which lets R of group 1 open in the next step.
    step();
    EXPECT_EQ(mgr.findFront(), t1);
    step();
    EXPECT_EQ(mgr.findFront(), r);
    EXPECT_EQ(r->fadeCnt(), 1);
    EXPECT_EQ(t1->fadeCnt(), 1);
    // N was covered in the first step before it could count, while T1 counted once before R
    // covered it.
    EXPECT_EQ(n->fadeCnt(), 0);
    EXPECT_EQ(s->stat, PopUp::STAT_CLOSED);
}

TEST_F(Popups, WithNothingOpenOnlyGroupZeroOpensFirst)
{
    auto* t1 = mgr.regist<T1>(0);
    auto* n = mgr.regist<N>(1);
    mgr._init();
    // Reserved first, yet N has to wait: with nothing open, group 0 is served first. Once T1 is in
    // front, N may open over it as the other group.
    mgr.openYoyaku<N>();
    mgr.openYoyaku<T1>();
    step();
    EXPECT_EQ(t1->stat, PopUp::STAT_OPENING);
    EXPECT_EQ(n->stat, PopUp::STAT_CLOSED);
    step();
    EXPECT_EQ(mgr.findFront(), n);
}

TEST_F(Popups, ReservingTwiceLeavesOneEntryAtTheBack)
{
    auto* t1 = mgr.regist<T1>(0);
    auto* t2 = mgr.regist<T2>(0);
    mgr._init();
    mgr.openYoyaku<T1>();
    mgr.openYoyaku<T2>();
    // Moves the earlier reservation of T1 behind T2 instead of adding a second one.
    mgr.openYoyaku<T1>();
    step();
    EXPECT_EQ(t2->stat, PopUp::STAT_OPENING);
    t2->_close();
    step();
    EXPECT_EQ(t1->stat, PopUp::STAT_OPENING);
    step(30);
    // A duplicate entry for T1 would still be waiting here.
    EXPECT_FALSE(mgr.isExistYoyaku(0));
    EXPECT_EQ(t2->stat, PopUp::STAT_CLOSED);
}

TEST_F(Popups, ReopeningTheFrontRestartsItAndTellsIt)
{
    auto* s = mgr.regist<S>(0);
    mgr._init();
    mgr.openPopUp<S>();
    step(5);
    g_log.clear();
    // S is treated as leaving the front and coming back, and its fade starts again from 0.
    mgr.openPopUp<S>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"S.toHaimen", "S.toSaizenmen"}));
    EXPECT_EQ(s->fadeCnt(), 0);
    EXPECT_EQ(s->alpha, 0);
}

TEST_F(Popups, OpeningAndClosingStepsAndOpacity)
{
    auto* s = mgr.regist<S>(0);
    mgr._init();
    hookAll<S>("S");
    mgr.openPopUp<S>();
    EXPECT_EQ(s->alpha, 0);
    EXPECT_TRUE(s->visible);
    // Opacity is the step count over 24. The state changes on the 24th step, not when opacity
    // first gets close to 1.
    for (int i = 1; i < 24; ++i) {
        step();
        EXPECT_DOUBLE_EQ(s->alpha, i / 24.0);
    }
    EXPECT_EQ(s->stat, PopUp::STAT_OPENING);
    step();
    EXPECT_EQ(s->stat, PopUp::STAT_OPENED);
    EXPECT_EQ(s->alpha, 1);

    s->_close();
    // Closing is not closed: this stays false until all 24 steps of the fade-out have run.
    EXPECT_FALSE(mgr.isClosed_Pop<S>());
    step(23);
    EXPECT_FALSE(mgr.isClosed_Pop<S>());
    step();
    EXPECT_TRUE(mgr.isClosed_Pop<S>());
    EXPECT_EQ(s->x, PopUp::PARK_X);
    EXPECT_FALSE(s->visible);
    EXPECT_EQ(s->alpha, 0);
    // The OPENING hook runs before the popup is told it is in front.
    EXPECT_EQ(g_log, (std::vector<std::string>{"S:OPENING", "S.toSaizenmen", "S:OPENED", "S:CLOSING", "S:CLOSED"}));
}

TEST_F(Popups, ClosingWhileOpeningKeepsTheCountedSteps)
{
    auto* s = mgr.regist<S>(0);
    mgr._init();
    mgr.openPopUp<S>();
    step(10);
    s->_close();
    // Opacity jumps to full, but the count goes on from 10. The next step therefore shows 1 -
    // 11/24, and the popup closes after 14 more steps instead of 24.
    EXPECT_EQ(s->alpha, 1);
    step();
    EXPECT_DOUBLE_EQ(s->alpha, 1 - 11 / 24.0);
    step(12);
    EXPECT_EQ(s->stat, PopUp::STAT_CLOSING);
    step();
    EXPECT_EQ(s->stat, PopUp::STAT_CLOSED);
}

TEST_F(Popups, ZeroSecondsEndOnTheFirstStepAndFadeTypes)
{
    auto* q = mgr.regist<Quick>(0);
    auto* fc = mgr.regist<FadeClose>(1);
    auto* fo = mgr.regist<FadeOpen>(2);
    auto* nf = mgr.regist<NoFade>(3);
    mgr._init();
    q->_open();
    // The popups are stepped directly, because the manager would hold back those behind the front
    // one.
    q->play_loop();
    EXPECT_EQ(q->stat, PopUp::STAT_OPENED);
    q->_close();
    q->play_loop();
    EXPECT_EQ(q->stat, PopUp::STAT_CLOSED);

    fc->_open();
    // Without a fade-in the popup is at full opacity from the start, yet it still takes its 12
    // steps to count as opened.
    EXPECT_EQ(fc->alpha, 1);
    fo->_open();
    EXPECT_EQ(fo->alpha, 0);
    nf->_open();
    for (int i = 0; i < 12; ++i) {
        fc->play_loop();
        fo->play_loop();
        nf->play_loop();
        EXPECT_EQ(fc->alpha, 1);
        EXPECT_EQ(nf->alpha, 1);
    }
    EXPECT_EQ(fo->stat, PopUp::STAT_OPENED);
    fc->_close();
    fo->_close();
    nf->_close();
    fc->play_loop();
    fo->play_loop();
    nf->play_loop();
    EXPECT_DOUBLE_EQ(fc->alpha, 1 - 1 / 12.0);
    EXPECT_EQ(fo->alpha, 1);
    EXPECT_EQ(nf->alpha, 1);
}

TEST_F(Popups, SlideInMovesEvenlyToHome)
{
    auto* p = mgr.regist<Sliding>(0);
    mgr._init();
    // Starts at y 280 with its home at 40: 240 over 24 steps is 10 a step.
    p->_open(100, 280);
    EXPECT_EQ(p->y, 280);
    p->play_loop();
    EXPECT_DOUBLE_EQ(p->y, 280 - 10);
    for (int i = 0; i < 23; ++i)
        p->play_loop();
    EXPECT_EQ(p->y, 40);
    EXPECT_EQ(p->x, 100);
}

TEST_F(Popups, BothClosingTheLastStillRunsItsClosedHooks)
{
    auto* s = mgr.regist<S>(0);
    auto* n = mgr.regist<N>(1);
    mgr._init();
    hookAll<S>("S");
    hookAll<N>("N");
    mgr.openPopUp<S>();
    step(8);
    mgr.openPopUp<N>();
    n->_close();
    // N is already closing, so S behind it keeps stepping: 8 + 2 = 10.
    step(2);
    s->_close(); // S has counted 10 steps, N 2: S finishes first, N last
    g_log.clear();
    // S needs 14 more steps and N 22, so 30 cover both. No front call is logged, since S was
    // closing too when N ended.
    step(30);
    EXPECT_EQ(g_log, (std::vector<std::string>{"S:CLOSED", "N:CLOSED"}));
    EXPECT_EQ(mgr.saizenmenPop(), nullptr);
    EXPECT_FALSE(mgr.isActive_Group(0));
    EXPECT_TRUE(mgr.isClosed_Group(1));
}

TEST_F(Popups, OpeningHookOfABaseClassFiresForItsSubclass)
{
    mgr.regist<S>(0);
    auto* sub = mgr.regist<SubOfS>(0);
    mgr._init();
    mgr.registPopUpEvent<S>(PopUpEvent::OPENING, [] { g_log.push_back("S-hook"); });
    mgr.openPopUp<SubOfS>();
    // Counted rather than compared with the whole log, which also holds the front call of the
    // popup.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "S-hook"), 1);
    EXPECT_EQ(sub->stat, PopUp::STAT_OPENING);
}

TEST_F(Popups, UnregisteredClassesAndEmptyGroupsAnswerQuietly)
{
    mgr._init();
    EXPECT_EQ(mgr.openPopUp<S>(), nullptr);
    EXPECT_EQ(mgr.getPopUp<S>(), nullptr);
    // Reserving a class that was never registered leaves nothing behind, so the step below has
    // nothing to open.
    mgr.openYoyaku<S>();
    mgr.registPopUpEvent<S>(PopUpEvent::OPENED, [] { g_log.push_back("x"); });
    EXPECT_FALSE(mgr.isActive_Pop<S>());
    // A class that isn't registered counts as closed, as does a group with no popups.
    EXPECT_TRUE(mgr.isClosed_Pop<S>());
    EXPECT_FALSE(mgr.isActive_Group(7));
    EXPECT_FALSE(mgr.isExistYoyaku(7));
    EXPECT_TRUE(mgr.isClosed_Group(7));
    step();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Popups, ClosedPopupRestsParkedAndInitAddsOnTop)
{
    // Takes index 0, so the check at the end shows that _init adds the popup above what is already
    // there. Until then a registered popup has no parent.
    scene.addChild(std::make_unique<rt::Sprite>());
    auto* s = mgr.regist<S>(0);
    EXPECT_EQ(s->parent(), nullptr);
    EXPECT_EQ(s->x, PopUp::PARK_X);
    EXPECT_FALSE(s->visible);
    mgr._init();
    EXPECT_EQ(scene.getChildIndex(*s), 1);
}
