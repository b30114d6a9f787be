#include "LaneFixture.h"

#include "lane/Base.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/Shari.h"
#include "shell/MyClickManager.h"

#include <gtest/gtest.h>

using namespace lanetest;

namespace {

// The board on the stage with the game's pointer manager: the finger's presses and slides reach
// it as pointer events, a millisecond late, and the board's frame step acts on them.
class BoardPointer : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        scene->click = &click;
        st().rank(30);
        putBoard();
    }
    // Rice on cell 0, cell 1 empty, sushi 5 and 7 on cells 2 and 3; a board already there goes.
    void putBoard()
    {
        if (board) {
            board->_remove();
            owner->removeChild(*board);
        }
        setBoard({0, -1, 5, 7});
        st().lastShariPutTime(clock.epochMs() + 60000); // no rice falls meanwhile
        board = &owner->addChild(makeBoard());
        board->x = 320;
        board->y = 330;
    }
    void TearDown() override
    {
        board->_remove();
        SceneFixture::TearDown();
    }
    rt::Point cell(int32_t i) const { return board->localToGlobal({board->getSushi(i)->x, board->getSushi(i)->y}); }
    void finger(rt::Stage::PointerAction a, rt::Point p)
    {
        scene->pointer = p;
        stage_->queuePointer(a, p.x, p.y);
        frames(2);
    }
    // Frames as the game runs them: input and the deferred pointer calls, then the board's step.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            tick();
            stage_->runFrame();
            board->play_loop();
        }
    }
    int32_t stat(int32_t i) const { return board->gridStats()[static_cast<size_t>(i)]; }

    MyClickManager click;
    Base* board = nullptr;
};

using Action = rt::Stage::PointerAction;

TEST_F(BoardPointer, AFingerOnRiceTopsIt)
{
    sounds().clear();
    finger(Action::Down, cell(0));
    EXPECT_EQ(stat(0), Base::GRID_STAT_SUSHI);
    EXPECT_GT((*st().sushisAtBase)[0], 0);
    EXPECT_EQ(sounds().count(LaneSound::SYSTEM_PUT), 1);
    finger(Action::Up, cell(0));
    EXPECT_EQ(st().log_putNetaCnt(), 1u);
}

TEST_F(BoardPointer, OnlyAPressTopsRiceNotAFingerSlidOntoIt)
{
    struct Case {
        const char* finger;
        rt::Point pressedAt;
    };
    const Case cases[] = {
        {"pressed on the empty cell beside it", cell(1)},
        {"pressed off the board", {cell(0).x, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finger);
        putBoard();
        sounds().clear();
        finger(Action::Down, c.pressedAt);
        finger(Action::Move, {cell(0).x + 4, cell(0).y});
        finger(Action::Move, cell(0));
        EXPECT_EQ(stat(0), Base::GRID_STAT_SHARI);
        EXPECT_EQ((*st().sushisAtBase)[0], 0);
        EXPECT_EQ(sounds().count(LaneSound::SYSTEM_PUT), 0);
        finger(Action::Up, cell(0));
        EXPECT_EQ(stat(0), Base::GRID_STAT_SHARI) << "nor does its release";
    }
    // The rice still answers a press.
    finger(Action::Down, cell(0));
    EXPECT_EQ(stat(0), Base::GRID_STAT_SUSHI);
    finger(Action::Up, cell(0));
}

TEST_F(BoardPointer, AFingerPressedOnASushiOrSlidOntoOnePicksItUp)
{
    finger(Action::Down, cell(2));
    ASSERT_EQ(scene->baseDrags.size(), 1u) << "a press on a sushi picks it up";
    EXPECT_EQ(scene->baseDrags[0], (std::vector<int32_t>{5, 2}));
    EXPECT_DOUBLE_EQ(board->getSushi(2)->alpha, 0.4);
    finger(Action::Up, cell(2));
    board->resetCtrl();
    board->update();

    // Pressed on the empty cell beside it and slid across the sushi of cell 3.
    finger(Action::Down, cell(1));
    EXPECT_EQ(scene->baseDrags.size(), 1u);
    finger(Action::Move, cell(3));
    ASSERT_EQ(scene->baseDrags.size(), 2u);
    EXPECT_EQ(scene->baseDrags[1], (std::vector<int32_t>{7, 3}));

    // While a plate is held, sliding over another sushi picks nothing up.
    scene->dragContainer()._set(factory->getSushiPlate(7, 0), 0, 0);
    finger(Action::Move, cell(2));
    EXPECT_EQ(scene->baseDrags.size(), 2u);
}

TEST_F(BoardPointer, ARemovedBoardHearsNoFinger)
{
    board->_remove();
    finger(Action::Down, cell(0));
    finger(Action::Up, cell(0));
    finger(Action::Down, cell(2));
    EXPECT_EQ(stat(0), Base::GRID_STAT_SHARI);
    EXPECT_TRUE(scene->baseDrags.empty());
}

} // namespace
