#include "GameSceneFixture.h"

#include "game/TutoHand.h"
#include "game/TutoLayerMC.h"
#include "lane/Base.h"
#include "lane/Lane.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/Shari.h"

#include <cmath>

using namespace gametest;

namespace {

class Tutorial : public GameSceneFixture {
protected:
    Base& board() { return *scene().base; }
    rt::Point rice(int i) { return originOf(*board().getShari(i)); }
    rt::Point sushi(int i) { return originOf(*board().getSushi(i)); }
    int cell(int i) { return board().gridSushiNo(i); }
    uint32_t tuto() { return st().tutoCount(); }
    rt::Point hand() { return {scene().tutoHand_mc->x, scene().tutoHand_mc->y}; }
    rt::Point handAt(rt::Point cellStage) { return {std::trunc(cellStage.x + 50), std::trunc(cellStage.y + 50)}; }
    // Lets a topping fly onto its cell.
    void settle() { frames(10); }
};

TEST_F(Tutorial, ANewGameLeadsFromTheFirstRiceToTheFirstMerge)
{
    enterGame();
    EXPECT_EQ(tuto(), 0u);
    EXPECT_EQ(cell(0), 0);
    EXPECT_EQ(cell(1), 0);
    ASSERT_NE(scene().tutoHand_mc, nullptr);
    EXPECT_TRUE(scene().tutoHand_mc->visible);
    EXPECT_EQ(hand().x, handAt(rice(0)).x);
    EXPECT_EQ(hand().y, handAt(rice(0)).y);
    EXPECT_TRUE(scene().tutoLayer_mc->isActive());
    EXPECT_TRUE(scene().tutoWaku_mc->visible);

    // Only rice cell 0 takes a tap.
    tap(rice(1));
    settle();
    EXPECT_EQ(cell(1), 0);
    tap(rice(0));
    settle();
    EXPECT_EQ(cell(0), 1);
    EXPECT_EQ(tuto(), GameScene::TUTO_PUT0);
    EXPECT_EQ(hand().x, handAt(rice(1)).x);

    tap(rice(1));
    settle();
    EXPECT_EQ(cell(1), 1);
    EXPECT_EQ(tuto(), GameScene::TUTO_PUT0 | GameScene::TUTO_PUT1);
    // The hand shows the drag from sushi 0 to sushi 1, over and over.
    EXPECT_TRUE(scene().tutoHand_mc->isMoving());

    // Before the release step a drop anywhere but on an equal sushi puts it back.
    drag(sushi(0), originOf(*scene().lane));
    EXPECT_EQ(cell(0), 1);
    EXPECT_EQ(scene().dragMode(), GameScene::DRAG_MODE_NONE);

    drag(sushi(0), sushi(1));
    EXPECT_EQ(cell(0), -1);
    EXPECT_EQ(cell(1), 2);
    EXPECT_EQ(st().newestSushiNo(), 2);
    EXPECT_EQ(st().exp(), 10);
    EXPECT_EQ(tuto(), GameScene::TUTO_PUT0 | GameScene::TUTO_PUT1 | GameScene::TUTO_MERGE);
    EXPECT_FALSE(scene().tutoLayer_mc->isActive());
    EXPECT_FALSE(scene().tutoHand_mc->visible);

    // The new-sushi notice; closing it refreshes in place (sushi 2 is below 3) and the tutorial
    // moves on to the stock.
    auto& pop = waitOpen<SushiReleasePop>();
    EXPECT_EQ(pop.sushiNo, 2);
    closeWithButton(pop);
    frames(8);
    EXPECT_EQ(started.size(), 2u); // title, game: no reload
    EXPECT_EQ(tuto() & GameScene::TUTO_RELEASE, GameScene::TUTO_RELEASE);
    EXPECT_TRUE(scene().tutoHand_mc->visible);
    EXPECT_TRUE(scene().tutoHand_mc->isMoving());
}

TEST_F(Tutorial, TheDispenserGivesNoRiceUntilTheFirstPlateIsOnTheLane)
{
    enterGame([](States& s) {
        s.tutoCount(GameScene::TUTO_PUT0 | GameScene::TUTO_PUT1 | GameScene::TUTO_MERGE | GameScene::TUTO_RELEASE);
        (*s.sushisAtBase)[0] = -1;
        (*s.sushisAtBase)[1] = 2;
    });
    frames(24 * 20);
    for (int i = 0; i < board().usedCells(); ++i)
        EXPECT_NE(cell(i), 0) << i;

    // The sushi onto the stock's top plate: the stock feeds it to the lane.
    drag(sushi(1), originOf(*scene().plateStock));
    runUntil([this] { return (tuto() & GameScene::TUTO_LANE) != 0; });
    EXPECT_EQ(cell(1), -1);
    EXPECT_FALSE(scene().tutoHand_mc->visible);
    runUntil([this] { return cell(0) == 0 || cell(1) == 0; }, 24 * 60);
}

TEST_F(Tutorial, TheLastStepsPointToTheLaneAndFinishTheTutorial)
{
    const uint32_t before = GameScene::TUTO_COMPLETE & ~(GameScene::TUTO_PUT2 | GameScene::TUTO_LANE2);
    enterGame([&](States& s) {
        s.tutoCount(before);
        (*s.sushisAtBase)[0] = -1;
        (*s.sushisAtBase)[1] = 0;
    });
    tap(rice(1));
    settle();
    ASSERT_EQ(cell(1), 1);
    EXPECT_EQ(tuto(), before | GameScene::TUTO_PUT2);
    // From the sushi to the point on the ring 0.7 radian below the horizontal, plus the hand's 50.
    TutoHand& h = *scene().tutoHand_mc;
    EXPECT_TRUE(h.isMoving());
    EXPECT_EQ(h.moveFrom().x, handAt(sushi(1)).x);
    rt::Point centre = originOf(*scene().lane);
    EXPECT_EQ(h.moveTo().x, std::trunc(centre.x + 241.2));
    EXPECT_EQ(h.moveTo().y, std::trunc(centre.y + 211.0));

    // Dropped on an empty lane slot, the sushi finishes the tutorial.
    Lane& lane = *scene().lane;
    rt::Point slot = originOf(*lane.rotations[0]);
    int32_t free = -1;
    for (int i = 0; i < Lane::ROTATIONS_NUM_MAX && free < 0; ++i)
        if (lane.sushiNos[static_cast<size_t>(i)] <= 0) {
            free = i;
            slot = originOf(*lane.rotations[static_cast<size_t>(i)]);
        }
    drag(sushi(1), slot);
    EXPECT_EQ(tuto(), GameScene::TUTO_COMPLETE);
    EXPECT_FALSE(scene().tutoHand_mc->visible);
    // The pictures leave the screen at the next entry.
    enterGame();
    EXPECT_EQ(scene().tutoHand_mc, nullptr);
    EXPECT_EQ(scene().tutoLayer_mc, nullptr);
    EXPECT_EQ(scene().tutoWaku_mc, nullptr);
}

TEST_F(Tutorial, AnEntryAfterTheMergeAddsTheReleaseStep)
{
    enterGame([](States& s) {
        s.tutoCount(GameScene::TUTO_PUT0 | GameScene::TUTO_PUT1 | GameScene::TUTO_MERGE);
        (*s.sushisAtBase)[0] = -1;
        (*s.sushisAtBase)[1] = 2;
    });
    EXPECT_EQ(tuto(), GameScene::TUTO_PUT0 | GameScene::TUTO_PUT1 | GameScene::TUTO_MERGE | GameScene::TUTO_RELEASE);
    // The hand points from sushi cell 1 (cell 0 is empty) to the stock.
    TutoHand& h = *scene().tutoHand_mc;
    EXPECT_TRUE(h.isMoving());
    EXPECT_EQ(h.moveFrom().x, handAt(sushi(1)).x);
    EXPECT_EQ(h.moveFrom().y, handAt(sushi(1)).y);
    EXPECT_EQ(h.moveTo().x, handAt(originOf(*scene().plateStock)).x);
    EXPECT_EQ(h.moveTo().y, handAt(originOf(*scene().plateStock)).y);
}

TEST_F(Tutorial, TheLayerFadesInAndOutOnItsFrames)
{
    auto layer = std::make_unique<TutoLayerMC>();
    EXPECT_FALSE(layer->visible);
    EXPECT_EQ(layer->currentFrame(), 32);
    layer->_set();
    EXPECT_EQ(layer->currentFrame(), 2);
    EXPECT_TRUE(layer->visible);
    for (int i = 0; i < 40; ++i)
        layer->enterFrameTimeline();
    EXPECT_EQ(layer->currentFrame(), 25);
    layer->_set(); // a second set does not replay the fade
    EXPECT_EQ(layer->currentFrame(), 25);
    layer->_del();
    EXPECT_EQ(layer->currentFrame(), 26);
    for (int i = 0; i < 10; ++i)
        layer->enterFrameTimeline();
    EXPECT_EQ(layer->currentFrame(), 32);
    EXPECT_FALSE(layer->visible);
}

} // namespace
