/*
 * Exercises the board through its saved cell values, its taps and its per-frame loop. A test
 * writes the cells, builds the board from them, acts, runs some frames and then compares the cell
 * states, the saved numbers and what the fake scene and the sound record have noted. Merges need a
 * fixed order: choose the source cell, raise the target's number, then start the clip. Saved
 * numbers change at once while the cell state follows the animation, so the two are checked
 * separately.
 */
#include "LaneFixture.h"

#include "lane/Base.h"
#include "lane/YokokuMC.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/MergeMC.h"
#include "lane/pieces/Shari.h"
#include "lane/pieces/ShariFallEffect.h"
#include "lane/pieces/ShariMachinePanel.h"
#include "lane/ShariSetMachine.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

using namespace lanetest;

namespace {

class BaseTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        st().rank(30);
    }
    Base& build(const std::vector<int32_t>& cells = {})
    {
        setBoard(cells);
        base = makeBoard();
        return *base;
    }
    // The board is held by the fixture and not put on the stage, so its loop is called by hand,
    // followed by a tick of the clock.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            base->play_loop();
            tick();
        }
    }
    int32_t stat(int32_t i) const { return base->gridStats()[static_cast<size_t>(i)]; }
    // Puts the pointer on a cell's centre, offset by (dx, dy).
    void pointAt(int32_t cell, double dx = 0, double dy = 0)
    {
        MC_SUSHI_Container* h = base->getSushi(cell);
        // Cell positions are in the board's own coordinates and are converted to global ones for
        // the pointer.
        rt::Point p = base->localToGlobal({h->x + dx, h->y + dy});
        scene->pointer = p;
    }

    std::unique_ptr<Base> base;
};

TEST_F(BaseTest, CellStatesComeFromTheSavedValues)
{
    // The three values show the coding of a saved cell: -1 is empty, 0 is rice and anything above
    // is the sushi's number.
    Base& b = build({-1, 0, 7});
    EXPECT_EQ(stat(0), Base::GRID_STAT_NONE);
    EXPECT_EQ(stat(1), Base::GRID_STAT_SHARI);
    EXPECT_EQ(stat(2), Base::GRID_STAT_SUSHI);
    b.setGridSushiNo(0, 4);
    EXPECT_EQ(stat(0), Base::GRID_STAT_SUSHI);
    EXPECT_EQ((*st().sushisAtBase)[0], 4);
    // Cells run from 0 to 17, so 18 and -1 lie just outside; the calls only have to return.
    b.setGridSushiNo(18, 4);
    b.setGridSushiNo(-1, 4);
}

TEST_F(BaseTest, RiceTapTopsTheCellAndCountsIt)
{
    rt::SeededRandom rnd(3);
    rt::setRandom(&rnd);
    Base& b = build({0});
    sounds().clear();
    b.onShariDown(0);
    b.onShariDown(0); // a second tap waits for the first
    frames(1);
    EXPECT_EQ(stat(0), Base::GRID_STAT_SUSHI);
    EXPECT_GT((*st().sushisAtBase)[0], 0);
    EXPECT_EQ(st().log_putNetaCnt(), 1u);
    EXPECT_EQ(sounds().count(LaneSound::SYSTEM_PUT), 1);
    EXPECT_EQ(scene->bounces, 1);
    ASSERT_EQ(scene->netaFlights.size(), 1u);
}

TEST_F(BaseTest, ToppedSushiIsDrawnAtOnceWhenNoFlightStarts)
{
    // With no flight there is nothing to reveal the sushi later, so the board has to show it in
    // the same frame.
    scene->flightsFree = false;
    Base& b = build({0});
    b.onShariDown(0);
    frames(1);
    EXPECT_TRUE(b.getSushi(0)->visible) << "the topped sushi stays hidden";
    EXPECT_FALSE(b.getShari(0)->visible);
}

TEST_F(BaseTest, FestivalTapUsesItsToppingThenTheLottery)
{
    // One festival topping is left: the first tap takes 42 and brings the count to 0, and the
    // second has to draw from the lottery.
    st().tairyouNokoriCnt(1);
    st().tairyouNetaNo(42);
    Base& b = build({0, 0});
    b.onShariDown(0);
    frames(1);
    EXPECT_EQ((*st().sushisAtBase)[0], 42);
    EXPECT_EQ(st().tairyouNokoriCnt(), 0);
    b.onShariDown(1);
    frames(1);
    EXPECT_NE((*st().sushisAtBase)[1], 42);
}

TEST_F(BaseTest, FeverModeIgnoresTapsAndRice)
{
    Base& b = build({0, 5});
    b.mode = Base::MODE_FEVER;
    b.onShariDown(0);
    b.onSushiOver(1);
    frames(1);
    EXPECT_EQ(stat(0), Base::GRID_STAT_SHARI);
    EXPECT_TRUE(scene->baseDrags.empty());
    // Cell 2 is empty and would otherwise take rice, so the refusal comes from the mode.
    EXPECT_FALSE(b.setShari(2));
}

TEST_F(BaseTest, MergeTargetIsStrictlyWithinSeventyOfThePointerLowestCellFirst)
{
    Base& b = build({5, 5, 5});
    // Cell 0 is the sushi being dragged, which leaves cells 1 and 2 as possible partners.
    b.selectGridIndex = 0;
    rt::Sprite holder;
    // A distance of 69 still hits and 70 does not. At 70 another cell may be in reach, so the
    // check below only rules out cell 1.
    pointAt(1, 69, 0);
    EXPECT_EQ(b.getMergeTarget(5, holder), b.getSushi(1));
    pointAt(1, 70, 0);
    MC_SUSHI_Container* t = b.getMergeTarget(5, holder);
    EXPECT_NE(t, b.getSushi(1));
    // The pointer is right on the cell, so only the differing number, 4 against 5, can refuse it.
    pointAt(1);
    EXPECT_EQ(b.getMergeTarget(4, holder), nullptr);
}

TEST_F(BaseTest, MergePreviewSoundsOncePerNewTarget)
{
    // Two 5s make a 6, which is no news while the newest is 50, so the ordinary preview shows.
    // With the newest lowered to 5 further down, the same merge brings up the other preview and
    // its shine.
    st().newestSushiNo(50);
    Base& b = build({5, 5, 5});
    sounds().clear();
    b.displayMergeTarget(1);
    b.displayMergeTarget(1);
    EXPECT_TRUE(b.mergeYokoku_mc->isActive());
    EXPECT_EQ(sounds().count(LaneSound::SYSTEM_PICKUP), 1);
    b.displayMergeTarget(2);
    EXPECT_EQ(sounds().count(LaneSound::SYSTEM_PICKUP), 2);
    b.displayMergeTarget(-1);
    EXPECT_FALSE(b.mergeYokoku_mc->isActive());
    st().newestSushiNo(5);
    b.displayMergeTarget(1);
    EXPECT_TRUE(b.newYokoku_mc->isActive());
    EXPECT_EQ(sounds().count(LaneSound::EFFECT_SHINE), 1);
    b.displayMergeTarget(-1);
    EXPECT_FALSE(sounds().sounding(LaneSound::EFFECT_SHINE)) << "the shine goes on after its preview";
}

TEST_F(BaseTest, MergeAtTheCapChangesNothing)
{
    // 96 is the highest number, so a matching pair of them neither merges nor shows a preview.
    Base& b = build({96, 96});
    EXPECT_FALSE(b.lvupSushi(1));
    EXPECT_EQ((*st().sushisAtBase)[1], 96);
    b.displayMergeTarget(1);
    EXPECT_FALSE(b.newYokoku_mc->isActive());
    EXPECT_FALSE(b.mergeYokoku_mc->isActive());
}

TEST_F(BaseTest, MergeAnimationEndsInASushiOfTheRaisedNumber)
{
    Base& b = build({5, 5});
    b.selectGridIndex = 0;
    ASSERT_TRUE(b.lvupSushi(1));
    b.selectMerge(1);
    // The source is emptied and the 6 saved as soon as the merge starts; only the target's state
    // waits for the clip to end.
    EXPECT_EQ(stat(0), Base::GRID_STAT_NONE);
    EXPECT_EQ(stat(1), Base::GRID_STAT_MERGE);
    EXPECT_EQ((*st().sushisAtBase)[1], 6);
    frames(40);
    EXPECT_EQ(stat(1), Base::GRID_STAT_SUSHI);
    EXPECT_EQ(scene->expEffects, 1);
}

TEST_F(BaseTest, AnEarlierMergeClipDoesNotCompleteACellAnotherMergeStillRunsOn)
{
    Base& b = build({5, 5, 6});
    b.selectGridIndex = 0;
    b.lvupSushi(1);
    b.selectMerge(1);
    // The first clip is halfway when the second merge begins. After 20 more frames the first has
    // run its 40 and must leave the cell alone, since the second has run only 20; the last 20
    // finish it. The number goes from 5 to 6 to 7.
    frames(20);
    b.selectGridIndex = 2; // a 6 dropped on the running merge
    ASSERT_TRUE(b.lvupSushi(1));
    b.selectMerge(1);
    frames(20); // the first clip ends meanwhile
    EXPECT_EQ(stat(1), Base::GRID_STAT_MERGE);
    frames(20);
    EXPECT_EQ(stat(1), Base::GRID_STAT_SUSHI);
    EXPECT_EQ((*st().sushisAtBase)[1], 7);
}

TEST_F(BaseTest, ASixthMergeEndsTheClipFurthestAlong)
{
    // Cells 2k and 2k + 1 hold the pair k + 1. The merges start one frame apart, so the one on
    // cell 1 is furthest along when the sixth needs a clip.
    Base& b = build({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6});
    for (int32_t k = 0; k < 5; ++k) {
        b.selectGridIndex = 2 * k;
        b.lvupSushi(2 * k + 1);
        b.selectMerge(2 * k + 1);
        frames(1);
    }
    b.selectGridIndex = 10;
    b.lvupSushi(11);
    b.selectMerge(11);
    EXPECT_EQ(stat(1), Base::GRID_STAT_SUSHI) << "the oldest merge was not ended at once";
    EXPECT_EQ(stat(11), Base::GRID_STAT_MERGE);
}

TEST_F(BaseTest, TappingAMergeClipAfterItsMergeMomentPicksUpTheSushi)
{
    Base& b = build({5, 5});
    b.selectGridIndex = 0;
    b.lvupSushi(1);
    b.selectMerge(1);
    frames(2);
    // The argument is the clip and not the cell. After two frames the tap is too early to count;
    // the second tap comes 17 frames in and picks up sushi 6 from cell 1.
    b.onMergeMCDown(0);
    frames(1);
    EXPECT_TRUE(scene->baseDrags.empty()) << "tapped before its merge moment";
    frames(14);
    b.onMergeMCDown(0);
    frames(1);
    ASSERT_EQ(scene->baseDrags.size(), 1u);
    EXPECT_EQ(scene->baseDrags[0], (std::vector<int32_t>{6, 1}));
}

TEST_F(BaseTest, SecondRiceDropFinishesTheFirstFall)
{
    Base& b = build();
    ASSERT_TRUE(b.setShari(0));
    EXPECT_EQ(stat(0), Base::GRID_STAT_SHARI_FALL);
    // The second drop does not wait for the first to land: cell 0 is completed on the spot and the
    // fall starts anew for cell 1.
    ASSERT_TRUE(b.setShari(1));
    EXPECT_EQ(stat(0), Base::GRID_STAT_SHARI);
    EXPECT_EQ(stat(1), Base::GRID_STAT_SHARI_FALL);
    frames(20);
    EXPECT_EQ(stat(1), Base::GRID_STAT_SHARI);
}

// The dispenser's rice is drawn falling onto the very cell it fills, and once it lands that
// cell, and no other, shows rice.
TEST_F(BaseTest, RiceIsSeenFallingOntoTheCellItFillsAndLandsThere)
{
    Base& b = build();
    ShariFallEffect* fall = nullptr;
    for (int i = 0; i < b.numChildren(); ++i)
        if (auto* f = dynamic_cast<ShariFallEffect*>(b.getChildAt(i)))
            fall = f;
    ASSERT_NE(fall, nullptr);
    const int32_t used = b.usedCells();
    // With three cells in use the first, middle and last are still different ones: 0, 1 and 2.
    ASSERT_GE(used, 3);
    for (int32_t cell : {0, used / 2, used - 1}) {
        SCOPED_TRACE(cell);
        ASSERT_TRUE(b.setShari(cell));
        EXPECT_TRUE(fall->visible);
        EXPECT_EQ(fall->x, b.getShari(cell)->x);
        EXPECT_EQ(fall->y, b.getShari(cell)->y);
        EXPECT_FALSE(b.getShari(cell)->visible) << "the falling rice stands for the cell until it lands";
        // One frame more than the fall's length, so that the landing has been handled too.
        frames(ShariFallEffect::FRAME_LENGTH + 1);
        EXPECT_FALSE(fall->visible);
        for (int32_t i = 0; i < used; ++i)
            EXPECT_EQ(b.getShari(i)->visible, i == cell) << "cell " << i;
        // Empties the cell and redraws it, or its rice would show up in the next turn's check of
        // all cells.
        b.setGridSushiNo(cell, -1);
        b.updateTarget(cell);
    }
}

TEST_F(BaseTest, UndoPrefersTheSourceCellThenTheLowestFreeCellInUse)
{
    // Rice counts as free here, so cell 1 is chosen ahead of the empty cell 3, while the sushi on
    // cell 0 blocks it.
    Base& b = build({5, 0, 6, -1});
    EXPECT_TRUE(b.canGomiBack(1));
    EXPECT_FALSE(b.canGomiBack(0));
    EXPECT_FALSE(b.canGomiBack(18));
    EXPECT_EQ(b.getCanGomiBackGridIndex(), 1);
}

TEST_F(BaseTest, TutorialRedrawsSetOneBitEach)
{
    st().tutoCount(0);
    Base& b = build({5});
    EXPECT_EQ(st().tutoCount(), 1u);
    b.updateTarget(0);
    EXPECT_EQ(st().tutoCount(), 3u);
    b.updateTarget(0);
    EXPECT_EQ(st().tutoCount(), 3u) << "TUTO_PUT2 needs TUTO_LANE";
    // Adding bit 16 gives 19, and the next redraw sets 32 as well, making 51; without bit 16 the
    // redraw before this left the value at 3.
    st().tutoCount(3 | 16);
    b.updateTarget(0);
    EXPECT_EQ(st().tutoCount(), 3u | 16u | 32u);
}

TEST_F(BaseTest, RainingRiceCountdownBeepsAndTurnsRedInItsLastSeconds)
{
    // The first frame takes the count from 100 to 99, shows 4 and beeps once. The 30 frames
    // without input take nothing off, the next 99 bring it to 0 with four more beeps, and one
    // further frame hides the display.
    st().shariHoudaiFrameCnt(100);
    Base& b = build();
    sounds().clear();
    frames(1);
    EXPECT_TRUE(b.sharihoudai_mc->visible);
    EXPECT_EQ(b.time_text->text(), "4");
    EXPECT_EQ(sounds().count(LaneSound::EFFECT_PI), 1);
    scene->mouseEvent = false;
    frames(30);
    EXPECT_EQ(st().shariHoudaiFrameCnt(), 99) << "the countdown stands still while input is off";
    scene->mouseEvent = true;
    frames(99);
    EXPECT_EQ(sounds().count(LaneSound::EFFECT_PI), 5);
    frames(1);
    EXPECT_FALSE(b.sharihoudai_mc->visible);
}

} // namespace

namespace {
// Fault mended: the tap that ends the dispenser's cool-down starts the dispenser in that very
// frame instead of leaving the panel up until the next once-a-second check.
TEST_F(BaseTest, TheTapThatEndsTheCoolDownStartsTheDispenserAtOnce)
{
    // The stock is empty and 890000 of the 900000 ms have passed, so the dispenser stays off and
    // its panel is up.
    st().shariMachineStockCnt(0);
    st().lastShariMcDeactiveTime(Main::gameTime() - (900000 - 10000)); // 10 s of cool-down left
    Base& b = build();
    frames(30);
    ASSERT_FALSE(b.shariSetMachine()->isActive());
    ASSERT_TRUE(b.shariMachine_panel->isActive());
    // The panel slides open on its own timeline: run the board on the stage for that.
    auto& holder = owner->addChild(std::move(base));
    // The fixture's own pointer was moved from and is now empty, so frames() can no longer be
    // used; the loop below does its work and runs the stage as well.
    b.shariMachine_panel->pressOpen();
    for (int i = 0; i < 20 && b.shariMachine_panel->panelStat() != ShariMachinePanel::PANEL_OPENED; ++i) {
        holder.play_loop();
        tick();
        stage_->runFrame();
    }
    ASSERT_EQ(b.shariMachine_panel->panelStat(), ShariMachinePanel::PANEL_OPENED);
    for (int tap = 0; tap < 4; ++tap) {
        b.shariMachine_panel->pressPanel();
        // Only the panel's loop runs here and not the board's, so the start has to come from the
        // tap that uses up the last of the ten seconds.
        b.shariMachine_panel->play_loop();
    }
    EXPECT_TRUE(b.shariSetMachine()->isActive());
    EXPECT_FALSE(b.shariMachine_panel->isActive());
}
} // namespace
