/*
 * Exercises the lane's rules on its working vectors of sushi numbers, plates and put times, and
 * checks them against the saved player state and what the fake scene recorded. A test fills some
 * of the 18 slots, acts by a put, a press, a drag or a ticket, runs the lane and compares what is
 * left. The saved vectors may lag behind the working ones during a drag, so it matters which of
 * the two a check reads. Some tests write the working vectors or the mode directly to reach a
 * state without playing up to it.
 */
#include "LaneFixture.h"

#include "lane/Lane.h"
#include "lane/MergeManager.h"
#include "lane/RotateManager.h"
#include "lane/SortManager.h"
#include "lane/YokokuMC.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/SushiPlate.h"

#include <gtest/gtest.h>

#include <map>

using namespace lanetest;

namespace {

using LaneTest = LaneFixture;

TEST_F(LaneTest, SavedEqualNeighboursMergeInTheFirstFrames)
{
    // Two equal numbers become one that is higher by one, and the result stands on the later slot:
    // the fives on slots 3 and 4 leave a 6 on slot 4 and add 10 exp.
    build({{3, 5}, {4, 5}});
    settle();
    EXPECT_EQ(ring(), (Ring{{4, 6}}));
    EXPECT_EQ(saved(), (Ring{{4, 6}}));
    EXPECT_EQ(scene->exp, 10);
    EXPECT_EQ(delCnt(5), 2);
}

TEST_F(LaneTest, ChainWithADroppedPlateShowsTheComboAndCountsEveryStep)
{
    build({{3, 5}, {5, 6}});
    holdStill();
    // The plate put on slot 4 joins the two others: 5 and 5 give 6 on slot 4, then 6 and 6 give 7
    // on slot 5. The first step shows no combo, the second shows combo 1, and each adds 10 exp.
    ASSERT_TRUE(lane->addPlate(5, 0, 4));
    settle();
    EXPECT_EQ(ring(), (Ring{{5, 7}}));
    EXPECT_EQ(scene->combos, std::vector<int32_t>{1});
    EXPECT_EQ(scene->exp, 20);
    EXPECT_EQ(delCnt(5), 2);
    EXPECT_EQ(delCnt(6), 2);
}

TEST_F(LaneTest, TwoChainsTheLongerFirstThenThePairWithoutACombo)
{
    // Slots 10, 11 and 12 chain 9 and 9 to 10, then 10 and 10 to 11. The pair on slots 2 and 3 is
    // a single step, so the one combo recorded can only come from the chain.
    build({{2, 5}, {3, 5}, {10, 9}, {11, 9}, {12, 10}});
    settle();
    EXPECT_EQ(ring(), (Ring{{3, 6}, {12, 11}}));
    EXPECT_EQ(scene->combos, std::vector<int32_t>{1});
}

TEST_F(LaneTest, ChainAcrossTheWrapCountsItsLengthBesideEachSendingSlot)
{
    // The chain runs over slots 16, 17, 0, 1 and 2: 3 and 3 give 4, then come 5, 6 and at last 7
    // on slot 2. That is four steps, of which the last three show a combo.
    build({{16, 3}, {17, 3}, {0, 4}, {1, 5}, {2, 6}});
    holdStill();
    // Moved off the origin so that a combo placed in lane coordinates instead of stage coordinates
    // would show.
    lane->x = 100;
    lane->y = 50;
    settle();
    EXPECT_EQ(ring(), (Ring{{2, 7}}));
    EXPECT_EQ(scene->combos, (std::vector<int32_t>{1, 2, 3}));
    // 200 from the centre toward the sending slots 17, 0 and 1 (at 340, 0 and 20 degrees), on the stage.
    const std::vector<rt::Point> at{{100 + 187, 50 - 68}, {100 + 200, 50}, {100 + 187, 50 + 68}};
    ASSERT_EQ(scene->comboAt.size(), at.size());
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_EQ(scene->comboAt[i].x, at[i].x) << i;
        EXPECT_EQ(scene->comboAt[i].y, at[i].y) << i;
    }
    EXPECT_GE(manager->states().log_mergeLengthMax(), 3u);
}

TEST_F(LaneTest, APlatePutBesideARunningChainsResultContinuesIt)
{
    Lane& l = build({{3, 5}, {4, 5}});
    holdStill();
    frames(2);
    // Two frames in, the first merge must still be running; a plate put after its end would only
    // start a new merge, and the extension would not be tested.
    ASSERT_TRUE(l.mergeData());
    ASSERT_TRUE(l.addPlate(6, 0, 5));
    settle();
    EXPECT_EQ(ring(), (Ring{{5, 7}}));
    EXPECT_EQ(st().log_mergeExtendCnt(), 1u);
    EXPECT_EQ(scene->combos, std::vector<int32_t>{1});
}

TEST_F(LaneTest, AFullLaneOfFivesEndsInFourSevensAndASix)
{
    Ring full;
    for (int32_t i = 0; i < 18; ++i)
        full[i] = 5;
    // Two fives make a six and four make a seven, so four sevens and a six use 4 * 4 + 2 = 18
    // fives. Nine sixes arise on the way and eight of them go into the sevens, which gives the two
    // deletion counts below.
    build(full);
    settle(8000);
    EXPECT_EQ(ring(), (Ring{{1, 7}, {5, 7}, {9, 7}, {13, 7}, {17, 6}}));
    EXPECT_EQ(delCnt(5), 18);
    EXPECT_EQ(delCnt(6), 8);
}

TEST_F(LaneTest, RareAndOrdinaryPlatesKeepTheRareOneOnTheReceivingSlot)
{
    Lane& l = build({{3, 5}, {4, 5}});
    // The rare plate is on the sending slot. Its plate number and its original put time must move
    // to slot 4, or the merge would turn it ordinary or give it a fresh thirty minutes.
    l.plateNos[3] = 1;
    l.platesRarePutTimes[3] = clock.epochMs() - 1000;
    double put = l.platesRarePutTimes[3];
    settle();
    EXPECT_EQ(l.plateNos[4], 1);
    EXPECT_EQ(l.platesRarePutTimes[4], put);
    EXPECT_EQ(l.plateNos[3], -1);
    EXPECT_EQ(manager->states().log_rarePlateMergeCnt(), 1u);
}

TEST_F(LaneTest, NewHighestSushiIsReportedAtTheStepsStart)
{
    st().newestSushiNo(10);
    build({{3, 10}, {4, 10}});
    frames(3);
    EXPECT_EQ(scene->released, std::vector<int32_t>{11});
    EXPECT_EQ(st().newestSushiNo(), 11);
}

TEST_F(LaneTest, CashInPaysByModeAndPlate)
{
    const double produce = pro->getLvProduce(5);
    struct Case {
        const char* name;
        int32_t mode, plate, speedLv;
        bool feverAccepts;
        std::vector<double> money, fever;
        std::vector<int32_t> bairitsu, feverBairitsu;
        int coins;
    };
    const double rare = pro->getPlateValue(1);
    // In normal mode the scene gets the produce times the plate's value. In fever it is asked with
    // the bare produce even for a rare plate, and may refuse, in which case no income is recorded.
    const std::vector<Case> cases{
        {"normal ordinary", Lane::MODE_NORMAL, 0, 0, true, {produce * pro->getPlateValue(0)}, {}, {}, {}, 0},
        {"normal rare", Lane::MODE_NORMAL, 1, 0, true, {produce * rare}, {}, {static_cast<int32_t>(rare)}, {}, 1},
        {"fever level 0", Lane::MODE_FEVER, 1, 0, true, {}, {produce}, {}, {}, 0},
        {"fever refused", Lane::MODE_FEVER, 0, 0, false, {}, {produce}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        scene = std::make_unique<FakeScene>(*manager, *factory, *owner);
        scene->feverAccepts = c.feverAccepts;
        Lane& l = build({{9, 5}}); // slot 9 stands on the cash-in angle at ring angle 0
        l.plateNos[9] = c.plate;
        l.mode = c.mode;
        sounds().clear();
        l.rotateManager->play_loop_auto2(0.5);
        l.rotateManager->update();
        EXPECT_EQ(scene->money, c.money) << c.name;
        EXPECT_EQ(scene->feverAsked, c.fever) << c.name;
        EXPECT_EQ(scene->bairitsu, c.bairitsu) << c.name;
        EXPECT_EQ(scene->feverBairitsu, c.feverBairitsu) << c.name;
        EXPECT_EQ(sounds().count(LaneSound::SYSTEM_GETCOIN2), c.coins) << c.name;
        EXPECT_EQ(scene->incomes.empty(), !c.feverAccepts && c.mode == Lane::MODE_FEVER) << c.name;
    }
}

TEST_F(LaneTest, NothingIsPaidWhileTheLaneIsTheDragSource)
{
    Lane& l = build({{9, 5}});
    l.selectRotationsIndex = 9;
    l.startCtrl();
    l.rotateManager->play_loop_auto2(0.5);
    l.rotateManager->update();
    EXPECT_TRUE(scene->money.empty());
}

TEST_F(LaneTest, AddPlateRefusesAnOccupiedEntryAndIndexesOutsideTheRing)
{
    Lane& l = build();
    int32_t enter = l.rotateManager->getEnterIndex();
    l.sushiNos[enter] = 3;
    EXPECT_FALSE(l.addPlate(5, 0));
    EXPECT_EQ(l.sushiNos[enter], 3);
    EXPECT_FALSE(l.addPlate(5, 0, 18));
    EXPECT_FALSE(l.addPlate(5, 0, -2));
    EXPECT_FALSE(l.addPlate(5, 0, -100));
    l.selectRotationsIndex = 2;
    l.startCtrl();
    EXPECT_TRUE(l.addPlate(5, 0, 11)) << "an explicit slot is used also while a lane plate is held";
}

TEST_F(LaneTest, AddPlateGivesRarePlatesTheirPutTime)
{
    struct Case {
        int32_t plate;
        double given, expected;
    };
    const double now = clock.epochMs();
    // A rare plate given no time starts now, and one given a past time keeps it. An ordinary plate
    // stores 0 whatever was given, and a time an hour ahead is cut back to now so that the plate
    // cannot outlast its thirty minutes.
    for (Case c : {Case{1, 0, now}, Case{1, now - 5000, now - 5000}, Case{0, now - 5000, 0},
                   Case{1, now + 3600000, now}}) {
        Lane& l = build();
        ASSERT_TRUE(l.addPlate(5, c.plate, 7, c.given));
        EXPECT_EQ(l.platesRarePutTimes[7], c.expected) << c.plate << " " << c.given;
        EXPECT_EQ((*st().platesRarePutTimeAtLane)[7], c.expected);
    }
}

TEST_F(LaneTest, TutorialBitsOfTheLaneAreSetOneAPut)
{
    // 15 has the four lowest bits set. The first put adds 16, the second adds 64 and the third
    // adds none, giving 31, 95 and 95, yet the third put still reaches the scene's tutorial call.
    st().tutoCount(15);
    Lane& l = build();
    holdStill();
    l.addPlate(1, 0, 0);
    EXPECT_EQ(st().tutoCount(), 31u);
    l.addPlate(2, 0, 5);
    EXPECT_EQ(st().tutoCount(), 95u);
    int calls = scene->tutoCalls;
    l.addPlate(3, 0, 10);
    EXPECT_EQ(st().tutoCount(), 95u);
    EXPECT_EQ(scene->tutoCalls, calls + 1);
}

TEST_F(LaneTest, RarePlateTurnsOrdinaryAfterThirtyMinutes)
{
    Lane& l = build();
    holdStill();
    double put = clock.epochMs();
    l.addPlate(5, 1, 6, put);
    // 1800000 ms are thirty minutes: one millisecond before that the plate is still rare, and at
    // exactly that age it turns ordinary, in the working and the saved vectors alike.
    clock.advance(1800000 - 1);
    frames(1);
    EXPECT_EQ(l.plateNos[6], 1);
    clock.advance(1);
    l.play_loop();
    EXPECT_EQ(l.plateNos[6], 0);
    EXPECT_EQ((*st().platesAtLane)[6], 0);
    EXPECT_EQ((*st().platesRarePutTimeAtLane)[6], 0);
}

TEST_F(LaneTest, ARarePutTimeAheadOfTheClockCountsAsNow)
{
    Lane& l = build();
    holdStill();
    l.sushiNos[6] = 5;
    l.plateNos[6] = 1;
    l.platesRarePutTimes[6] = clock.epochMs() + 3600000; // the clock was set back
    // The future time is pulled back to the present first. Left alone, the plate's age would still
    // be negative half an hour from now and the plate would stay rare.
    frames(1);
    EXPECT_LE(l.platesRarePutTimes[6], clock.epochMs());
    clock.advance(1800000);
    frames(1);
    EXPECT_EQ(l.plateNos[6], 0) << "the rare plate never ends";
}

TEST_F(LaneTest, RareExpiryFollowsTheWorkingPlatesNotTheSavedOnes)
{
    Lane& l = build();
    holdStill();
    // Saved: a rare plate on slot 3; working copies (a drag moved it): slot 3 empty, slot 4 rare.
    (*st().platesAtLane)[3] = 1;
    (*st().sushisAtLane)[3] = 5;
    // If the expiry went by the saved rare plate on slot 3, it could write plate 0 over the -1 of
    // the empty working slot.
    l.sushiNos[4] = 5;
    l.plateNos[4] = 1;
    l.platesRarePutTimes[4] = clock.epochMs();
    frames(1);
    EXPECT_EQ(l.plateNos[3], -1) << "an empty slot must not be expired into a plate";
    EXPECT_EQ(l.plateNos[4], 1);
}

TEST_F(LaneTest, RareTicketRestartsEveryPlateAndLeavesEmptySlotsEmpty)
{
    Lane& l = build({{0, 1}, {2, 2}, {4, 3}});
    holdStill();
    l.plateNos[2] = 1;
    l.platesRarePutTimes[2] = clock.epochMs() - 100000;
    l.toAllRarePlate();
    for (int32_t i : {0, 2, 4}) {
        EXPECT_EQ(l.plateNos[i], 1);
        EXPECT_EQ(l.platesRarePutTimes[i], clock.epochMs());
    }
    EXPECT_EQ(l.plateNos[1], -1);
}

TEST_F(LaneTest, FillTicketFillsEverySlotThenMerges)
{
    rt::SeededRandom rnd(7);
    rt::setRandom(&rnd);
    Lane& l = build();
    l.fillRandom();
    EXPECT_EQ(l.plateNum, 18);
    for (int32_t i = 0; i < 18; ++i) {
        EXPECT_GT(l.sushiNos[i], 0);
        EXPECT_EQ(l.plateNos[i], 0);
    }
    settle(8000);
    MergeManager mm(0);
    EXPECT_FALSE(mm.getLargestMergeData(l.sushiNos)) << "equal neighbours left after the fill";
}

TEST_F(LaneTest, TheHeldPlateIsNeverMergedAndTheCheckComesBackAtTheDrop)
{
    Lane& l = build();
    holdStill();
    l.sushiNos[5] = 6;
    l.plateNos[5] = 0;
    l.selectRotationsIndex = 5;
    l.startCtrl();
    // The fives on slots 3 and 4 give a 6 right beside the held 6; were slot 5 free to merge, the
    // chain would end in a 7 there.
    l.addPlate(5, 0, 3);
    l.addPlate(5, 0, 4);
    settle();
    EXPECT_EQ(l.sushiNos[5], 6) << "the held slot took part in a merge";
    // Written directly, so no put asks for a merge check; letting the plate go has to bring it
    // about.
    l.sushiNos[4] = 6;
    l.sushiNos[3] = -1;
    l.resetCtrl();
    settle();
    EXPECT_EQ(ring(), (Ring{{5, 7}})) << "the check must run again once the plate is dropped";
}

TEST_F(LaneTest, APreviewChainWaitsForItsPlateWhileAnotherCheckComesDue)
{
    Lane& l = build({{3, 5}, {10, 8}});
    holdStill();
    SushiPlate* held = factory->getSushiPlate(5, 0).release();
    scene->dragContainer()._set(std::unique_ptr<SushiPlate>(held), 0, 0);
    // False here means that no new highest sushi would come of it; the preview chain is kept all
    // the same, as the next check shows.
    ASSERT_FALSE(l.checkMergeYokoku(4, 5)) << "not a new highest sushi";
    ASSERT_TRUE(l.mergeData_yokoku());
    l.addPlate(8, 0, 11); // the stock feeds another slot meanwhile
    settle();
    EXPECT_EQ(l.sushiNos[11], 9) << "the fed plate was not looked at";
    ASSERT_TRUE(l.mergeData_yokoku()) << "the preview chain was used up before the drop";
    l.addPlate(5, 0, 4);
    settle();
    // A plain merge of slots 3 and 4 would leave its result on slot 4. The preview made the held
    // plate the sender, so the result lands on slot 3.
    EXPECT_EQ(l.sushiNos[3], 6) << "the dropped plate's own chain runs into slot 3";
    EXPECT_EQ(l.sushiNos[4], -1);
}

TEST_F(LaneTest, SlotHitRadiusAndTies)
{
    Lane& l = build();
    auto* slot0 = l.rotations[0];
    int32_t x = static_cast<int32_t>(slot0->x);
    int32_t y = static_cast<int32_t>(slot0->y);
    EXPECT_EQ(l.getHitRotatesIndex(x + 64, y), 0);
    EXPECT_EQ(l.getHitRotatesIndex(x + 65, y), -1);
    EXPECT_EQ(l.getHitRotatesIndex(0, 0), -1);
    // A press exactly between two slot centres takes the lower slot.
    l.rotations[3]->x = 0;
    l.rotations[3]->y = 0;
    l.rotations[4]->x = 100;
    l.rotations[4]->y = 0;
    EXPECT_EQ(l.getHitRotatesIndex(50, 0), 3);
    EXPECT_EQ(l.getHitRotatesIndex(51, 0), 4);
}

TEST_F(LaneTest, DragAnnulusIncludesBothRadii)
{
    Lane& l = build();
    for (auto [r, inside] : {std::pair{189, false}, std::pair{190, true}, std::pair{315, true}, std::pair{316, false}}) {
        rt::Sprite probe;
        probe.x = r;
        EXPECT_EQ(l.isInDragArea(probe), inside) << r;
    }
}

TEST_F(LaneTest, SwipePowerFollowsTheSweptAngleAndTheRadius)
{
    struct Case {
        rt::Point from, to;
        int32_t power;
    };
    // The first sweep goes from about 10 to about 40 degrees, and its reverse gives the same power
    // negative. The third crosses from about 178 to -178 degrees, where a plain difference would
    // be near -355 instead of 5, so its small positive power shows that the seam is handled.
    for (Case c : {Case{{246, 43}, {191, 160}, 32}, Case{{191, 160}, {246, 43}, -32}, Case{{-250, 10}, {-250, -10}, 6}}) {
        Lane& l = build();
        l.mode = Lane::MODE_FEVER;
        scene->pointer = c.from;
        l.mouseDown();
        scene->pointer = c.to;
        l.play_loop();
        EXPECT_EQ(l.swipePower(), c.power) << c.to.x << "," << c.to.y;
    }
}

TEST_F(LaneTest, PickUpNeedsASushiAndIsRefusedOnTheMergingSlotAndOutsideNormalMode)
{
    Lane& l = build({{0, 5}});
    scene->pointer = {l.rotations[1]->x, l.rotations[1]->y};
    l.mouseDown();
    EXPECT_TRUE(scene->laneDrags.empty()) << "an empty slot is picked up";
    // The pointer now stands on a filled slot, so only the mode can refuse the press; after the
    // return to normal the same press picks the plate up.
    l.mode = Lane::MODE_BOOST;
    scene->pointer = {l.rotations[0]->x, l.rotations[0]->y};
    l.mouseDown();
    EXPECT_TRUE(scene->laneDrags.empty());
    l.mode = Lane::MODE_NORMAL;
    l.mouseDown();
    ASSERT_EQ(scene->laneDrags.size(), 1u);
    EXPECT_EQ(scene->laneDrags[0], (std::vector<int32_t>{5, 0, 0}));
    EXPECT_TRUE(l.isDragging());
}

TEST_F(LaneTest, ASlotHoldingZeroIsNotPickedUp)
{
    Lane& l = build();
    l.sushiNos[0] = 0;
    l.plateNos[0] = 0;
    scene->pointer = {l.rotations[0]->x, l.rotations[0]->y};
    l.mouseDown();
    EXPECT_TRUE(scene->laneDrags.empty());
}

TEST_F(LaneTest, APlateReleasedWithoutMovingGoesBackOnItsSlot)
{
    Lane& l = build({{0, 5}});
    scene->pointer = {l.rotations[0]->x, l.rotations[0]->y};
    l.mouseDown();
    ASSERT_TRUE(l.isDragging());
    sounds().clear();
    l.replacePlate();
    l.resetCtrl();
    EXPECT_EQ(l.sushiNos[0], 5);
    EXPECT_EQ(sounds().count(LaneSound::SYSTEM_PUT_PLATE), 1);
    EXPECT_TRUE(l.mergeCheckFlg);
    EXPECT_FALSE(l.isDragging());
}

TEST_F(LaneTest, ThrowingAHeldPlateAwayRemovesItsNewSushiPreview)
{
    st().newestSushiNo(5);
    Lane& l = build({{4, 5}, {5, 5}});
    // Keeps the equal pair from merging by itself. With 5 as the newest number so far, the 6 it
    // would give is new, so lifting slot 5 starts the preview, with the other plate's slot 4 as
    // its target.
    l.mergeCheckFlg = false;
    sounds().clear();
    scene->pointer = {l.rotations[5]->x, l.rotations[5]->y};
    l.mouseDown();
    ASSERT_TRUE(l.isDragging());
    EXPECT_TRUE(l.newYokoku_mc->isActive());
    EXPECT_EQ(l.newYokokuTargetIndex(), 4);
    EXPECT_EQ(sounds().count(LaneSound::EFFECT_SHINE), 1);
    l.delSelectTarget();
    l.resetCtrl();
    EXPECT_FALSE(l.newYokoku_mc->isActive());
    EXPECT_FALSE(l.mergeData_yokoku());
    EXPECT_FALSE(sounds().sounding(LaneSound::EFFECT_SHINE)) << "the shine goes on after its preview";
    EXPECT_EQ(l.sushiNos[5], -1);
}

TEST_F(LaneTest, DelSelectTargetEmptiesTheSlotInTheSavedVectorsToo)
{
    Lane& l = build({{2, 5}});
    l.selectRotationsIndex = 2;
    l.delSelectTarget();
    EXPECT_EQ(l.sushiNos[2], -1);
    EXPECT_EQ((*st().sushisAtLane)[2], -1);
    EXPECT_EQ((*st().platesAtLane)[2], -1);
}

TEST_F(LaneTest, StockDoesNotFeedTheEntrySlotWhileItIsTheDropTarget)
{
    Lane& l = build();
    EXPECT_TRUE(l.canAddPlate_stock());
    l.selectRotationsIndex = 3;
    l.startCtrl();
    EXPECT_FALSE(l.canAddPlate_stock()) << "nothing is fed while a lane plate is held";
    EXPECT_FALSE(l.canAddPlate(5));
}

// A sushi table of ten rows: the suction of a merge of higher numbers has no picture to fly.
class LaneWithoutPictures : public LaneTest {
protected:
    void SetUp() override
    {
        LaneTest::SetUp();
        // The sushi table is cut after its tenth '\r', and other files pass through unchanged.
        // With fewer rows the search ends in npos and the whole text is kept; the loop must stop
        // there, since npos + 1 is 0 and would start the search again at the top.
        shortPro = std::make_unique<Pro>(TextSource{}, [](const std::string& file) {
            std::string text = Pro::readTextFile(file);
            if (file != Pro::FILENAME_SUSHINETA_TABLE)
                return text;
            size_t at = 0;
            for (int line = 0; line < 10 && at != std::string::npos; ++line)
                at = text.find('\r', at + 1);
            return at == std::string::npos ? text : text.substr(0, at + 1);
        });
        shortPro->_start();
        shortFactory = std::make_unique<MCFactory>(shortPro.get(), bitmaps.get());
        scene = std::make_unique<FakeScene>(*manager, *shortFactory, *owner);
    }
    void TearDown() override
    {
        // The lane goes before the scene and the factory it was built with, and the base class
        // cleans up after that.
        lane.reset();
        scene.reset();
        shortFactory.reset();
        LaneTest::TearDown();
    }
    using TextSource = Pro::TextSource;
    std::unique_ptr<Pro> shortPro;
    std::unique_ptr<MCFactory> shortFactory;
};

TEST_F(LaneWithoutPictures, AChainWhoseSuctionCannotStartStillRunsToItsEnd)
{
    // Proves that the picture is missing, without which the test would only take the ordinary
    // path. The chain must still go from 20 and 20 to 21, then from 21 and 21 to 22 on slot 5.
    ASSERT_FALSE(shortFactory->getMC_SUSHI(20));
    build({{3, 20}, {4, 20}, {5, 21}});
    settle();
    EXPECT_EQ(ring(), (Ring{{5, 22}}));
    EXPECT_FALSE(lane->isMerging());
}

TEST_F(LaneTest, AHeldPlateCarriedAlongTheRingReordersIt)
{
    Lane& l = build({{5, 3}, {6, 4}});
    auto at = [&](int32_t i) { return rt::Point{l.rotations[static_cast<size_t>(i)]->x, l.rotations[static_cast<size_t>(i)]->y}; };
    rt::Point p5 = at(5), p6 = at(6), p7 = at(7);
    pointerTo(p5.x, p5.y);
    l.mouseDown();
    ASSERT_TRUE(l.isDragging());
    sounds().clear();
    holdDragAt(p6.x, p6.y);
    l.play_loop();
    EXPECT_EQ(l.sushiNos[5], 4);
    EXPECT_EQ(l.sushiNos[6], 3);
    EXPECT_EQ(sounds().count(LaneSound::EFFECT_KACHI), 2);
    EXPECT_EQ(sounds().count(LaneSound::EFFECT_JUMP), 1);
    EXPECT_TRUE(l.sortManager()->isMoving());
    // The half-transparent ghost slides from the slot the plate left, half the gap a frame.
    EXPECT_TRUE(l.moveMC->visible);
    EXPECT_EQ(l.moveMC->alpha, 0.5);
    EXPECT_EQ(l.moveMC->x, p5.x);
    l.play_loop();
    // The gap is cut to a whole number before it is halved: a gap of -81.6 would count as -81 and
    // move the ghost by -40.5.
    EXPECT_DOUBLE_EQ(l.moveMC->x, p5.x + std::trunc(p6.x - p5.x) / 2);
    int slid = 1;
    for (; l.sortManager()->isMoving() && slid < 20; ++slid)
        l.play_loop();
    EXPECT_TRUE(slid == 6 || slid == 7) << "the ghost arrived on frame " << slid;
    EXPECT_FALSE(l.moveMC->visible);
    holdDragAt(p7.x, p7.y);
    l.play_loop();
    EXPECT_EQ(sounds().count(LaneSound::EFFECT_KACHI), 3);
    // Slot 7 was empty, so nothing comes back into slot 6: the 4 stays on slot 5 and the held 3
    // moves on.
    EXPECT_EQ(l.sushiNos[6], -1);
    EXPECT_EQ(l.sushiNos[7], 3);
    EXPECT_EQ(at(5).x, p5.x) << "the ring turned while the plate was held";
    EXPECT_EQ(saved(), (Ring{{5, 3}, {6, 4}})) << "the saved lane changes only at the drop";
    l.replacePlate();
    l.resetCtrl();
    EXPECT_EQ(saved(), (Ring{{5, 4}, {7, 3}}));
}

TEST_F(LaneTest, ABoardSushiKeepsTheLastEmptySlotItPassedAsItsTarget)
{
    Lane& l = build({{3, 9}, {4, 9}});
    l.mergeCheckFlg = false;
    scene->dragContainer()._set(factory->getSushiPlate(5, 0), 0, 0);
    l.setPutMC(5, 0);
    // Reads the place at the time of the call, because the ring may have turned in the passes
    // between.
    auto at = [&](int32_t i) { return rt::Point{l.rotations[static_cast<size_t>(i)]->x, l.rotations[static_cast<size_t>(i)]->y}; };
    sounds().clear();
    holdDragAt(at(2).x, at(2).y);
    l.play_loop();
    EXPECT_EQ(l.newPutTargetIndex(), 2);
    EXPECT_TRUE(l.putMC->visible);
    holdDragAt(at(3).x, at(3).y);
    l.play_loop();
    EXPECT_EQ(l.newPutTargetIndex(), 2) << "an occupied slot took the target";
    // The ring centre is out of reach of the slots, so the target is given up. The second pass
    // checks that the fail sound is not played again while the sushi stays there.
    holdDragAt(0, 0);
    l.play_loop();
    l.play_loop();
    EXPECT_EQ(l.newPutTargetIndex(), -1);
    EXPECT_EQ(sounds().count(LaneSound::EFFECT_FAIL), 1);
    EXPECT_FALSE(l.putMC->visible);
    holdDragAt(at(2).x, at(2).y);
    l.play_loop();
    ASSERT_EQ(l.newPutTargetIndex(), 2);
    ASSERT_TRUE(l.addPlate(5, 0, l.newPutTargetIndex()));
    l.delPutMC();
    EXPECT_EQ(l.sushiNos[2], 5);
    EXPECT_EQ(l.newPutTargetIndex(), -1);
}

TEST_F(LaneTest, TheStockDoesNotFeedTheEntrySlotWhileABoardSushiTargetsIt)
{
    Lane& l = build();
    l.play_loop();
    // The drag container has a plate but no lane slot is held, so the refusal below can only come
    // from the target on the entry slot.
    scene->dragContainer()._set(factory->getSushiPlate(5, 0), 0, 0);
    int32_t enter = l.rotateManager->getEnterIndex();
    rt::Point p{l.rotations[static_cast<size_t>(enter)]->x, l.rotations[static_cast<size_t>(enter)]->y};
    holdDragAt(p.x, p.y);
    l.play_loop();
    ASSERT_EQ(l.newPutTargetIndex(), l.rotateManager->getEnterIndex());
    EXPECT_FALSE(l.canAddPlate_stock());
}

} // namespace
