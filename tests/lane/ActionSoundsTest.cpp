/*
 * Drives single actions on a lane, board and bin and compares the sounds recorded by the fixture
 * with an exact list. Every case gets a new fake scene and newly built parts, settles for one
 * frame, has its recorded sounds wiped and only then acts. The first test covers what is heard, in
 * order and number; the second covers the long-running shine, which must stop however the preview
 * that started it ends. Sound starts and sounds still going are separate questions, so both are
 * asked.
 */
#include "LaneFixture.h"

#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/RotateManager.h"
#include "lane/YokokuMC.h"
#include "shell/Main.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace lanetest;

namespace {

// What the player hears of each action on the lane, the board and the bin, as it reaches the
// game's one sound door.
class ActionSounds : public LaneFixture {
protected:
    void SetUp() override
    {
        LaneFixture::SetUp();
        st().rank(30);
    }
    // The lane, a board of rice on cell 0, an empty cell 1 and sushi 20, 21, ... on the others,
    // and a bin of the given look; the dispenser has just dropped its rice.
    void buildAll(const Ring& ring, int32_t binLook)
    {
        // The bin goes before the board because it was initialised with the board, and both go
        // before new ones are built.
        bin.reset();
        base.reset();
        std::vector<int32_t> cells{0, -1};
        // Cell i gets 18 + i, so cells 2 to 17 hold 20 to 35 with no two alike; a case that wants
        // a pair has to make it.
        for (int32_t i = 2; i < 18; ++i)
            cells.push_back(18 + i);
        setBoard(cells);
        // An old time here would let the board's loop drop rice and add its sound to a case about
        // something else; the dispenser case sets it back 2000 ms to get just that.
        st().lastShariPutTime(Main::gameTime());
        st().settingGomibakoNo(binLook);
        build(ring);
        holdStill();
        base = makeBoard();
        bin = std::make_unique<Gomibako>(*manager, *factory);
        rt::Sprite aside;
        aside.x = 100;
        bin->_init(*lane, *base, nullptr, aside);
    }
    void slide(bool aside)
    {
        aside ? bin->moveToPosition2() : bin->moveToPosition1();
        // The bound keeps a bin that never comes to rest from hanging the test.
        for (int i = 0; i < 100 && bin->isMoving(); ++i)
            bin->play_loop();
    }
    void throwAway() { bin->suteru(*factory->getSushiPlate(5, 0), GomiData::TYPE_BASE, 2); }
    // A board sushi carried onto a lane slot.
    void carryOnto(int32_t slot, int32_t sushi)
    {
        // Only the first call starts a drag. A second call, as when the sushi is carried on from
        // slot 3 to slot 10, moves the one already held.
        if (!scene->dragContainer().isActive()) {
            pointerTo(0, 0);
            scene->dragContainer()._set(factory->getSushiPlate(sushi, 0), 0, 0);
            lane->setPutMC(sushi, 0);
        }
        const LaneRotateContainer& c = *lane->rotations[static_cast<size_t>(slot)];
        holdDragAt(c.x, c.y);
        // The lane looks at the held sushi's new place in its loop, so the move has no effect on
        // the previews until this runs.
        lane->play_loop();
    }
    void carryOffTheLane()
    {
        holdDragAt(0, 0);
        lane->play_loop();
    }
    void passCashIn(int32_t plate)
    {
        // The plate number decides what is heard: in the cases below 0 cashes in silently and 1
        // gives SYSTEM_GETCOIN2.
        lane->mode = Lane::MODE_NORMAL;
        lane->plateNos[9] = plate; // slot 9 stands on the cash-in angle at ring angle 0
        lane->rotateManager->play_loop_auto2(0.5);
        lane->rotateManager->update();
    }

    // Declared board first, so that the bin is destroyed before the board it was initialised with.
    std::unique_ptr<Base> base;
    std::unique_ptr<Gomibako> bin;
};

TEST_F(ActionSounds, EachActionIsHeardOnceThroughTheSoundDoor)
{
    using namespace LaneSound;
    // heard must match exactly, so an empty list demands silence; an empty shineAfter leaves the
    // shine unchecked. A newest of 200 lies above every number a case can make, while 20 or 5 lets
    // a merge make a new highest.
    struct Case {
        const char* action;
        Ring ring;
        int32_t binLook;
        int32_t newest;
        std::function<void()> act;
        std::vector<int32_t> heard;
        std::optional<bool> shineAfter;
    };
    // The acts reach the board, lane and bin through the fixture when they run, so each works on
    // the parts buildAll has just made and not on those of an earlier case.
    const Case cases[] = {
        {"rice falls into a cell", {}, 0, 200, [&] { base->setShari(1); }, {SYSTEM_FALL_SHARI}, {}},
        {"the dispenser drops rice two seconds on",
         {}, 0, 200,
         [&] {
             st().lastShariPutTime(Main::gameTime() - 2000);
             base->play_loop();
         },
         {SYSTEM_FALL_SHARI}, {}},
        {"rice is tapped",
         {}, 0, 200,
         [&] {
             base->onShariDown(0);
             base->play_loop();
         },
         {SYSTEM_PUT}, {}},
        {"two board sushi merge",
         {}, 0, 200,
         [&] {
             // Cell 3 is given cell 2's number to make a pair of 20s; lvupSushi raises the target
             // and selectMerge starts the clip, which the 40 loops play out.
             base->selectGridIndex = 2;
             base->setGridSushiNo(3, 20);
             base->lvupSushi(3);
             base->selectMerge(3);
             for (int i = 0; i < 40; ++i)
                 base->play_loop();
         },
         {SYSTEM_MERGE}, {}},
        {"a plate is put on the lane", {}, 0, 200, [&] { lane->addPlate(5, 0, 7); }, {SYSTEM_PUT_PLATE}, {}},
        {"the fill ticket fills the lane", {}, 0, 200, [&] { lane->fillRandom(); }, {SYSTEM_PUT_PLATE}, {}},
        {"two lane plates merge", {{3, 5}, {4, 5}}, 0, 200, [&] { frames(60); }, {SYSTEM_MERGE}, {}},
        {"an ordinary plate cashes in", {{9, 5}}, 0, 200, [&] { passCashIn(0); }, {}, {}},
        {"a rare plate cashes in", {{9, 5}}, 0, 200, [&] { passCashIn(1); }, {SYSTEM_GETCOIN2}, {}},
        {"the bin slides aside and back",
         {}, 0, 200,
         [&] {
             slide(true);
             slide(false);
         },
         {EFFECT_MOVE, EFFECT_MOVE}, {}},
        {"a sushi goes in the bucket", {}, 0, 200, [&] { throwAway(); }, {SYSTEM_GOMI}, {}},
        {"a sushi goes in the black hole", {}, 1, 200, [&] { throwAway(); }, {SYSTEM_GOMI1}, {}},
        {"a sushi goes in the cat", {}, 2, 200, [&] { throwAway(); }, {SYSTEM_GOMI2}, {}},
        {"a board sushi shows its merge target",
         {}, 0, 200,
         [&] {
             // The second call names the same target and must add no sound.
             base->displayMergeTarget(3);
             base->displayMergeTarget(3);
         },
         {SYSTEM_PICKUP}, {}},
        {"a board merge would make a new highest sushi", {}, 0, 20, [&] { base->displayMergeTarget(3); },
         {EFFECT_SHINE}, true},
        {"... and the sushi is carried away from it",
         {}, 0, 20,
         [&] {
             base->displayMergeTarget(3);
             base->displayMergeTarget(-1);
         },
         {EFFECT_SHINE}, false},
        {"a sushi over an empty slot beside its equal would make a new highest one", {{4, 5}}, 0, 5,
         [&] { carryOnto(3, 5); }, {EFFECT_SHINE}, true},
        {"... and it is carried off the lane",
         {{4, 5}}, 0, 5,
         [&] {
             carryOnto(3, 5);
             carryOffTheLane();
         },
         {EFFECT_SHINE, EFFECT_FAIL}, false},
        {"a sushi over an empty slot beside its equal that is no new highest one", {{4, 5}}, 0, 200,
         [&] { carryOnto(3, 5); }, {}, {}},
    };
    for (const Case& c : cases) {
        // A new scene drops any drag left by the previous case; carryOnto would otherwise find it
        // active and skip its setup.
        scene = std::make_unique<FakeScene>(*manager, *factory, *owner);
        st().newestSushiNo(c.newest);
        buildAll(c.ring, c.binLook);
        frames(1);
        // Building and the settling frame may make sounds of their own, so the record is wiped
        // after them and right before the act.
        sounds().reset();
        c.act();
        EXPECT_EQ(sounds().played, c.heard) << c.action;
        // The played list only tells that the shine started; carrying the sushi away leaves that
        // list unchanged, so whether it still sounds is asked apart.
        if (c.shineAfter) {
            EXPECT_EQ(sounds().sounding(EFFECT_SHINE), *c.shineAfter) << c.action;
        }
    }
}

TEST_F(ActionSounds, EveryEndOfALaneNewSushiPreviewStopsItsShine)
{
    using namespace LaneSound;
    // With 5 the newest sushi, a 5 beside a 5 would make a new one.
    auto boardSushiBesideItsEqual = [&] { carryOnto(3, 5); };
    // Picks up the plate on slot 5 itself, whose equal lies on slot 4, instead of bringing a sushi
    // from the board.
    auto lanePlateBesideItsEqual = [&] {
        lane->mode = Lane::MODE_NORMAL;
        const LaneRotateContainer& c = *lane->rotations[5];
        pointerTo(c.x, c.y);
        lane->mouseDown();
    };
    struct Case {
        const char* end;
        Ring ring;
        std::function<void()> show;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a board sushi carried on to an empty slot beside nothing", {{4, 5}}, boardSushiBesideItsEqual,
         [&] { carryOnto(10, 5); }},
        {"a board sushi carried over the bin", {{4, 5}}, boardSushiBesideItsEqual,
         [&] {
             // The fake scene reports the bin under the pointer by this flag, wherever the pointer
             // really is.
             scene->onBin = true;
             holdDragAt(0, 0);
             lane->play_loop();
         }},
        {"a board sushi dropped where no plate is put (the scene merged it on the board)", {{4, 5}},
         boardSushiBesideItsEqual, [&] { lane->delPutMC(); }},
        {"the lane's controls reset while a board sushi is held", {{4, 5}}, boardSushiBesideItsEqual,
         [&] { lane->resetCtrl(); }},
        {"a lane plate carried one slot away", {{4, 5}, {5, 5}}, lanePlateBesideItsEqual,
         [&] {
             // On slot 6 the held plate no longer touches slot 4, where its equal lies, so the
             // preview has lost its ground.
             const LaneRotateContainer& c = *lane->rotations[6];
             holdDragAt(c.x, c.y);
             lane->play_loop();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        scene = std::make_unique<FakeScene>(*manager, *factory, *owner);
        st().newestSushiNo(5);
        buildAll(c.ring, 0);
        // Unless held back, the 5s on slots 4 and 5 could merge by themselves before the plate is
        // picked up, as the pair on slots 3 and 4 does in the test above.
        lane->mergeCheckFlg = false; // the saved pair waits for the drop
        frames(1);
        sounds().reset();
        c.show();
        // Both are required first; otherwise the checks after the act would pass for a preview
        // that never began.
        ASSERT_TRUE(lane->newYokoku_mc->isActive());
        ASSERT_TRUE(sounds().sounding(EFFECT_SHINE));
        c.act();
        EXPECT_FALSE(lane->newYokoku_mc->isActive());
        EXPECT_FALSE(sounds().sounding(EFFECT_SHINE)) << "the shine goes on after its preview";
    }
}

} // namespace
