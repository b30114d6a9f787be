/*
 * Drives the fever mode frame by frame, from the press of its button through start, standby, main,
 * end and result to the scene reload that follows. Control hinges on addFeverPoint: it is refused
 * during start, moves standby to main on the first payout, adds to the score during main and is
 * refused again at the end. Tests that need the main phase therefore press, run 25 frames and only
 * then pay in points. The rest covers what hangs on that path: the captured pictures, the lane's
 * sparks, the refusals, a drag cut short and the video offer that ends the cool-down. Frame counts
 * are exact, so an extra frame in a helper shifts the expected numbers.
 */
#include "game/support/BonusSceneFixture.h"

#include "game/GamePopups.h"
#include "game/fever/FeverHaikei.h"
#include "game/fever/FeverIcon.h"
#include "game/fever/FeverRewardBtn.h"
#include "game/fever/FeverScoreBoard.h"
#include "game/fever/FeverTimeGauge.h"
#include "game/fever/RewardBtnDisplay.h"
#include "game/gacha/GachaMachine.h"
#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/HibanaEffLayer.h"
#include "lane/HibanaEffect.h"
#include "lane/Lane.h"
#include "lane/RotateManager.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/SushiPlate.h"
#include "lane/pieces/Tachometer.h"
#include "platform/BitmapData.h"
#include "sound/SOUND_ID.h"

#include <cmath>

using namespace gametest;

namespace {

// Builds on the bonus scene fixture, which supplies the scene, clock, pop-up and video helpers;
// what is added here brings a scene to the point where fever can be started.
class FeverMode : public BonusSceneFixture {
protected:
    // Returns a calm scene that has already run one frame. The caller's changes come after the
    // default newest sushi, so a test can override it, as the board drag test does with 2.
    GameScene& readyGame(const std::function<void(States&)>& more = {})
    {
        GameScene& s = calmGame([&](States& st) {
            st.newestSushiNo(4);
            if (more)
                more(st);
        });
        frame();
        return s;
    }
    // Presses the fever button and runs the frame that takes the press.
    void startFever(GameScene& s)
    {
        // A hidden button would make the press a no-op and the later phase checks would fail far
        // from the cause, so the visibility is asserted first.
        ASSERT_TRUE(s.fever_icon->btn->visible);
        press(*s.fever_icon->btn);
    }
    // Tells whether capture slot k holds a picture. Slots run from 0 to 4 and are emptied when the
    // result picture is blended.
    bool captured(GameScene& s, int k) { return s.feverCaptureBDs[static_cast<size_t>(k)] != nullptr; }
};

TEST_F(FeverMode, ThePhasesLastTheirFramesAndTheResultIsPaid)
{
    GameScene& s = readyGame();
    double money = st().money();
    startFever(s);
    ASSERT_EQ(s.mode(), GameScene::MODE_FEVER);
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_START);
    EXPECT_EQ(s.lane->mode, Lane::MODE_FEVER);
    EXPECT_EQ(s.base->mode, Base::MODE_FEVER);
    EXPECT_FALSE(s.fever_icon->visible);
    EXPECT_TRUE(s.fever_haikei->isActive());
    EXPECT_FALSE(s.gachaMachine->visible);
    EXPECT_FALSE(s.addFeverPoint(50)) << "no payout before the standby phase";

    // The press has already used one frame. After 24 more the phase is still start, and the 25th
    // brings standby, which is why the other tests run frames(25) after startFever.
    frames(24);
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_START);
    frame();
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_STANDBY) << "24 frames of start";
    EXPECT_TRUE(s.feverStart_mc->visible);
    EXPECT_TRUE(s.feverTime_gauge->visible);
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_FEVER));
    // Far more frames than the start phase took, to show that no timer ends standby. The cool-down
    // time must stay at 0 too, so a player who waits loses nothing.
    frames(200);
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_STANDBY) << "standby waits for the first payout";
    EXPECT_EQ(st().lastFeverTime(), 0) << "the cool-down starts with the first payout";
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(s.feverTime_gauge->isLit(i));
    EXPECT_FALSE(captured(s, 0));

    // Read before the payout with no frame in between, so the exact comparison below holds.
    double now = main->getGameTime();
    EXPECT_TRUE(s.addFeverPoint(120));
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_MAIN);
    // The stored time lies in the future: 360 frames at 24 a second are 15000 ms, so the cool-down
    // is counted from the end of the main phase and not from its first payout.
    EXPECT_DOUBLE_EQ(st().lastFeverTime(), now + 15000);
    EXPECT_DOUBLE_EQ(s.feverScore(), 120) << "the first payout counts";
    EXPECT_TRUE(s.feverScore_board->visible);
    EXPECT_TRUE(s.lane->tachometer->visible);
    EXPECT_TRUE(s.addFeverPoint(30));
    EXPECT_DOUBLE_EQ(s.feverScore_board->money(), 150);

    for (int k = 0; k < 5; ++k) {
        frame();
        EXPECT_TRUE(captured(s, k)) << "the first five frames of the main phase are captured";
    }
    EXPECT_EQ(s.feverCaptureCnt(), 5);
    // The five capture frames count as well: 5 + 354 = 359. Frame 360 puts out the last light of
    // the gauge, and the phase changes one frame later, on 361.
    frames(354);
    EXPECT_EQ(s.feverFrameCnt(), 359);
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_MAIN);
    frame();
    EXPECT_EQ(s.feverFrameCnt(), 360);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(s.feverTime_gauge->isLit(i));
    frame();
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_END) << "the main phase ends 361 frames after the first payout";
    // Refused points must not reach the result, so the score below stays 120 + 30 = 150 and the 40
    // is lost.
    EXPECT_FALSE(s.addFeverPoint(40));
    EXPECT_TRUE(s.feverEnd_mc->visible);
    auto* result = popups().getPopUp<FeverResultPop>();
    ASSERT_NE(result, nullptr);
    EXPECT_DOUBLE_EQ(result->score, 150);
    ASSERT_NE(result->captureBd, nullptr);
    EXPECT_EQ(result->captureBd->width(), 600);
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(captured(s, k)) << "each slot is freed once blended";

    // The end phase is still on after 48 frames and the result phase comes with the 49th. The
    // banner has by then stopped on its own last frame, so its clip does not set the length of the
    // phase.
    frames(48);
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_END);
    EXPECT_EQ(s.feverEnd_mc->currentFrame(), 15) << "the end banner stops on its frame 15";
    EXPECT_TRUE(s.feverEnd_mc->visible);
    frame();
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_RESULT) << "48 frames of end";
    EXPECT_FALSE(s.lane->tachometer->visible);
    FeverResultPop& pop = waitOpen<FeverResultPop>();
    // Counted before the popup closes, so that the wait at the end of the test sees only a scene
    // started by the reload.
    size_t scenes = started.size();
    accept(pop, "close_btn");
    EXPECT_EQ(s.mode(), GameScene::MODE_NORMAL);
    EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_NONE);
    EXPECT_EQ(s.lane->mode, Lane::MODE_NORMAL);
    EXPECT_FALSE(s.fever_haikei->isActive());
    // The score is paid into the money when the popup closes, before the reload, so the new scene
    // starts from the raised amount.
    EXPECT_DOUBLE_EQ(st().money(), money + 150);
    EXPECT_EQ(s.feverCaptureBd, nullptr);
    EXPECT_TRUE(s.feverEndReloadFlg());
    EXPECT_FALSE(s.fever_icon->visible) << "the icon comes back with the reload";
    runUntil([&] { return started.size() > scenes; }, 200);
}

// The popup's figures are copied when the end phase begins, while the lane still turns. The test
// compares that copy with the live rotate manager, then looks again once the popup is open to show
// that the copy did not move.
TEST_F(FeverMode, TheResultPopupIsGivenTheLanesTurnsAndTopSpeedBeforeItOpens)
{
    GameScene& s = readyGame();
    startFever(s);
    // The finger circles the lane until it turns past its top speed.
    stage->queuePointer(rt::Stage::PointerAction::Down, 570, 410);
    // Degrees round the lane's centre at (320, 410) with radius 250; angle 0 is the point (570,
    // 410) where the finger went down. A step of 40 degrees a frame makes a full turn in 9 frames.
    double angle = 0;
    RotateManager& rm = *s.lane->rotateManager;
    // Both conditions are needed: the top speed could be passed while the scene is still in start
    // or standby, before the main phase. The limit of 300 frames keeps a lane that never gets
    // there from hanging the test.
    for (int i = 0; i < 300 && !(s.feverStat() == GameScene::FEVER_STAT_MAIN && rm.stat_topSpeedOver()); ++i) {
        angle += 40;
        double r = angle * 3.14159265358979 / 180;
        stage->queuePointer(rt::Stage::PointerAction::Move, 320 + 250 * std::cos(r), 410 + 250 * std::sin(r));
        frame();
    }
    ASSERT_TRUE(rm.stat_topSpeedOver());
    stage->queuePointer(rt::Stage::PointerAction::Up, 320, 660);
    runUntil([&] { return s.feverStat() == GameScene::FEVER_STAT_END; }, 500);
    auto* pop = popups().getPopUp<FeverResultPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(popups().isActive_Pop<FeverResultPop>()) << "filled in at the end banner, opened after it";
    // The lane's figures as the fever ended (it coasts on a little after).
    int32_t turns = pop->rotateCnt;
    EXPECT_GT(turns, 0);
    EXPECT_LE(turns, rm.stat_rotateCnt());
    EXPECT_GE(turns, rm.stat_rotateCnt() - 1);
    EXPECT_GT(rm.stat_topSpeed(), 0);
    EXPECT_EQ(pop->topSpeed, rm.stat_topSpeed());
    EXPECT_TRUE(pop->topSpeedOver);
    EXPECT_DOUBLE_EQ(pop->score, s.feverScore());
    // No points are added by hand here, so a score above zero shows that turning the lane paid out
    // and also ended standby.
    EXPECT_GT(pop->score, 0);
    ASSERT_NE(pop->captureBd, nullptr);
    // The popup and the scene share one picture; it is the same object, not a copy.
    EXPECT_EQ(pop->captureBd, s.feverCaptureBd);
    EXPECT_EQ(st().log_feverTopSpeedOver(), 1u) << "the over-rev is kept for its achievement";
    FeverResultPop& open = waitOpen<FeverResultPop>();
    EXPECT_EQ(open.rotateCnt, turns) << "what the popup shows is the count at the fever's end";
    EXPECT_TRUE(open.topSpeedOver);
}

// Runs the whole mode once with a score of 0 and once with 80, and counts the frames from closing
// the popup until the old scene stops handling frames.
TEST_F(FeverMode, AResultOfNothingReloadsTheFrameAfterAndAPaidOne25FramesAfter)
{
    for (double score : {0.0, 80.0}) {
        GameScene& s = readyGame();
        startFever(s);
        frames(25);
        if (score > 0)
            s.addFeverPoint(score);
        else
            s.addFeverPoint(0);
        // A payout of 0 ends standby too, otherwise the result phase would never come. Main and
        // end take 361 + 49 = 410 frames, within the limit of 500.
        runUntil([&] { return s.feverStat() == GameScene::FEVER_STAT_RESULT; }, 500);
        FeverResultPop& pop = waitOpen<FeverResultPop>();
        size_t scenes = started.size();
        // The reload may destroy the scene while frames are being counted, so it is watched
        // through a weak reference, and the empty case is tested before the handler is asked for.
        rt::WeakRef<GameScene> w(&s);
        pop._close();
        int n = framesUntil([&] { return !w || w->isFrameHandlerAttached() == false; }, 60);
        EXPECT_EQ(n, score > 0 ? 25 : 1) << score;
        runUntil([&] { return started.size() > scenes; });
    }
}

TEST_F(FeverMode, TheResultPictureBlendsTheCapturesNewestStrongest)
{
    GameScene& s = readyGame();
    startFever(s);
    frames(25);
    s.addFeverPoint(10);
    // All five slots must be filled first. With the counter at 5 capturing has stopped, so the
    // pictures put in by hand below are not overwritten.
    frames(5);
    ASSERT_EQ(s.feverCaptureCnt(), 5);
    // Only slot 4 (black) and slot 0 (black, drawn at opacity 0) hold pictures.
    for (auto& slot : s.feverCaptureBDs)
        slot.reset();
    s.feverCaptureBDs[4] = std::make_shared<rt::BitmapData>(600, 600, false, 0xFF000000);
    s.feverCaptureBDs[0] = std::make_shared<rt::BitmapData>(600, 600, false, 0xFF000000);
    runUntil([&] { return s.feverStat() == GameScene::FEVER_STAT_END; }, 400);
    uint32_t px = s.feverCaptureBd->getPixel32(300, 300);
    // Slot 4 is the newest and is drawn at 80 %: 255 × 0.2 = 51. Slot 0 must add nothing and the
    // empty slots must be skipped; a darker value would mean that one of the older weights is
    // wrong.
    EXPECT_NEAR(static_cast<int>(px & 0xFF), 51, 1) << "white under black at 80 %";
    EXPECT_EQ(px >> 24, 0xFFu) << "opaque";
}

TEST_F(FeverMode, ASpeedEventCapturesTheNextFiveFramesAgain)
{
    GameScene& s = readyGame();
    startFever(s);
    frames(25);
    s.addFeverPoint(10);
    frames(40);
    // Emptied so that a picture found here later can only come from the second round of captures.
    s.feverCaptureBDs[2].reset();
    s.startFeverCapture();
    EXPECT_EQ(s.feverCaptureCnt(), 0);
    // Counting restarts at slot 0, so three frames fill slots 0, 1 and 2. Ten more frames take the
    // counter to 5, where it stays.
    frames(3);
    EXPECT_EQ(s.feverCaptureCnt(), 3);
    EXPECT_TRUE(captured(s, 2));
    frames(10);
    EXPECT_EQ(s.feverCaptureCnt(), 5);
}

TEST_F(FeverMode, SparksLitAgainWhileBurningStartOverAndTheLayerHidesTheFrameAfterTheLast)
{
    GameScene& s = readyGame();
    startFever(s);
    frames(25);
    HibanaEffLayer& layer = *s.lane->hibanaEff_layer;
    // The spark's frame limit is one more than the frames it burns: a limit of 13 gives 12. That
    // the layer is also asked for 12 sparks is a separate number.
    const int sparkFrames = layer.effect(0).FRAME_CNT_MAX() - 1;
    ASSERT_EQ(sparkFrames, 12) << "a spark burns for 12 frames";
    layer.display(12);
    // Half of the burning time. Sparks that were not restarted would go out 6 frames after the
    // second display, and the loop below would fail there.
    frames(6);
    ASSERT_EQ(layer.activeCount(), 12);
    layer.display(12);
    for (int f = 1; f < sparkFrames; ++f) {
        frame();
        ASSERT_EQ(layer.activeCount(), 12) << "frame " << f << " after the second display";
    }
    frame();
    EXPECT_EQ(layer.activeCount(), 0) << "all end 12 frames after they were lit again";
    EXPECT_TRUE(layer.visible) << "the layer stays up in the frame its last spark ends";
    frame();
    EXPECT_FALSE(layer.visible);
}

TEST_F(FeverMode, ANewTopSpeedLoopLightsItsFirstSparkOnItsFourthFrame)
{
    GameScene& s = readyGame();
    startFever(s);
    frames(25);
    Lane& lane = *s.lane;
    HibanaEffLayer& layer = *lane.hibanaEff_layer;
    // The events are sent by hand, so the timing does not depend on how fast a swipe turns the
    // lane.
    lane.rotateManager->dispatchEvent(RotateManager::EVENT_SPEED_LV_MAX);
    // Stopped after 2 frames, before the first spark is due. If the loop kept its count, the next
    // start would light a spark after 2 frames instead of 4.
    frames(2);
    lane.rotateManager->dispatchEvent(RotateManager::EVENT_SPEED_LV_DOWN);
    // Longer than the 12 frames a spark burns, so the next count starts from a layer with nothing
    // lit.
    frames(20);
    ASSERT_EQ(layer.activeCount(), 0);
    for (int round = 0; round < 2; ++round) {
        lane.rotateManager->dispatchEvent(RotateManager::EVENT_SPEED_LV_MAX);
        EXPECT_EQ(framesUntil([&] { return layer.activeCount() > 0; }, 10), 4) << "round " << round;
        lane.rotateManager->dispatchEvent(RotateManager::EVENT_SPEED_LV_DOWN);
        frames(20);
    }
}

TEST_F(FeverMode, TheFeverButtonDoesNothingWhileTheLaneOrTheMachineIsBusyOrAPopupIsOpen)
{
    struct Case {
        const char* what;
        std::function<void(GameScene&)> busy;
    };
    const Case cases[] = {
        {"boost", [](GameScene& s) { s.lane->startBoost(); }},
        {"gacha", [this](GameScene& s) {
             st().gachaPoint(5);
             s.gachaMachine->updateMode();
             s.gachaMachine->gacha();
         }},
        {"popup", [this](GameScene&) { popups().openPopUp<HelpPop>(); }},
    };
    for (const Case& c : cases) {
        GameScene& s = readyGame();
        c.busy(s);
        // Switched on by force, so that a button disabled by the busy state cannot by itself
        // explain why nothing starts.
        s.fever_icon->btn->mouseEnabled = true;
        rt::Point at = middleOf(*s.fever_icon->btn);
        tap(at);
        EXPECT_EQ(s.mode(), GameScene::MODE_NORMAL) << c.what;
        EXPECT_EQ(s.feverStat(), GameScene::FEVER_STAT_NONE) << c.what;
    }
}

TEST_F(FeverMode, AFeverStartedDuringABoardDragCleansUpAsADropDoes)
{
    GameScene& s = readyGame([](States& st) {
        // Sushi 2 is both the newest and the one lifted, which is what makes the bin show its
        // mark.
        st.newestSushiNo(2);
        statetest::fillLane(st, {3});
        (*st.sushisAtBase)[0] = 2;
    });
    s.base->update();
    // A sushi lifted from the board and carried off it, over the lane: the stock's top plate
    // flies under it, the bin shows its mark (the newest sushi is not thrown away) and the lane
    // previews the landing.
    ASSERT_TRUE(s.dragBase_start(2, 0));
    stage->queuePointer(rt::Stage::PointerAction::Down, 320, 200);
    frames(4);
    ASSERT_FALSE(s.plateStock->stock0->plate_mc->visible);
    ASSERT_TRUE(s.gomibako->ng_mark->visible);
    ASSERT_GE(s.lane->newPutTargetIndex(), 0);
    // Called on the scene directly, since the one pointer is busy holding the sushi and cannot
    // press the button.
    s.startFever();
    EXPECT_EQ(s.mode(), GameScene::MODE_FEVER);
    EXPECT_FALSE(s.dragContainer().isActive());
    EXPECT_EQ(s.dragMode(), GameScene::DRAG_MODE_NONE);
    EXPECT_TRUE(s.plateStock->stock0->plate_mc->visible) << "the stock's top plate shows again";
    EXPECT_FALSE(s.gomibako->ng_mark->visible) << "the bin's mark goes down";
    EXPECT_EQ(s.lane->newPutTargetIndex(), -1) << "the lane's landing preview goes";
    EXPECT_FALSE(s.lane->putMC->visible);
    // The finger lifts only after the drag was ended by the fever. This late release must not
    // count as a drop, so board and lane keep what they had.
    stage->queuePointer(rt::Stage::PointerAction::Up, 320, 200);
    frames(3);
    EXPECT_EQ((*st().sushisAtBase)[0], 2) << "the lifted sushi stays on its cell";
    EXPECT_EQ((*st().sushisAtLane)[0], 3);
}

// Each case is one way the video can end. Only a finished video moves the cool-down; a cancelled
// one changes nothing silently, while a failure, a timeout or no video at hand also brings the
// failure notice.
TEST_F(FeverMode, TheFeverAgainOfferEndsTheCoolDownOnlyWhenTheVideoIsWatched)
{
    struct Case {
        const char* word;
        bool ready;
        bool granted;
        bool notice;
    };
    const Case cases[] = {{"finished", true, true, false},
                          {"canceled", true, false, false},
                          {"failed", true, false, true},
                          {"timeout", true, false, true},
                          {"", false, false, true}};
    for (const Case& c : cases) {
        // A fever 5 seconds ago leaves the cool-down running, which is when the offer button
        // shows.
        GameScene& s = readyGame([this](States& st) { st.lastFeverTime(main->getGameTime() - 5000); });
        ads.ready = c.ready;
        ads.played.clear();
        runUntil([&] { return s.feverReward_btn->visible; }, 10);
        ASSERT_TRUE(s.rewardBtnDisplay->isActive(*s.feverReward_btn));
        press(*s.feverReward_btn);
        auto& offer = waitOpen<FeverRewardPop>();
        double before = st().lastFeverTime();
        accept(offer);
        // Without a video at hand nothing is played, so there is no result to send and the notice
        // has to come from accepting the offer alone.
        if (c.ready) {
            ASSERT_EQ(ads.played, std::vector<std::string>{"FeverAgain"}) << c.word;
            ads.finish(c.word);
        }
        frame();
        if (c.granted) {
            // The grant sets the last fever one hour (3600000 ms) before the moment the video
            // finished. The frame run since then moved the clock on by 1000 / 24 ms, which is
            // taken off again here.
            EXPECT_DOUBLE_EQ(st().lastFeverTime(), main->getGameTime() - 3600000 - 1000.0 / 24) << c.word;
            EXPECT_FALSE(s.rewardBtnDisplay->isActive(*s.feverReward_btn));
            runUntil([&] { return s.fever_icon->mode() == FeverIcon::MODE_FULL; }, 30);
        } else {
            EXPECT_DOUBLE_EQ(st().lastFeverTime(), before) << c.word;
        }
        EXPECT_EQ(popups().isActive_Pop<VideoRewardFailPop>(), c.notice) << c.word;
        if (c.notice)
            closeFailNotice();
    }
}

TEST_F(FeverMode, AVideoResultThatComesAfterItsSceneIsDropped)
{
    GameScene& s = readyGame([this](States& st) { st.lastFeverTime(main->getGameTime() - 5000); });
    runUntil([&] { return s.feverReward_btn->visible; }, 10);
    press(*s.feverReward_btn);
    accept(waitOpen<FeverRewardPop>());
    // The request must still be open when the scene changes, or the late answer below would test
    // nothing.
    ASSERT_EQ(ads.pending.size(), 1u);
    double before = st().lastFeverTime();
    size_t scenes = started.size();
    // From here on the old scene may be gone, so s is not used again; the check reads the saved
    // state instead.
    main->sceneController->toScene(GameScene::sceneClass());
    runUntil([&] { return started.size() > scenes; });
    ads.finish("finished");
    frame();
    EXPECT_DOUBLE_EQ(st().lastFeverTime(), before);
}

} // namespace
