/*
 * Exercises the bin that takes thrown-away plates: its look, its single undo record, its hit test
 * and its slide between two places. A throw goes in through suteru, the record is read back from
 * manager->gomiData, and play_loop decides on each step whether the record may stay. The lane and
 * the board are real pieces, because the record lives only while one of them still has room for
 * the plate. A test calls build before anything else, since that is what makes all three.
 */
#include "LaneFixture.h"

#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/SushiPlate.h"

#include <gtest/gtest.h>

using namespace lanetest;

namespace {

class GomibakoTest : public SceneFixture {
protected:
    // Writes the saved state first and then constructs the pieces over it. Each call replaces the
    // lane, the board and the bin, so a reference kept from an earlier call is dead.
    Gomibako& build(int32_t look = 0)
    {
        st().settingGomibakoNo(look);
        st().rank(30);
        setLane({});
        lane = std::make_unique<Lane>();
        lane->_init(*scene);
        base = makeBoard();
        bin = std::make_unique<Gomibako>(*manager, *factory);
        // The marker dies when build returns, so the bin has to take its position during _init.
        // (100, -200) is the second place that the slide test expects.
        rt::Sprite marker;
        marker.x = 100;
        marker.y = -200;
        bin->_init(*lane, *base, nullptr, marker);
        return *bin;
    }
    std::unique_ptr<SushiPlate> plate(int32_t sushi, int32_t plateNo = 0) { return factory->getSushiPlate(sushi, plateNo); }

    std::unique_ptr<Lane> lane;
    std::unique_ptr<Base> base;
    std::unique_ptr<Gomibako> bin;
};

TEST_F(GomibakoTest, LookFromTheSavedSetting)
{
    struct Case {
        int32_t saved, type;
    };
    // Values outside the known looks fall to the nearest end: -3 gives the bucket like 0, and 7
    // gives the same look as 2.
    for (Case c : {Case{0, Gomibako::TYPE_BAKETSU}, Case{-3, Gomibako::TYPE_BAKETSU}, Case{1, Gomibako::TYPE_BLACKHOLE},
                   Case{2, Gomibako::TYPE_NEKO}, Case{7, Gomibako::TYPE_NEKO}})
        EXPECT_EQ(build(c.saved).type(), c.type) << c.saved;
    Gomibako& bucket = build(-3);
    EXPECT_NE(bucket.indicator, nullptr) << "a look of 0 or below keeps the layout's bucket";
}

TEST_F(GomibakoTest, OnlyTheLastThrowCanBeUndone)
{
    Gomibako& b = build();
    // The second throw replaces the first one's record, but both still count: two gacha points,
    // and one deletion each for sushi 5 and 7.
    b.suteru(*plate(5), GomiData::TYPE_BASE, 2);
    b.suteru(*plate(7), GomiData::TYPE_LANE, 4);
    ASSERT_TRUE(manager->gomiData);
    EXPECT_EQ(manager->gomiData->sushiNo(), 7);
    EXPECT_EQ(manager->gomiData->type(), GomiData::TYPE_LANE);
    EXPECT_EQ(manager->gomiData->index(), 4);
    EXPECT_EQ(st().gachaPoint(), 2);
    EXPECT_EQ((*st().log_sushiDelCnt)[5], 1);
    EXPECT_EQ((*st().log_sushiDelCnt)[7], 1);
    EXPECT_TRUE(b.cancel_btn->visible);
}

TEST_F(GomibakoTest, ALaneRecordIsDroppedOnceTheLaneIsFull)
{
    Gomibako& b = build();
    b.suteru(*plate(5), GomiData::TYPE_LANE, 4);
    b.play_loop();
    EXPECT_TRUE(manager->gomiData);
    // Fills all 18 slots with sushi 1 and 2 in turn, which leaves the record no slot to return to.
    // Dropping it takes only the undo away; the point earned by the throw stays.
    for (int32_t i = 0; i < 18; ++i)
        lane->sushiNos[i] = 1 + i % 2;
    b.play_loop();
    EXPECT_FALSE(manager->gomiData);
    EXPECT_FALSE(b.cancel_btn->visible);
    EXPECT_EQ(st().gachaPoint(), 1);
}

TEST_F(GomibakoTest, ABoardRecordLivesWhileACellInUseHoldsNoSushi)
{
    Gomibako& b = build();
    int32_t used = base->usedCells();
    // Cell 3 gets rice (0) and the other used cells sushi 5. Rice does not count as a sushi, so
    // the record survives until cell 3 becomes 9.
    for (int32_t i = 0; i < used; ++i)
        base->setGridSushiNo(i, i == 3 ? 0 : 5);
    b.suteru(*plate(5), GomiData::TYPE_BASE, 3);
    b.play_loop();
    EXPECT_TRUE(manager->gomiData);
    base->setGridSushiNo(3, 9);
    b.play_loop();
    EXPECT_FALSE(manager->gomiData);
}

TEST_F(GomibakoTest, ARarePlateKeepsItsRemainingTimeInTheBin)
{
    Gomibako& b = build();
    // A rare plate lasts 1800000 ms, thirty minutes. The record stores the time left, not the
    // moment the plate was put down.
    double put = clock.epochMs() - 20 * 60000.0; // ten minutes left
    b.suteru(*plate(5, 1), GomiData::TYPE_LANE, 4, put);
    EXPECT_DOUBLE_EQ(manager->gomiData->nokoriTime(), 10 * 60000.0);
    // An hour is longer than the plate's whole life, so the ten minutes survive only if the put
    // time is worked out again from the present clock, as twenty minutes ago.
    clock.advance(3600000);
    const GomiData g = *manager->gomiData;
    int32_t target = lane->canAddPlate(g.index()) ? g.index() : lane->getDeactiveIndex();
    ASSERT_TRUE(lane->addPlate(g.sushiNo(), g.plateNo(), target, Gomibako::putTimeFromNokori(g.nokoriTime())));
    EXPECT_DOUBLE_EQ(1800000 - (clock.epochMs() - lane->platesRarePutTimes[static_cast<size_t>(target)]), 10 * 60000.0);
    EXPECT_EQ(lane->plateNos[static_cast<size_t>(target)], 1);
}

TEST_F(GomibakoTest, HitTestUsesTruncatedDistances)
{
    Gomibako& b = build();
    b.x = 0;
    b.y = 0;
    // The offsets lose their fractions before the distance is taken: 49.9 counts as 49, and (49,
    // 49) is 69.3 away, inside 70. Untruncated it would be 70.6 and miss.
    EXPECT_TRUE(b.hitTestPoint(49.9, 49.9));
    EXPECT_FALSE(b.hitTestPoint(50, 50));
    EXPECT_TRUE(b.hitTestPoint(-69.9, 0));
    EXPECT_FALSE(b.hitTestPoint(70, 0));
}

TEST_F(GomibakoTest, SlidesToTheSecondPlaceAndBackWithoutTheBubble)
{
    Gomibako& b = build();
    st().gachaPoint(3);
    const std::string before = b.sara_text->text();
    b.moveToPosition2();
    EXPECT_TRUE(b.isMoving());
    b.dispSaraNum();
    EXPECT_EQ(b.sara_text->text(), before);
    b.play_loop();
    EXPECT_DOUBLE_EQ(b.x, 30) << "three tenths of the gap a frame";
    EXPECT_DOUBLE_EQ(b.y, -60);
    // The limit of 100 keeps a bin that never settles from hanging the test.
    for (int i = 0; i < 100 && b.isMoving(); ++i)
        b.play_loop();
    EXPECT_EQ(b.stat(), Gomibako::STAT_POSITION2);
    EXPECT_EQ(b.x, 100);
    EXPECT_EQ(b.y, -200);
    b.dispSaraNum();
    EXPECT_EQ(b.sara_text->text(), before);
    b.moveToPosition1();
    for (int i = 0; i < 100 && b.isMoving(); ++i)
        b.play_loop();
    EXPECT_EQ(b.stat(), Gomibako::STAT_POSITION1);
    EXPECT_EQ(b.x, 0);
    b.dispSaraNum();
    EXPECT_EQ(b.sara_text->text(), "3");
}

TEST_F(GomibakoTest, TheDrawnPartsAreTheOnesShownAndTheTapAreaTakesTheFinger)
{
    Gomibako& b = build();
    // The parts the code hides and shows are the symbol's own, not empty stand-ins made beside them.
    for (const char* part : {"cancel_btn", "ng_mark", "tap_area"}) {
        int named = 0;
        for (auto& c : b.children())
            named += c->name == part;
        EXPECT_EQ(named, 1) << part;
    }
    EXPECT_FALSE(b.cancel_btn->visible);
    EXPECT_FALSE(b.ng_mark->visible);
    EXPECT_FALSE(b.tap_area->visible);
    EXPECT_EQ(b.hitArea.get(), b.tap_area);
    rt::Stage stage;
    // The stage takes ownership of the bin, and b stays valid because only the pointer moves.
    stage.addChild(std::move(bin));
    b.x = 300;
    b.y = 600;
    EXPECT_EQ(stage.objectUnderPoint(300 + 50, 600 + 30), &b) << "inside the tap area";
    EXPECT_EQ(stage.objectUnderPoint(300 + 90, 600), &stage) << "outside it";
}

} // namespace
