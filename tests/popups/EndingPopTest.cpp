/*
 * Tests the ending popup and the sushi belts that move behind its animation. The popup tests open
 * it through the manager and count frames, since the close button, the saved flag and the belt
 * movement all hang on its state. The belt tests build a SushiBelt directly and call play_loop
 * themselves, with scripted random draws fixing which sushi each slot gets. Those draws must be
 * installed before the belt is constructed, because its constructor already uses them.
 */
#include "FeatureSupport.h"

#include "platform/MovieClip.h"
#include "popups/EndingPop.h"
#include "popups/HolderPicture.h"
#include "popups/SushiBelt.h"
#include "sound/SOUND_ID.h"

using namespace poptest;

namespace {
struct Ending : FeatureFixture {
    EndingPop* pop = nullptr;
    void SetUp() override
    {
        FeatureFixture::SetUp();
        enter([this](PopTestScene& s) { pop = s.popupManager->regist<EndingPop>(0); });
    }
    void openEnding()
    {
        popups().openYoyaku<EndingPop>();
        frame(12);
        ASSERT_EQ(pop->stat, PopUp::STAT_OPENED);
    }
    bool closeShown() { return pop->findPart("close_btn")->visible; }
};
} // namespace

TEST_F(Ending, TheCloseButtonShowsOnlyOnceTheAnimationHasReachedItsLastFrame)
{
    ASSERT_EQ(pop->ending().totalFrames(), 124);
    // The second round shows that reopening rewinds the animation to frame 1 and hides the close
    // button again.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        popups().openYoyaku<EndingPop>();
        frame();
        EXPECT_EQ(pop->ending().currentFrame(), 1);
        EXPECT_FALSE(pop->ending().visible) << "frame 1 rests hidden";
        frame(11);
        ASSERT_EQ(pop->stat, PopUp::STAT_OPENED);
        EXPECT_EQ(pop->ending().currentFrame(), 2) << "it plays from the end of the opening";
        // Twelve frames have brought it to frame 2, so 121 more reach 2 + 121 = 123, one short of
        // the end.
        frame(121);
        EXPECT_EQ(pop->ending().currentFrame(), 123);
        EXPECT_FALSE(closeShown());
        // The button is still hidden when the tap lands, so nothing closes. The same step moves
        // the animation to frame 124, which then shows the button.
        tapAndStep(*pop->findPart("close_btn"));
        EXPECT_EQ(pop->stat, PopUp::STAT_OPENED) << "a hidden button takes no tap";
        EXPECT_TRUE(closeShown());
        EXPECT_TRUE(pop->dispComplete());
        frame(30);
        EXPECT_EQ(pop->ending().currentFrame(), 124) << "and stays there";
        pop->_close();
        frame(10);
    }
}

TEST_F(Ending, ClosingRecordsThatTheEndingWasSeen)
{
    traceClosing<EndingPop>("hook");
    openEnding();
    // From frame 2, 122 steps would reach the last frame; 125 leave a small margin.
    frame(125);
    ASSERT_TRUE(closeShown());
    // Keeps only what the tap causes, so that the order can be checked: the closing hook runs
    // before the button sound.
    trail.clear();
    tapAndStep(*pop->findPart("close_btn"));
    EXPECT_EQ(pop->stat, PopUp::STAT_CLOSING);
    EXPECT_EQ(trail, (std::vector<std::string>{"hook", "se:" + std::to_string(SOUND_ID::SYSTEM_BUTTON)}));
    EXPECT_EQ(st().endDispFlg(), 1u);
    EXPECT_EQ(saved("endDispFlg"), "1");
}

TEST_F(Ending, TheBeltsMoveOnlyWhileTheEndingIsNotClosed)
{
    SushiBelt& top = pop->beltTop();
    double x0 = top.container(0).x;
    frame(10);
    EXPECT_DOUBLE_EQ(top.container(0).x, x0);
    openEnding();
    // A belt moves 5 per step, so the 12 opening steps shift it by 60.
    EXPECT_DOUBLE_EQ(top.container(0).x, x0 + 5 * 12) << "also while opening";
    pop->_close();
    frame(8);
    ASSERT_EQ(pop->stat, PopUp::STAT_CLOSED);
    double x1 = top.container(0).x;
    // Of the 8 closing frames, 7 move the belt and the 8th closes the popup. Together with the
    // opening that is 19 steps, or 95.
    EXPECT_DOUBLE_EQ(x1, x0 + 5 * (12 + 7)) << "and while closing, up to the step that ends it";
    frame(10);
    popups().openPopUp<EndingPop>();
    EXPECT_DOUBLE_EQ(top.container(0).x, x1) << "they keep their places between showings";
}

namespace {
// The belts alone, on scripted draws (a draw of r gives sushi trunc(r x 96) + 1).
struct Belt : FeatureFixture {
    statetest::ScriptedRandom draws;
    void SetUp() override
    {
        FeatureFixture::SetUp();
        rt::setRandom(&draws);
    }
    // The added 0.5 aims at the middle of a sushi's range, away from rounding at its edges. Sushi
    // 40 gives 39.5 / 96; times 96 and truncated that is 39, plus 1 is 40.
    static double drawOf(int sushiNo) { return (sushiNo - 1 + 0.5) / 96; }
};
} // namespace

TEST_F(Belt, ARightwardBeltFillsFromItsStartAndHidesPastItsEnd)
{
    // Nine draws fill the slots and the tenth is left for the first reissue. A belt with another
    // number of slots would need this list changed.
    for (int n = 1; n <= 9; ++n)
        draws.values.push_back(drawOf(n));
    draws.values.push_back(drawOf(40));
    SushiBelt belt(SushiBelt::SYMBOL_RIGHT);
    ASSERT_EQ(belt.muki(), SushiBelt::MUKI_RIGHT);
    ASSERT_LT(belt.startX(), belt.endX());
    // Slots stand 90 apart with one on the start itself, hence the + 1: a span of 720 gives 720 /
    // 90 + 1 = 9.
    auto count = static_cast<size_t>((belt.endX() - belt.startX()) / 90) + 1;
    ASSERT_EQ(belt.containerNum(), count);
    EXPECT_EQ(rt::findChild<rt::DisplayObject>(belt, "start_marker"), nullptr) << "the markers are read and dropped";
    for (size_t i = 0; i < count; ++i) {
        EXPECT_DOUBLE_EQ(belt.container(i).x, belt.startX() + 90.0 * static_cast<double>(i));
        EXPECT_EQ(belt.sushiNo(i), static_cast<int>(i) + 1);
        EXPECT_TRUE(belt.isActive(i));
    }
    size_t lastSlot = count - 1;
    int stepsOut = 0;
    while (belt.isActive(lastSlot)) {
        belt.play_loop();
        ++stepsOut;
    }
    EXPECT_GT(belt.container(lastSlot).x, belt.endX());
    EXPECT_FALSE(belt.container(lastSlot).visible);
    EXPECT_DOUBLE_EQ(belt.container(0).x, belt.startX() + 5.0 * stepsOut);
    // The 20th step reissues the idle slot at the start with a new sushi, the next only 20 later.
    while (stepsOut < 19) {
        belt.play_loop();
        ++stepsOut;
    }
    // Being idle is not enough: after 19 steps the slot still waits for the 20th.
    EXPECT_FALSE(belt.isActive(lastSlot));
    belt.play_loop();
    EXPECT_TRUE(belt.isActive(lastSlot));
    EXPECT_TRUE(belt.container(lastSlot).visible);
    EXPECT_DOUBLE_EQ(belt.container(lastSlot).x, belt.startX());
    EXPECT_EQ(belt.sushiNo(lastSlot), 40);
}

TEST_F(Belt, ALeftwardBeltStartsBeyondItsStartAndWithAllBusyOnlyResetsItsCount)
{
    SushiBelt belt(SushiBelt::SYMBOL_LEFT);
    ASSERT_EQ(belt.muki(), SushiBelt::MUKI_LEFT);
    // Slot 1 lies to the right of the start, so it has yet to enter while slot 0 is already there.
    EXPECT_DOUBLE_EQ(belt.container(1).x, belt.startX() + 90);
    for (int i = 0; i < 20; ++i)
        belt.play_loop();
    for (size_t i = 0; i < belt.containerNum(); ++i) {
        EXPECT_TRUE(belt.isActive(i));
        // Twenty steps of 5 to the left make 100. No slot was idle on the 20th, so none was put
        // back at the start.
        EXPECT_DOUBLE_EQ(belt.container(i).x, belt.startX() + 90.0 * static_cast<double>(i) - 100);
    }
    int steps = 20;
    while (belt.isActive(0)) {
        belt.play_loop();
        ++steps;
    }
    EXPECT_LT(belt.container(0).x, belt.endX());
    // Idle since step `steps`; reissued at the next step that is a multiple of 20.
    int due = (steps / 20 + 1) * 20;
    // Stops one step before the reissue. If the slot went idle at step 47, due is (47 / 20 + 1) *
    // 20 = 60; at exactly 40 it is also 60, not 40.
    while (steps < due - 1) {
        belt.play_loop();
        ++steps;
    }
    EXPECT_FALSE(belt.isActive(0));
    belt.play_loop();
    EXPECT_TRUE(belt.isActive(0));
    EXPECT_DOUBLE_EQ(belt.container(0).x, belt.startX());
}

namespace {
// The sushi table without a row for sushi 49.
struct BeltWithoutARow : Belt {
    void SetUp() override
    {
        // Replaces the file source, not the table source, because the sushi table is read through
        // readTextFile.
        files = withoutRow(&Pro::readTextFile, Pro::FILENAME_SUSHINETA_TABLE, 49);
        Belt::SetUp();
    }
};
} // namespace

TEST_F(BeltWithoutARow, ASushiWithoutARowShowsQuestionMarksAndNoPicture)
{
    ASSERT_EQ(pro->getSushinetaPrm(49), nullptr);
    // Slot 0 gets sushi 48, whose row is intact, as a comparison for sushi 49 in slot 1.
    draws.values = {drawOf(48), drawOf(49)};
    SushiBelt belt(SushiBelt::SYMBOL_RIGHT);
    auto mark = [&](size_t i) { return rt::child(belt.container(i), "unknown_text").visible; };
    EXPECT_FALSE(mark(0));
    EXPECT_EQ(belt.sushiNo(1), 49);
    EXPECT_TRUE(mark(1));
    EXPECT_EQ(rt::findChild<rt::DisplayObject>(belt.container(1), "placeholder"), nullptr);
}
