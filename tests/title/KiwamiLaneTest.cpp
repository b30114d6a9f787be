/*
 * Checks the ring of 18 slots in the final mode: how fast it turns, which slot a press finds,
 * which slots can be picked up and how a carried plate returns. Each test writes the lane's sushi,
 * plates and rare times into the record before the scene is entered, then uses the pointer helpers
 * or calls the lane directly. Picking up dims the source slot and stops the ring; letting go away
 * from the centre restores the slot, writes it back to the record and sets the ring turning again.
 */
#include "title/TitleFixture.h"

#include "lane/RotateManager.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/SushiNoPlate.h"
#include "lane/pieces/SushiPlate.h"
#include "title/KiwamiLane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using titletest::TitleFixture;

struct FinalLane : TitleFixture {
    // Slots beyond the given sushi become empty. A slot without a given plate gets plate 0 if its
    // sushi is above zero and -1 otherwise, so {-1, 0, 7} yields plates -1, -1, 0. The setup
    // captures the vectors by reference and so has to run before this returns.
    KiwamiScene& scene(std::vector<int32_t> sushi, std::vector<int32_t> plates = {}, std::vector<double> rare = {})
    {
        return enterKiwami([&](States& s) {
            s.newDesignInitFlg(1);
            s.gameMode(1);
            for (size_t i = 0; i < 18; ++i) {
                (*s.sushisAtLane)[i] = i < sushi.size() ? sushi[i] : -1;
                (*s.platesAtLane)[i] = i < plates.size() ? plates[i] : (i < sushi.size() && sushi[i] > 0 ? 0 : -1);
                (*s.platesRarePutTimeAtLane)[i] = i < rare.size() ? rare[i] : 0;
            }
        });
    }
    // The ring moves a little with each frame, so ask for the position right before the press.
    static rt::Point slotAt(KiwamiScene& k, int32_t i) { return k.lane->rotations[static_cast<size_t>(i)]->localToGlobal({0, 0}); }
};

TEST_F(FinalLane, TheRingTurnsAHundredthOfADegreeAFrameOnTheMainLanesPoints)
{
    KiwamiScene& k = scene({1, 2, 3});
    KiwamiLane& l = *k.lane;
    // Built at angle 0: slot i on point 40 i of the circle table.
    for (int32_t s : {0, 7, 17}) {
        EXPECT_DOUBLE_EQ(l.rotations[static_cast<size_t>(s)]->x, RotateManager::pointX(40 * s));
        EXPECT_DOUBLE_EQ(l.rotations[static_cast<size_t>(s)]->y, RotateManager::pointY(40 * s));
    }
    // A plate moves one 0.5-degree point every 50 frames, now and then 51.
    std::vector<int> gaps;
    double x = l.rotations[0]->x, y = l.rotations[0]->y;
    int since = 0;
    for (int f = 0; f < 400; ++f) {
        double before = l.rotateManager->stdKakudo();
        frame();
        EXPECT_NEAR(l.rotateManager->stdKakudo() - before, KiwamiLane::KAKUSOKUDO, 1e-9);
        ++since;
        if (l.rotations[0]->x != x || l.rotations[0]->y != y) {
            gaps.push_back(since);
            since = 0;
            x = l.rotations[0]->x;
            y = l.rotations[0]->y;
        }
    }
    ASSERT_GE(gaps.size(), 6u);
    // The first gap is left out, because counting may have begun partway between two points.
    for (size_t i = 1; i < gaps.size(); ++i)
        EXPECT_TRUE(gaps[i] == 50 || gaps[i] == 51) << "gap " << i << ": " << gaps[i];
    EXPECT_FALSE(l.haikei->visible);
    EXPECT_FALSE(l.haikei2->visible);
    for (int32_t i = 0; i < 18; ++i) {
        EXPECT_EQ(l.rotations[static_cast<size_t>(i)]->visible, i < 3);
        EXPECT_DOUBLE_EQ(l.rotations[static_cast<size_t>(i)]->scaleX, 0.8);
    }
}

TEST_F(FinalLane, APressFindsTheNearestSlotWithin65UnitsAndTheLowerOnATie)
{
    KiwamiScene& k = scene({1, 2});
    KiwamiLane& l = *k.lane;
    auto pos = [&](int32_t i) {
        // Cut to whole units as the lane does it, so the distances of 64 and 65 below are exact.
        return rt::Point{std::trunc(l.rotations[static_cast<size_t>(i)]->x), std::trunc(l.rotations[static_cast<size_t>(i)]->y)};
    };
    rt::Point a = pos(0), b = pos(1);
    auto hit = [&](double x, double y) { return l.getHitRotatesIndex(static_cast<int32_t>(x), static_cast<int32_t>(y)); };
    EXPECT_EQ(hit(a.x, a.y), 0);
    EXPECT_EQ(hit(a.x + 64, a.y), 0);
    EXPECT_EQ(hit(a.x + 65, a.y), -1) << "65 units away is too far";
    EXPECT_EQ(hit(b.x, b.y), 1);
    EXPECT_EQ(hit(a.x + (b.x - a.x) * 0.6, a.y + (b.y - a.y) * 0.6), 1) << "the nearer one";
    EXPECT_EQ(hit(0, 0), -1) << "the centre of the ring is no slot";
    EXPECT_EQ(hit(a.x + 200, a.y), -1);
    // Equal distances keep the lower index; positions count cut to whole units.
    l.rotations[0]->x = 100.9;
    l.rotations[0]->y = 0;
    l.rotations[1]->x = 120;
    l.rotations[1]->y = 0;
    // 100.9 counts as 100, so 110 is 10 away from both slots, while 111 is 11 from slot 0 and 9
    // from slot 1.
    EXPECT_EQ(hit(110, 0), 0);
    EXPECT_EQ(hit(111, 0), 1);
}

TEST_F(FinalLane, OnlySlotsHoldingASushiAboveZeroArePickedUp)
{
    KiwamiScene& k = scene({-1, 0, 7});
    KiwamiLane& l = *k.lane;
    EXPECT_FALSE(l.rotations[0]->visible);
    EXPECT_FALSE(l.rotations[1]->visible) << "number 0 holds no sushi";
    for (int32_t i : {0, 1}) {
        tap(slotAt(k, i));
        EXPECT_FALSE(k.dragContainer->isActive()) << "slot " << i;
        EXPECT_FALSE(l._isDragging);
    }
    down(slotAt(k, 2));
    frame();
    EXPECT_TRUE(k.dragContainer->isActive());
    EXPECT_EQ(k.dragSushiNo, 7);
    EXPECT_EQ(l.selectRotationsIndex, 2);
    // The slot stays in the ring, dimmed, while its sushi is carried.
    EXPECT_EQ(l.rotations[2]->stat(), LaneRotateContainer::STAT_OFF);
    EXPECT_DOUBLE_EQ(l.rotations[2]->alpha, 0.4);
    SushiPlate* carried = k.dragContainer->sushiPlate();
    ASSERT_NE(carried, nullptr);
    EXPECT_FALSE(carried->plate_mc->visible) << "only the sushi is carried";
    EXPECT_FALSE(carried->number_mc->visible);
    up(slotAt(k, 2));
}

// The rare time in the record is set to 0 during the carry, so finding 12345 after the release
// shows that the put-back restores it. The release is 100 units left of and 200 below the slot:
// the plate returns without being dropped near it.
TEST_F(FinalLane, ACarriedPlateStopsTheRingAndGoesBackToItsSlotWithItsRareTime)
{
    KiwamiScene& k = scene({-1, -1, 30}, {-1, -1, 3}, {0, 0, 12345});
    KiwamiLane& l = *k.lane;
    rt::Point from = slotAt(k, 2);
    down(from);
    frame();
    ASSERT_TRUE(l._isDragging);
    double a = l.rotateManager->stdKakudo();
    for (int i = 1; i <= 10; ++i)
        moveTo({from.x - 10 * i, from.y + 20 * i});
    EXPECT_DOUBLE_EQ(l.rotateManager->stdKakudo(), a) << "the ring stands while a plate is carried";
    SushiPlate* shown = l.rotations[2]->plate();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->time_gauge->visible) << "no rare-plate bar on this ring";
    (*st().platesRarePutTimeAtLane)[2] = 0;
    up({from.x - 100, from.y + 200});
    EXPECT_FALSE(l._isDragging);
    EXPECT_EQ(l.selectRotationsIndex, -1);
    EXPECT_EQ(l.rotations[2]->stat(), LaneRotateContainer::STAT_ON);
    EXPECT_EQ(l.rotations[2]->plate()->sushiNo(), 30);
    EXPECT_EQ((*st().sushisAtLane)[2], 30);
    EXPECT_EQ((*st().platesAtLane)[2], 3);
    EXPECT_DOUBLE_EQ((*st().platesRarePutTimeAtLane)[2], 12345) << "the put-back writes the lane's own copy";
    frame();
    EXPECT_GT(l.rotateManager->stdKakudo(), a) << "and the ring turns again";
}

TEST_F(FinalLane, AnEmptyLaneStillTurnsAndGivesNothing)
{
    KiwamiScene& k = scene({});
    for (LaneRotateContainer* r : k.lane->rotations)
        EXPECT_FALSE(r->visible);
    double a = k.lane->rotateManager->stdKakudo();
    tap(slotAt(k, 5));
    EXPECT_FALSE(k.dragContainer->isActive());
    EXPECT_GT(k.lane->rotateManager->stdKakudo(), a);
    // The light's alpha is the share of filled slots, here 0 of 18.
    EXPECT_DOUBLE_EQ(k.hikarinowa->alpha, 0);
}

} // namespace
