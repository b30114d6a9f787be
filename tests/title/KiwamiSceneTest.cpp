/*
 * Plays the final mode from entry to end roll and checks what is saved on the way. A sushi carried
 * from the ring to the silver rice is either refused or, if it is 252 and the mode has not been
 * cleared, merged. The merge saves the clear at the drop and then runs through a white-out into
 * the end roll and on to the title. Past clears, kept in a row of ten, replay the same end roll
 * through a second white-out, and the merge and replay flags keep the two paths apart. Tests
 * prepare the record first and script the random source where a drawn number matters.
 */
#include "title/TitleFixture.h"

#include "ads/AdManager.h"
#include "game/effects/KiwamiSushiEffectLayer.h"
#include "game/effects/KomeEffectLayer2.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "platform/symbols/ChildLookup.h"
#include "sound/SOUND_ID.h"
#include "title/EndRoll.h"
#include "title/EndSushi.h"
#include "title/KiwamiLane.h"

#include <gtest/gtest.h>

namespace {

using titletest::TitleFixture;

struct FinalMode : TitleFixture {
    // A final-mode save with the given sushi on the lane, from slot 0 on, ordinary plates.
    static std::function<void(States&)> lane(std::vector<int32_t> sushi, uint32_t mode = 1, int32_t clears = 0)
    {
        // Captures by copy, because the function runs after the arguments are gone. Past clears
        // are filled with 200, 201 and so on, so a test can tell from the number which one it
        // sees: with 3 clears, indices 0 to 2 hold 200 to 202 and the rest -1.
        return [=](States& s) {
            s.newDesignInitFlg(1);
            s.newestSushiNo(252);
            s.gameMode(mode);
            s.kiwamiClearCnt(clears);
            for (size_t i = 0; i < 18; ++i) {
                (*s.sushisAtLane)[i] = i < sushi.size() ? sushi[i] : -1;
                (*s.platesAtLane)[i] = i < sushi.size() && sushi[i] > 0 ? 0 : -1;
                (*s.platesRarePutTimeAtLane)[i] = 0;
            }
            for (int32_t i = 0; i < 10; ++i)
                (*s.darkmatterSushiNo)[static_cast<size_t>(i)] = i < clears ? 200 + i : -1;
        };
    }
    static rt::Point slotAt(KiwamiScene& k, int32_t i) { return k.lane->rotations[static_cast<size_t>(i)]->localToGlobal({0, 0}); }
    static rt::Point ginshariAt(KiwamiScene& k) { return k.ginshari->localToGlobal({0, 0}); }
    // Picks the plate of slot i up and carries it so that it hangs over `to`, then lets go.
    void carry(KiwamiScene& k, int32_t i, rt::Point to) { drag(slotAt(k, i), to); }
};

TEST_F(FinalMode, TheSceneStartsWithItsRingTheSilverRiceTheLightAndTheMusic)
{
    KiwamiScene& k = enterKiwami(lane({252, 1, 2, 3, -1, 5, 6, 7, 8, 9}));
    EXPECT_EQ(k.mode, KiwamiScene::MODE_BEFORE);
    EXPECT_EQ(k.ginshariStat, KiwamiScene::GINSHARI_STAT_DEFAULT);
    EXPECT_TRUE(k.ginshari->visible);
    EXPECT_EQ(k.komeEffectLayer, nullptr) << "no rice grains before the first clear";
    // Nine of the ten listed slots hold a sushi, and the light's alpha is their share of all 18.
    EXPECT_DOUBLE_EQ(k.hikarinowa->alpha, 9.0 / 18);
    EXPECT_TRUE(k.hikarinowa->isPlaying());
    EXPECT_EQ(st().log_kiwamiSceneInCnt(), 1u);
    EXPECT_EQ(count(SoundMaster_capsule::Kind::BGM, SOUND_ID::BGM_KIWAMI), 1);
    EXPECT_TRUE(main->adManager->isShownFooter());
    // The highest index shown in the row of past clears, one less than their number: -1 for none,
    // 2 for three, 9 for ten.
    EXPECT_EQ(k.DISP_SUSHI_NO_MAX, -1);
    for (EndSushi* e : k.endSushi)
        EXPECT_FALSE(e->visible);
    EXPECT_FALSE(rt::child(k, "pastClears_text").visible) << "no caption over an empty row";
    // The main game's children lie under the end roll and the two white-outs, which lie on top.
    int n = k.numChildren();
    EXPECT_EQ(k.getChildIndex(*k.whiteOut_mc2), n - 1);
    EXPECT_EQ(k.getChildIndex(*k.whiteOut_mc), n - 2);
    EXPECT_EQ(k.getChildIndex(*k.endRoll), n - 3);
    EXPECT_LT(k.getChildIndex(*k.dragContainer), k.getChildIndex(*k.kiwamiSushiEffectLayer));
}

TEST_F(FinalMode, AFinalClearIsRecordedAtTheDropAndEndsOnTheTitleAfterTheEndRoll)
{
    KiwamiScene& k = enterKiwami([](States& s) {
        // The shared setup runs first, so the lines after it have the last word on the record.
        lane({5, 6, 7, 252, 8})(s);
        (*s.log_sushiDelCnt)[252] = 0;
        s.titleDesign(1);
    });
    rt::setRandom(&random);
    // Scripted so that the draw from 1 to 252 gives 77, the number the clear is expected to store
    // and show.
    random.values = {titletest::draw(1, 252, 77)};
    // Carried over the silver rice, the 252 shows the merge preview.
    rt::Point from = slotAt(k, 3), to = ginshariAt(k);
    down(from);
    frame();
    EXPECT_TRUE(k.dragContainer->isActive());
    EXPECT_EQ(k.dragSushiNo, 252);
    EXPECT_EQ(k.dragIndex, 3);
    EXPECT_TRUE(k.lane->_isDragging);
    // Six even moves, ending 35 units below the silver rice: the plate hangs that far above the
    // finger and so arrives right over it.
    for (int i = 1; i <= 6; ++i)
        moveTo({from.x + (to.x - from.x) * i / 6, from.y + (to.y + 35 - from.y) * i / 6});
    frame();
    EXPECT_EQ(k.ginshariStat, KiwamiScene::GINSHARI_STAT_YOKOKU);
    up({to.x, to.y + 35});

    EXPECT_TRUE(k.mergeFlg);
    EXPECT_EQ(k.mergeIndex, 3);
    // From here on the checks read the record straight after the release, before the animations
    // have played, since the clear must already be complete in it: number, count, mode, title
    // design and the emptied slot.
    EXPECT_EQ((*st().darkmatterSushiNo)[0], 77);
    EXPECT_EQ(st().titleDesign(), 2);
    EXPECT_EQ(st().kiwamiClearCnt(), 1);
    EXPECT_EQ(static_cast<uint32_t>(st().gameMode()), 2u);
    EXPECT_EQ((*st().sushisAtLane)[3], -1);
    EXPECT_EQ((*st().platesAtLane)[3], -1);
    EXPECT_EQ((*st().log_sushiDelCnt)[252], 1);
    EXPECT_EQ(k.endRoll->endSushi->sushiNo(), 77);
    EXPECT_FALSE(k.kiwami_btn->visible);
    EXPECT_FALSE(k.dragContainer->isActive());
    EXPECT_TRUE(k.lane->_isDragging) << "the ring stays stopped";
    EXPECT_EQ(k.lane->rotations[3]->stat(), LaneRotateContainer::STAT_OFF) << "and the source slot dimmed";
    EXPECT_TRUE(k.burst_eff1->isPlaying());

    // The merge piece closes in, the white-out plays its burst and at its frame 92 the end roll.
    runUntil([&] { return k.endRoll->stat == EndRoll::STAT_LOG; }, 200);
    EXPECT_EQ(k.whiteOut_mc->currentFrame(), 92);
    EXPECT_EQ(se(SOUND_ID::EFFECT_BURST), 1);
    EXPECT_EQ(k.ginshariStat, KiwamiScene::GINSHARI_STAT_NONE);
    EXPECT_FALSE(k.endRoll->close_btn().visible) << "no close button after a clear";
    // The log has to reach its OK state before the button is tapped; the tap then starts the roll
    // and its music.
    runUntil([&] { return k.endRoll->stat == EndRoll::STAT_LOG_OK; }, 200);
    shoot("kiwami_endroll_log");
    tap(onStage(k.endRoll->log_ok()));
    EXPECT_EQ(k.endRoll->stat, EndRoll::STAT_ROLLING);
    EXPECT_EQ(count(SoundMaster_capsule::Kind::BGM, SOUND_ID::BGM_END2), 1);
    frames(600);
    shoot("kiwami_endroll_roll");
    runUntil([&] { return k.endRoll->stat == EndRoll::STAT_COMPLETE; }, 2000);
    shoot("kiwami_endroll_card");
    // The saved clear survives a change of scene at any time, and the closing sushi leads on.
    tap(onStage(*k.endRoll->endSushi));
    TitleScene& t = waitFor<TitleScene>(TitleScene::sceneClass());
    EXPECT_EQ(t.designType, TitleScene::DESIGN_TYPE_UNIVERSE);
    EXPECT_TRUE(t.logo_type_universe->visible);
    shoot("title_after_clear");
}

TEST_F(FinalMode, BeforeTheClearASmallerSushiOnTheSilverRiceIsRefusedAndAnyElsewhereGoesBack)
{
    KiwamiScene& k = enterKiwami(lane({251, 252, 12}));
    // In this mode 252 alone merges, so 251 is refused although it lies right on the silver rice.
    carry(k, 0, ginshariAt(k));
    EXPECT_EQ(se(SOUND_ID::EFFECT_KYOZETSU), 1);
    auto burst = k.kiwamiSushiEffectLayer->effects().getActiveEffects<KiwamiSushiEffect>();
    ASSERT_EQ(burst.size(), 1u) << "251 is a prime: one picture";
    EXPECT_EQ(burst[0]->x, k.laneCenterPoint.x);
    EXPECT_EQ(burst[0]->y, k.laneCenterPoint.y);
    EXPECT_FALSE(k.dragContainer->isActive());
    EXPECT_FALSE(k.lane->_isDragging);
    EXPECT_EQ(k.lane->rotations[0]->stat(), LaneRotateContainer::STAT_ON) << "back in its slot";
    EXPECT_EQ((*st().sushisAtLane)[0], 251);
    EXPECT_EQ(st().kiwamiClearCnt(), 0);

    // Noted after the refusal, so that just the sound of the second put-back is counted.
    int puts = se(SOUND_ID::SYSTEM_PUT_PLATE2);
    carry(k, 2, {100, 950});
    EXPECT_EQ(se(SOUND_ID::SYSTEM_PUT_PLATE2), puts + 1);
    EXPECT_EQ(se(SOUND_ID::EFFECT_KYOZETSU), 1);
    EXPECT_EQ(k.ginshariStat, KiwamiScene::GINSHARI_STAT_DEFAULT);
    EXPECT_FALSE(k.mergeFlg);
}

TEST_F(FinalMode, AfterTheClearEveryDropOnTheSilverRicesPlaceIsRefused)
{
    KiwamiScene& k = enterKiwami(lane({252, 12}, 2, 1));
    EXPECT_EQ(k.mode, KiwamiScene::MODE_AFTER);
    EXPECT_FALSE(k.ginshari->visible);
    ASSERT_NE(k.komeEffectLayer, nullptr);
    carry(k, 0, ginshariAt(k));
    EXPECT_EQ(se(SOUND_ID::EFFECT_KYOZETSU), 1);
    // One picture for each prime factor: 252 = 2 x 2 x 3 x 3 x 7 gives five, where the prime 251
    // gave one.
    EXPECT_EQ(k.kiwamiSushiEffectLayer->effects().getActiveEffects<KiwamiSushiEffect>().size(), 5u);
    EXPECT_FALSE(k.mergeFlg);
    EXPECT_EQ(st().kiwamiClearCnt(), 1);
    // Even 252 no longer merges in this mode; it stays in its slot and the clear count does not
    // move.
    EXPECT_EQ((*st().sushisAtLane)[0], 252);
}

// The points passed in are compared as they are, with no offset for the finger, and the distance
// must be below 100. 70 and 71 give the root of 9941, about 99.7, which is inside; 71 and 71 give
// the root of 10082, about 100.4, which is outside.
TEST_F(FinalMode, ANearnessTestOf100UnitsFromTheHolderAt35AboveTheFinger)
{
    KiwamiScene& k = enterKiwami(lane({1}));
    rt::DisplayObject& g = *k.ginshari;
    const int32_t gx = static_cast<int32_t>(g.x), gy = static_cast<int32_t>(g.y);
    EXPECT_TRUE(k.inMergeArea(g, gx + 99, gy));
    EXPECT_FALSE(k.inMergeArea(g, gx + 100, gy));
    EXPECT_TRUE(k.inMergeArea(g, gx + 70, gy + 71));
    EXPECT_FALSE(k.inMergeArea(g, gx + 71, gy + 71));
    g.visible = false;
    EXPECT_TRUE(k.inMergeArea(g, gx, gy)) << "the hidden silver rice still counts";
}

TEST_F(FinalMode, OnlyARealPressPicksUpAndEnteringTheSceneLiftsNothing)
{
    // The finger last touched the game where the ring's first plate will stand.
    enterTitle();
    TitleScene& t = enterTitle();
    (void)t;
    // This scene is entered just to learn where slot 0 stands. The ring begins at the same angle
    // in the next scene, so the point still lies on the plate there.
    KiwamiScene& probe = enterKiwami(lane({40}));
    rt::Point slot = slotAt(probe, 0);
    enter<GameScene>(GameScene::sceneClass());
    // Press and release both happen in the main game, which leaves the last known pointer position
    // over the future plate with no button held.
    down(slot);
    stage->queuePointer(rt::Stage::PointerAction::Up, slot.x, slot.y);
    frames(3);
    KiwamiScene& k = enterKiwami();
    frames(10);
    EXPECT_FALSE(k.dragContainer->isActive()) << "no press, no plate";
    // The scene did take over the old position, so it is the lack of a press, not of a position,
    // that keeps the plate in place.
    EXPECT_EQ(k.prevMouseX, static_cast<int32_t>(slot.x));
    // Two presses at the very same point each pick the plate up.
    for (int i = 0; i < 2; ++i) {
        down(slotAt(k, 0));
        frame();
        EXPECT_TRUE(k.dragContainer->isActive()) << "press " << i;
        up(slotAt(k, 0));
        EXPECT_FALSE(k.dragContainer->isActive());
    }
}

// Replays differ from a real clear in three ways checked here: they use the second white-out,
// which reaches the log at its frame 38 instead of 92, they offer a close button, and closing
// returns to this scene instead of the title.
TEST_F(FinalMode, PastClearsReplayTheEndRollOneAtATime)
{
    KiwamiScene& k = enterKiwami(lane({3}, 2, 3));
    EXPECT_EQ(k.DISP_SUSHI_NO_MAX, 2);
    EXPECT_TRUE(rt::child(k, "pastClears_text").visible);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(k.endSushi[i]->visible, i < 3);
        if (i < 3) {
            EXPECT_EQ(k.endSushi[i]->sushiNo(), 200 + static_cast<int32_t>(i));
        }
    }
    shoot("kiwami_universe");
    tap(onStage(*k.endSushi[1]));
    EXPECT_TRUE(k.replayFlg);
    EXPECT_EQ(k.endRoll->endSushi->sushiNo(), 201);
    EXPECT_TRUE(k.whiteOut_mc2->isPlaying());
    // NOTE: a second picture tapped while the replay runs changes nothing.
    tap(onStage(*k.endSushi[2]));
    EXPECT_EQ(k.endRoll->endSushi->sushiNo(), 201);
    runUntil([&] { return k.endRoll->stat == EndRoll::STAT_LOG; }, 100);
    EXPECT_EQ(k.whiteOut_mc2->currentFrame(), 38);
    EXPECT_EQ(se(SOUND_ID::EFFECT_BURST), 1);
    EXPECT_TRUE(k.endRoll->close_btn().visible);
    frames(10);
    // Counted before closing, because the scene already started this music on entry and has to
    // start it once more afterwards.
    int kiwamiMusic = count(SoundMaster_capsule::Kind::BGM, SOUND_ID::BGM_KIWAMI);
    tap(onStage(k.endRoll->close_btn()));
    EXPECT_TRUE(k.endRoll->closeFlg);
    // The two waits lie on either side of the 36-frame fade: after 33 frames the replay still
    // counts as running, after 37 it is over.
    frames(33);
    EXPECT_TRUE(k.replayFlg) << "the fade lasts 36 frames";
    frames(4);
    EXPECT_FALSE(k.replayFlg);
    EXPECT_FALSE(k.endRoll->visible);
    EXPECT_EQ(count(SoundMaster_capsule::Kind::BGM, SOUND_ID::BGM_KIWAMI), kiwamiMusic + 1);
    // And a replay can be asked for again.
    tap(onStage(*k.endSushi[0]));
    EXPECT_TRUE(k.replayFlg);
    EXPECT_EQ(k.endRoll->endSushi->sushiNo(), 200);
}

TEST_F(FinalMode, APastClearsPictureTappedDuringAClearIsRefused)
{
    KiwamiScene& k = enterKiwami(lane({252}, 1, 2));
    carry(k, 0, ginshariAt(k));
    ASSERT_TRUE(k.mergeFlg);
    // The draw is not scripted here, so the number has to be read after the drop and before the
    // tap that must not change it.
    int32_t closing = k.endRoll->endSushi->sushiNo();
    tap(onStage(*k.endSushi[0]));
    EXPECT_FALSE(k.replayFlg);
    EXPECT_EQ(k.endRoll->endSushi->sushiNo(), closing);
    EXPECT_EQ((*st().darkmatterSushiNo)[2], closing) << "the third clear writes index 2";
    // The clear still reaches its end roll, so the refused tap has not held it up.
    runUntil([&] { return k.endRoll->stat == EndRoll::STAT_LOG; }, 200);
}

// The index written is the earlier clear count modulo 10: the third clear writes index 2, and with
// ten behind it the eleventh writes index 0, replacing 200. Index 9 keeps 209, and the count goes
// on to 11.
TEST_F(FinalMode, TheEleventhClearWritesTheFirstSlotAgain)
{
    KiwamiScene& k = enterKiwami(lane({252}, 1, 10));
    EXPECT_EQ(k.DISP_SUSHI_NO_MAX, 9);
    rt::setRandom(&random);
    random.values = {titletest::draw(1, 252, 3)};
    carry(k, 0, ginshariAt(k));
    EXPECT_EQ((*st().darkmatterSushiNo)[0], 3);
    EXPECT_EQ((*st().darkmatterSushiNo)[9], 209);
    EXPECT_EQ(st().kiwamiClearCnt(), 11);
    EXPECT_EQ(st().titleDesign(), 0) << "only the first clear sets the universe design";
}

// `k` is the number drawn from 5 to 13 and `gap` the frames between two launches. The three cases
// fit 7.2 x k cut to a whole number, plus one: 36 + 1, 72 + 1, and 93.6 cut to 93, + 1.
TEST_F(FinalMode, AfterTheClearRiceGrainsFlyOutAtRandomIntervals)
{
    struct Case {
        int32_t k;
        int32_t gap;
    };
    for (Case c : {Case{5, 37}, Case{10, 73}, Case{13, 94}}) {
        KiwamiScene& k = enterKiwami(lane({3}, 2, 1));
        // Every draw gives the same fraction of its range.
        struct Steady : rt::Random {
            double v;
            double next() override { return v; }
        } steady;
        steady.v = titletest::draw(5, 13, c.k);
        rt::setRandom(&steady);
        std::vector<uint64_t> launches;
        // Even at the largest gap three launches fit: 3 x 94 = 282 frames.
        for (int f = 0; f < 300 && launches.size() < 4; ++f) {
            int32_t before = k.komeEffCnt;
            frame();
            // The counter falling back to 0 marks a launch; a 0 that was already there does not
            // count as one.
            if (k.komeEffCnt == 0 && before != 0)
                launches.push_back(stage->frameCount());
        }
        // Removed before the assertion, which would leave the test at once: `steady` is local to
        // this pass, and the random source must not go on pointing to it.
        rt::setRandom(nullptr);
        ASSERT_GE(launches.size(), 3u);
        // The second and third launches are compared, because the first wait may have been drawn
        // before the steady source was set.
        EXPECT_EQ(launches[2] - launches[1], static_cast<uint64_t>(c.gap)) << "k " << c.k;
        EXPECT_EQ(k.komeEffCntMaxRandom, c.gap - 1);
    }
}

TEST_F(FinalMode, TheReturnButtonLeadsToTheMainGame)
{
    KiwamiScene& k = enterKiwami(lane({3}));
    // Sounds up to this point are skipped, so the loop looks at what the tap and the change of
    // scene played: the ordinary button sound must not be among it.
    size_t n = sounds.size();
    tap(onStage(*k.kiwami_btn));
    waitFor<GameScene>(GameScene::sceneClass());
    for (size_t i = n; i < sounds.size(); ++i)
        EXPECT_FALSE(sounds[i].kind == SoundMaster_capsule::Kind::SE && sounds[i].id == SOUND_ID::SYSTEM_BUTTON);
}

} // namespace
