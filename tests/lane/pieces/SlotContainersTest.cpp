/*
 * Checks the three holders that carry sushi or plates: the numbered cell, the rotating lane slot
 * and the piece under the pointer. They share the verbs _set, _on, _off and _del, but differ in
 * what _del leaves behind, which the tests pin down for each. The drag tests also send pointer
 * moves through the stage and call play_loop by hand, so each step of a drag can be seen. The
 * longest drag is kept in the saved states, and is checked again after a restart.
 */
#include "PieceFixture.h"

#include "lane/pieces/DragContainer.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/SushiNoPlate.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/Sprite.h"

#include <gtest/gtest.h>

using piecetest::PieceFixture;

namespace {

using Cell = PieceFixture;

// Filling and showing are separate steps: _set stores the picture while the cell stays hidden, and
// _on makes it visible. After _del the cell is empty again and sushiNo() is back at -1.
TEST_F(Cell, StartsHiddenAndShowsOnlyWhenSwitchedOn)
{
    MC_SUSHI_Container c(4);
    EXPECT_EQ(c.no(), 4);
    EXPECT_FALSE(c.visible);
    EXPECT_TRUE(c.isDeactive());
    EXPECT_EQ(c.sushiNo(), -1);
    EXPECT_EQ(c.getChildByName("dummy_mc"), nullptr);

    c._set(factory->getMC_SUSHI(9), false);
    EXPECT_FALSE(c.visible);
    EXPECT_EQ(c.sushiNo(), 9);
    c._on();
    EXPECT_TRUE(c.visible);
    EXPECT_EQ(c.alpha, 1);
    EXPECT_TRUE(c.mouseEnabled);
    EXPECT_FALSE(c.number_mc->visible);
    c.updateNumberDisplay(true);
    EXPECT_TRUE(c.number_mc->visible);
    // The badge has to be the last child, since later children are drawn over earlier ones and the
    // picture would cover it.
    EXPECT_EQ(c.getChildIndex(*c.number_mc), c.numChildren() - 1);

    c._off();
    EXPECT_EQ(c.alpha, 0.4);
    EXPECT_FALSE(c.mouseEnabled);
    c._del();
    EXPECT_TRUE(c.isDeactive());
    EXPECT_EQ(c.sushiNo(), -1);
}

// Number 300 has no picture, so the whole call is dropped: the cell keeps sushi 3, and the badge
// stays on although false was passed.
TEST_F(Cell, SetWithoutPictureChangesNothing)
{
    MC_SUSHI_Container c(0);
    c._set(factory->getMC_SUSHI(3), true);
    c._set(factory->getMC_SUSHI(300), false);
    EXPECT_EQ(c.sushiNo(), 3);
    EXPECT_TRUE(c.number_mc->visible);
}

// The preview tells three states apart. A dimmed cell stays visible at 0.4, a cell that is on is
// hidden and then restored, and a cell never switched on is not revealed by ending the preview.
TEST_F(Cell, MergePreviewHidesAndBringsBackOnlyACellThatIsOn)
{
    MC_SUSHI_Container off(1);
    off._off();
    off.displayCanMerge(false);
    EXPECT_TRUE(off.visible);
    EXPECT_EQ(off.alpha, 0.4);

    MC_SUSHI_Container on(2);
    on._on();
    on.displayCanMerge(true);
    EXPECT_FALSE(on.visible);
    on.displayCanMerge(false);
    EXPECT_TRUE(on.visible);

    MC_SUSHI_Container none(3);
    none.displayCanMerge(false);
    EXPECT_FALSE(none.visible);
}

using Slot = PieceFixture;

// A second _set replaces the first plate instead of stacking on it. Unlike the cell above, _del
// only hides the slot, and its piece can still be read.
TEST_F(Slot, HoldsOnePictureAtScaleEightTenthsAndKeepsItWhenHidden)
{
    LaneRotateContainer s(7);
    EXPECT_EQ(s.no(), 7);
    EXPECT_EQ(s.scaleX, 0.8);
    EXPECT_EQ(s.mc(), nullptr);
    EXPECT_EQ(LaneRotateContainer::HITAREA_RADIUS, 65);
    s._set(factory->getSushiPlate(4, 0));
    s._set(factory->getSushiPlate(6, 0));
    EXPECT_EQ(s.numChildren(), 1);
    ASSERT_NE(s.plate(), nullptr);
    EXPECT_EQ(s.plate()->sushiNo(), 6);
    EXPECT_FALSE(s.mouseChildren);
    s._on();
    EXPECT_TRUE(s.mouseEnabled);
    s._off();
    EXPECT_EQ(s.alpha, 0.4);
    EXPECT_FALSE(s.mouseEnabled);
    s._del();
    EXPECT_FALSE(s.visible);
    EXPECT_NE(s.mc(), nullptr);
}

class Drag : public PieceFixture {
protected:
    void SetUp() override
    {
        PieceFixture::SetUp();
        owner = &stage->addChild(std::make_unique<rt::Sprite>());
        holder = &owner->addChild(std::make_unique<DragContainer>(*owner, manager.get()));
    }
    // Queued pointer actions reach the stage when a frame runs, so the press is in place once this
    // returns.
    void pointer(double x, double y)
    {
        stage->queuePointer(rt::Stage::PointerAction::Down, x, y);
        frame();
    }
    rt::Sprite* owner = nullptr;
    DragContainer* holder = nullptr;
};

TEST_F(Drag, StaysPutUntilThePointerLeavesItsWholeUnitThenFollowsAbove)
{
    pointer(100.6, 200.2);
    holder->_set(factory->getSushiPlate(3, 0), 100, 200);
    EXPECT_TRUE(holder->isActive());
    EXPECT_EQ(holder->scaleX, 1.3);
    // 100.9 and 200.9 still lie in the whole unit 100, 200 where the press at 100.6, 200.2 fell,
    // so this is no drag yet.
    stage->queuePointer(rt::Stage::PointerAction::Move, 100.9, 200.9);
    frame();
    holder->play_loop();
    EXPECT_FALSE(holder->dragging());
    EXPECT_EQ(holder->x, 100);
    stage->queuePointer(rt::Stage::PointerAction::Move, 101.0, 200.0);
    frame();
    holder->play_loop();
    EXPECT_TRUE(holder->dragging());
    // The pass that notices the drag does not move the piece. The next one does, placing it at the
    // pointer's x and 35 units above it, here y 165.
    EXPECT_EQ(holder->x, 100);
    EXPECT_EQ(holder->y, 200);
    holder->play_loop();
    EXPECT_EQ(holder->x, 101.0);
    EXPECT_EQ(holder->y, 200.0 - 35);
}

TEST_F(Drag, RecordGrowsWithOneSaveOnlyOnFramesThatBeatIt)
{
    // With the record at 0, each of the 30 passes beats it, so it ends at 30.
    st().log_dragFramesMax(0);
    holder->_set(factory->getSushiPlate(3, 0), 0, 0);
    for (int i = 0; i < 30; ++i)
        holder->play_loop();
    EXPECT_EQ(st().log_dragFramesMax(), 30u);
    holder->_del();
    EXPECT_EQ(holder->frameCnt(), 0);
    // Saved at once: the store holds the record.
    manager.reset();
    StatesManager& again = restartGame();
    EXPECT_EQ(again.states().log_dragFramesMax(), 30u);

    // The first holder was built with the earlier manager, so the rest uses a new one on the
    // restarted game. Its 20 passes stay under 30 and leave the record alone.
    DragContainer second(*owner, &again);
    second._set(factory->getSushiPlate(3, 0), 0, 0);
    for (int i = 0; i < 20; ++i)
        second.play_loop();
    EXPECT_EQ(again.states().log_dragFramesMax(), 30u);
}

TEST_F(Drag, SetReplacesAHeldPlateAndDelReleasesIt)
{
    holder->_set(factory->getSushiPlate(3, 0), 0, 0);
    holder->_set(factory->getSushiPlate(5, 0), 0, 0);
    EXPECT_EQ(holder->numChildren(), 1);
    EXPECT_EQ(holder->sushiPlate()->sushiNo(), 5);
    holder->_del();
    EXPECT_FALSE(holder->isActive());
    EXPECT_EQ(holder->sushiPlate(), nullptr);
    EXPECT_EQ(holder->numChildren(), 0);
    // With nothing held, _del and play_loop do nothing, and no frame is counted.
    holder->_del();
    holder->play_loop();
    EXPECT_EQ(holder->frameCnt(), 0);
}

} // namespace
