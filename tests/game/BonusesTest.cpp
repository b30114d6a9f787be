/*
 * Plays the game's bonuses in a running scene: gacha draws, tickets, wasabi boosts, raining rice,
 * the festival and the offers paid for with a video. A test prepares the saved state through
 * readyGame(), sets a bonus off by a tap, a popup's choice or a dispatched event, runs frames, and
 * compares the state with what the scene's parts show. Chance, videos and time are under the
 * test's control through nextDraw(), ads.finish() and clock.advance(). Many effects come only in a
 * later frame, so the frame counts between the checks matter.
 */
#include "game/support/BonusSceneFixture.h"

#include "game/GamePopups.h"
#include "game/effects/TicketEffect.h"
#include "game/effects/WasabiBurstEffect.h"
#include "game/fever/FeverRewardBtn.h"
#include "game/fever/RewardBtnDisplay.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/NetaShopBtn.h"
#include "game/hud/TicketBtn.h"
#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/ShariHoudaiScoreBoard.h"
#include "sound/SOUND_ID.h"

using namespace gametest;

namespace {

class Bonuses : public BonusSceneFixture {
protected:
    // The caller's changes are applied last and win over the defaults; the festival tests, for
    // instance, raise newestNetaNo from 4 to 12. One frame has already run when the scene is
    // returned.
    GameScene& readyGame(const std::function<void(States&)>& more = {})
    {
        GameScene& s = calmGame([&](States& st) {
            st.newestSushiNo(4);
            st.newestNetaNo(4);
            *st.ticketsNum = {0, 0, 0};
            if (more)
                more(st);
        });
        frame();
        return s;
    }
    // The gacha's next draw: prize value v of `total`, then the index of a sushi prize.
    void nextDraw(int32_t v, int32_t total = 103, int32_t sushiIndex = 0)
    {
        rt::setRandom(&scripted);
        // Half a step off the edge keeps each value clear of rounding: prize 50 of 103 gives 49.5
        // / 103, about 0.481, and index 2 of 3 gives 2.5 / 3, about 0.833. The script stays in
        // force until a test puts another random source back.
        scripted.values = {(v - 0.5) / total, (sushiIndex + 0.5) / 3, 0};
    }
    // Sends the ticket menu's event directly, without opening the menu or pressing its button. A
    // scene must already exist to receive it, which the unused parameter makes the caller show.
    void ticket(GameScene& s, const std::string& event)
    {
        popups().getPopUp<TicketPop>()->dispatchEvent(event);
        (void)s;
    }
};

TEST_F(Bonuses, AFreeDrawPutsItsSushiOnTheStockWhenTheCapsuleHasOpened)
{
    // A full lane keeps the drawn sushi on the stock.
    GameScene& s = readyGame([](States& st) {
        st.gachaRenNokori(3);
        std::vector<int32_t> lane;
        // All 18 places are taken, with 3 on the even ones and 4 on the odd ones.
        for (int i = 0; i < 18; ++i)
            lane.push_back(i % 2 ? 4 : 3);
        statetest::fillLane(st, lane);
    });
    ASSERT_EQ(s.gachaMachine->mode(), GachaMachine::MODE_REN);
    // Index 2 is the last of the three sushi prizes, which is sushi 4 while the newest sushi is 4.
    nextDraw(50, 103, 2);
    press(*s.gachaMachine->tap_area);
    EXPECT_FALSE(s.gachaMachine->isStandby());
    EXPECT_EQ(st().gachaRenNokori(), 2);
    // The state holds the prize at once, while the capsule still has 70 frames or more to play
    // before the machine stands by again.
    EXPECT_EQ(st().stockOnSushiNo(), 4) << "written at the draw";
    // The script holds only three values, so the ordinary random source returns before the long
    // wait.
    rt::setRandom(&random);
    int n = framesUntil([&] { return s.gachaMachine->isStandby(); });
    EXPECT_GE(n, 70);
    EXPECT_TRUE(s.plateStock->isExistSushi());
    EXPECT_EQ(s.plateStock->sushiNo(), 4);

    // A sushi waiting on the stock refuses the next draw with a beep, a shake and the note.
    uint64_t beep = seSeq(SOUND_ID::SYSTEM_BEEP);
    press(*s.gachaMachine->tap_area);
    EXPECT_TRUE(s.gachaMachine->isStandby());
    // A refused tap costs no free draw.
    EXPECT_EQ(st().gachaRenNokori(), 2);
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_BEEP), beep);
    EXPECT_TRUE(s.gachaNotice_mc->visible);
}

TEST_F(Bonuses, ATapWithNoFreeDrawsLeftOpensTheGachaMenuWhosePlateGachaDrawsForPoints)
{
    GameScene& s = readyGame([](States& st) {
        st.gachaPoint(7);
        // With the last free draws dated to the moment the lane was left, none come due at the
        // start and the machine stays in its normal mode.
        st.lastGachaRenTime(st.lastLaneDeactiveTime());
    });
    press(*s.gachaMachine->tap_area);
    GachaPop& menu = waitOpen<GachaPop>();
    // Scripted only once the menu is open, so the frames spent opening it cannot use up the
    // values. Prize 2 is the ticket counted at index 0.
    nextDraw(2);
    // Plants an undo record for the draw to clear.
    main->stm->gomiData.emplace(GomiData::TYPE_LANE, 2, 0, 5);
    accept(menu, "_in.gachaPlate_btn");
    frames(2);
    EXPECT_FALSE(s.gachaMachine->isStandby());
    // A plate gacha costs five points: 7 - 5 = 2.
    EXPECT_EQ(st().gachaPoint(), 2);
    EXPECT_EQ((*st().ticketsNum)[0], 1);
    EXPECT_FALSE(main->stm->gomiData.has_value()) << "a plate gacha drops the bin's undo record";
}

TEST_F(Bonuses, TheGachaMenusEventsDrawForPointsOrShowTheFreeDrawsItGranted)
{
    // The plate button's event asks for a plate gacha, drawn in the scene's next frame when the
    // points suffice and the machine stands by; too few points draw nothing.
    struct Case {
        int32_t points;
        bool drawn;
    };
    // Five points are exactly the price and four are one short, so the two cases stand on either
    // side of the limit.
    for (Case c : {Case{5, true}, Case{4, false}}) {
        GameScene& s = readyGame([&](States& st) {
            st.gachaPoint(c.points);
            st.lastGachaRenTime(st.lastLaneDeactiveTime());
        });
        ASSERT_EQ(s.gachaMachine->mode(), GachaMachine::MODE_NORMAL);
        nextDraw(50);
        popups().getPopUp<GachaPop>()->dispatchEvent(GachaPop::EVENT_PLATE_BTN);
        EXPECT_TRUE(s.gachaMachine->isStandby()) << "the scene's frame draws, not the event";
        frame();
        // The script has to last through the frame above, because the draw is made there and not
        // at the event.
        rt::setRandom(&random);
        EXPECT_EQ(!s.gachaMachine->isStandby(), c.drawn) << c.points;
        EXPECT_EQ(st().gachaPoint(), c.drawn ? c.points - 5 : c.points) << c.points;
        runUntil([&] { return s.gachaMachine->isStandby(); }, 200);
        frames(2);
        EXPECT_EQ(st().gachaPoint(), c.drawn ? c.points - 5 : c.points) << "one event, one draw";
    }
    // The free draws granted by the menu (its video or its premium offer) change the machine's
    // mode at its event.
    GameScene& s = readyGame([](States& st) { st.lastGachaRenTime(st.lastLaneDeactiveTime()); });
    ASSERT_EQ(s.gachaMachine->mode(), GachaMachine::MODE_NORMAL);
    st().gachaRenNokori(3);
    popups().getPopUp<GachaPop>()->dispatchEvent(GachaPop::EVENT_REN_BTN);
    EXPECT_EQ(s.gachaMachine->mode(), GachaMachine::MODE_REN);
    // Three ordinary free draws are still left here, so the premium ones take precedence over them
    // in choosing the mode.
    st().gachaPremiumNokori(2);
    popups().getPopUp<GachaPop>()->dispatchEvent(GachaPop::EVENT_REN_BTN);
    EXPECT_EQ(s.gachaMachine->mode(), GachaMachine::MODE_PREMIUM);
}

TEST_F(Bonuses, AWonTicketFliesToTheTicketButtonWhichCountsAndBounces)
{
    GameScene& s = readyGame([](States& st) { st.gachaRenNokori(1); });
    nextDraw(12); // the fill ticket
    press(*s.gachaMachine->tap_area);
    rt::setRandom(&random);
    // Waits for the capsule to open and the flight to begin, so that the sound and the frames are
    // counted from the flight alone.
    framesUntil([&] { return s.ticket_eff->isActive(); });
    uint64_t sound = seSeq(SOUND_ID::SYSTEM_GET_TICKET);
    // Twelve steps, the first in the frame after the one the flight starts in.
    int n = framesUntil([&] { return !s.ticket_eff->isActive(); });
    EXPECT_EQ(n, 12);
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_GET_TICKET), sound);
    // The flight ends on the button itself, not near it.
    EXPECT_DOUBLE_EQ(s.ticket_eff->x, s.ticket_btn->x);
    EXPECT_EQ((*st().ticketsNum)[2], 1);
}

TEST_F(Bonuses, StockedWasabiBoostsFireOneAFrameWhenTheScreenIsCalm)
{
    GameScene& left = calmGame([](States& st) { st.wasabiBoostStock(1); });
    // The second half of the condition allows for a boost that has already fired while the scene
    // was being set up.
    EXPECT_TRUE(left.wasabiBoostYoyakuFlg() || st().wasabiBoostStock() == 0)
        << "a stock left over is reserved at the scene's start";
    runUntil([&] { return st().wasabiBoostStock() == 0; }, 10);

    GameScene& s = readyGame();
    EXPECT_FALSE(s.wasabiBoostYoyakuFlg());
    // Two boosts stocked when the machine reports a wasabi: one fires, the next frame the other.
    st().wasabiBoostStock(2);
    s.gachaMachine->dispatchEvent(GachaMachine::EVENT_EXTRACTED_WASABI);
    EXPECT_TRUE(s.wasabiBoostYoyakuFlg());
    EXPECT_TRUE(s.wasabiBurst_eff->visible);
    EXPECT_EQ(s.wasabiBurst_eff->currentFrame(), 1) << "the waiting wasabi";
    uint64_t fire = seSeq(SOUND_ID::EFFECT_FIRE1);
    frame();
    EXPECT_EQ(st().wasabiBoostStock(), 1);
    EXPECT_EQ(s.lane->mode, Lane::MODE_BOOST);
    // The log leaves out a boost that starts on a calm lane and counts one fired while another is
    // running: 0 after the first, 1 after the second.
    EXPECT_EQ(st().log_oiWasabiCnt(), 0u);
    EXPECT_NE(seSeq(SOUND_ID::EFFECT_FIRE1), fire);
    EXPECT_EQ(s.wasabiBurst_eff->currentFrame(), 2) << "the burst plays from frame 2";
    frame();
    EXPECT_EQ(st().wasabiBoostStock(), 0);
    EXPECT_EQ(st().log_oiWasabiCnt(), 1u) << "the second fires into the running boost";
    // The reservation lasts as long as there is stock and is cleared with the last boost.
    EXPECT_FALSE(s.wasabiBoostYoyakuFlg());
}

TEST_F(Bonuses, NoWasabiFiresInFeverAndNoGachaRuns)
{
    GameScene& s = readyGame([](States& st) { st.gachaRenNokori(2); });
    // The fever has to be running before the boost is stocked, or the boost could fire in the
    // normal mode.
    s.startFever();
    st().wasabiBoostStock(1);
    // A wasabi reserved now (as the last capsule of a draw would) waits for the normal mode.
    popups().getPopUp<GachaPop>(); // nothing open
    s.gachaMachine->dispatchEvent(GachaMachine::EVENT_EXTRACTED_WASABI);
    EXPECT_TRUE(s.wasabiBoostYoyakuFlg());
    // Outside a fever a reserved boost fires in the next frame, so 40 frames leave no doubt that
    // it is being held back.
    frames(40);
    EXPECT_EQ(st().wasabiBoostStock(), 1);
    EXPECT_EQ(s.lane->mode, Lane::MODE_FEVER) << "the lane stays in its fever";
    // Made visible by hand, so that the refusal of the press comes from the fever and not from a
    // hidden machine.
    s.gachaMachine->visible = true;
    press(*s.gachaMachine->tap_area);
    EXPECT_TRUE(s.gachaMachine->isStandby());
    EXPECT_EQ(st().gachaRenNokori(), 2);
}

TEST_F(Bonuses, RainingRiceRunsAfterItsIntroAndKeepsItsRecord)
{
    // The score below is 3 merges plus 20 toppings, 23 in all: it beats a record of 22 and only
    // equals one of 23.
    struct Case {
        int32_t record;
        bool newRecord;
    };
    for (Case c : {Case{22, true}, Case{23, false}}) {
        GameScene& s = readyGame([&](States& st) {
            (*st.ticketsNum)[0] = 1;
            st.shariHoudaiScoreRecord(c.record);
        });
        ticket(s, TicketPop::EVENT_SHARI_TICKET);
        EXPECT_FALSE(s.gachaMachine->visible);
        EXPECT_FALSE(s.canMouseEvent()) << "the intro refuses input";
        EXPECT_EQ((*st().ticketsNum)[0], 1) << "spent only when the intro has run out";
        // The intro takes 50 frames; the ticket is spent and the rain starts in the 51st.
        frames(50);
        EXPECT_EQ(st().shariHoudaiFrameCnt(), 0);
        frame();
        EXPECT_EQ((*st().ticketsNum)[0], 0);
        EXPECT_TRUE(s.shariHoudaiFlg());
        EXPECT_TRUE(s.canMouseEvent());
        // The counter runs down from its full length, so just after the start it is still above
        // 1430.
        EXPECT_GT(st().shariHoudaiFrameCnt(), 1430);
        // Three merges and twenty toppings, then the time is up.
        st().shariHoudaiMergeCnt(3);
        st().shariHoudaiNigiriCnt(20);
        // Zero means the time is up, which spares the test more than 1400 frames. The scene
        // notices it in one of the next frames.
        st().shariHoudaiFrameCnt(0);
        runUntil([&] { return !s.shariHoudaiFlg(); }, 30);
        EXPECT_EQ(st().shariHoudaiScoreRecord(), c.newRecord ? 23 : c.record);
        EXPECT_TRUE(s.gachaMachine->visible);
        EXPECT_TRUE(s.sharihoudaiScoreBoard->visible);
    }
}

TEST_F(Bonuses, RainingRiceEndingInFeverLeavesTheMachineAway)
{
    // A frame count above zero in the saved state resumes the rain at the start of the scene, with
    // neither ticket nor intro.
    GameScene& s = readyGame([](States& st) { st.shariHoudaiFrameCnt(100); });
    ASSERT_TRUE(s.shariHoudaiFlg());
    s.startFever();
    st().shariHoudaiFrameCnt(0);
    runUntil([&] { return !s.shariHoudaiFlg(); }, 30);
    EXPECT_FALSE(s.gachaMachine->visible) << "the fever's end brings it back";
}

TEST_F(Bonuses, TheRarePlateAndFillTicketsActAfterTheir24FrameIntros)
{
    // Index 1 counts the rare plate tickets and index 2 the fill tickets.
    GameScene& s = readyGame([](States& st) { *st.ticketsNum = {0, 1, 1}; });
    ticket(s, TicketPop::EVENT_RAREPLATE_TICKET);
    EXPECT_EQ(s.lane->rarePlateStart_mc->currentFrame(), 2);
    frames(24);
    // Place 0 stands for the whole lane: unchanged after 24 frames, rare in the 25th, when the
    // ticket is spent too.
    EXPECT_EQ((*st().platesAtLane)[0], 0);
    frame();
    EXPECT_EQ((*st().platesAtLane)[0], 1) << "every plate on the lane is rare";
    EXPECT_EQ((*st().ticketsNum)[1], 0);

    ticket(s, TicketPop::EVENT_FILL_TICKET);
    frames(24);
    // Zero or less means a place without sushi, so the lane is not yet filled while the intro
    // runs.
    EXPECT_LE((*st().sushisAtLane)[1], 0);
    frame();
    for (int i = 0; i < 18; ++i)
        EXPECT_GT((*st().sushisAtLane)[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ((*st().ticketsNum)[2], 0);
}

TEST_F(Bonuses, LotsOfShariEndsTheDispensersRestOnlyWhenTheVideoIsWatched)
{
    struct Case {
        const char* word;
        bool granted, notice;
    };
    // Only a video watched to its end grants the reward. Cancelling passes without a word, while a
    // failure or a time-out brings up the notice.
    for (Case c : {Case{"finished", true, false}, Case{"canceled", false, false}, Case{"failed", false, true},
                   Case{"timeout", false, true}}) {
        GameScene& s = readyGame();
        double before = st().lastShariMcDeactiveTime();
        s.openShariRewardPop();
        accept(waitOpen<ShariRewardPop>());
        ASSERT_EQ(ads.pending.size(), 1u);
        EXPECT_EQ(ads.played.back(), "LotsOfShari");
        ads.finish(c.word);
        if (c.granted) {
            // 900000 ms are 15 minutes: dating the start of the rest that far back makes it count
            // as over now.
            EXPECT_DOUBLE_EQ(st().lastShariMcDeactiveTime(), main->getGameTime() - 900000) << c.word;
            EXPECT_EQ(st().log_shariRewardCnt(), 1u);
        } else {
            EXPECT_DOUBLE_EQ(st().lastShariMcDeactiveTime(), before) << c.word;
        }
        // The notice opens in the frame after the video's answer, so it is looked for only now.
        frame();
        EXPECT_EQ(popups().isActive_Pop<VideoRewardFailPop>(), c.notice) << c.word;
        if (c.notice)
            closeFailNotice();
        st().log_shariRewardCnt(0);
    }
    // No video ready: the notice, and no video asked for.
    GameScene& s = readyGame();
    // With no video ready the popup still opens and accepts; the refusal comes at the moment of
    // asking for the video.
    ads.ready = false;
    s.openShariRewardPop();
    accept(waitOpen<ShariRewardPop>());
    EXPECT_EQ(ads.pending.size(), 0u);
    closeFailNotice();
}

TEST_F(Bonuses, TheFestivalIsOfferedServes32TapsAndComesBackFiveHoursLater)
{
    GameScene& s = readyGame([](States& st) {
        st.newestNetaNo(12);
        // An end time of zero lies far enough back for the offer to be due at once.
        st.lastTairyousaiEndTime(0);
    });
    runUntil([&] { return s.tairyousai_btn->visible; }, 10);
    press(*s.tairyousai_btn);
    TairyousaiRewardPop& offer = waitOpen<TairyousaiRewardPop>();
    // The festival serves the kind one below the newest topping: 11 when the newest is 12.
    EXPECT_EQ(offer.sushiNo, 11);
    accept(offer);
    ASSERT_EQ(ads.played.back(), "MassFestival");
    ads.finish("finished");
    EXPECT_EQ(st().tairyouNokoriCnt(), 32);
    EXPECT_EQ(st().tairyouNetaNo(), 11);
    EXPECT_EQ(st().log_tairyousaiCnt(), 1u);
    EXPECT_TRUE(s.tairyousaiFlg());
    EXPECT_FALSE(s.rewardBtnDisplay->isActive(*s.tairyousai_btn));
    frames(2);
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_TAIRYO));

    // The board's taps take the servings; the last one ends the festival.
    for (int i = 0; i < 32; ++i) {
        // The test lowers the count itself, as a tap on the board would, and the event then lets
        // the scene see whether any servings are left. The count reaches zero at i = 31, and only
        // that event ends the festival.
        st().tairyouNokoriCnt(st().tairyouNokoriCnt() - 1);
        s.base->dispatchEvent(Base::EVENT_SHARI_TAP);
        if (i < 31) {
            EXPECT_TRUE(s.tairyousaiFlg()) << i;
        }
    }
    EXPECT_FALSE(s.tairyousaiFlg());
    EXPECT_DOUBLE_EQ(st().lastTairyousaiEndTime(), main->getGameTime());
    frames(30);
    EXPECT_FALSE(s.tairyousai_btn->visible) << "the next offer comes five hours after the last serving";
    // One second more than five hours, 18001000 ms, so the wait is over beyond doubt; the button
    // may still take some frames to appear.
    clock.advance(5.0 * 3600 * 1000 + 1000);
    runUntil([&] { return s.tairyousai_btn->visible; }, 60);
}

TEST_F(Bonuses, TwoOffersTakeTurnsShrinkingOneAndGrowingTheOther)
{
    GameScene& s = readyGame([this](States& st) {
        st.newestNetaNo(12);
        // A fever five seconds ago brings up the fever offer, next to the festival offer that
        // topping 12 allows.
        st.lastFeverTime(main->getGameTime() - 5000);
    });
    RewardBtnDisplay& d = *s.rewardBtnDisplay;
    runUntil([&] { return d.isActive(*s.feverReward_btn) && d.isActive(*s.tairyousai_btn); }, 10);
    // Full scale means the festival button has finished growing, so the count below starts from a
    // settled display.
    runUntil([&] { return s.tairyousai_btn->visible && s.tairyousai_btn->scaleX == 1; }, 200);
    // Each evaluation switches: the shown one shrinks out over 12 frames, the other grows in.
    int n = framesUntil([&] { return s.feverReward_btn->visible; }, 200);
    EXPECT_GT(n, 100);
    EXPECT_TRUE(s.tairyousai_btn->visible);
    // Halfway through the 12 frames both buttons are visible at part of their size.
    frames(6);
    EXPECT_GT(s.feverReward_btn->scaleX, 0);
    EXPECT_LT(s.feverReward_btn->scaleX, 1);
    EXPECT_LT(s.tairyousai_btn->scaleX, 1);
    frames(6);
    EXPECT_DOUBLE_EQ(s.feverReward_btn->scaleX, 1);
    EXPECT_FALSE(s.tairyousai_btn->visible);
    int m = framesUntil([&] { return s.tairyousai_btn->visible; }, 200);
    // The count m starts 12 frames after the last switch, so those frames are added back: 109 + 12
    // = 121.
    EXPECT_EQ(m + 12, 121) << "an evaluation every 121 steps";
}

TEST_F(Bonuses, ARiceTubEndsTheDispensersRestAndClosesItsPopup)
{
    GameScene& s = readyGame([](States& st) { st.ohitsuNum(1); });
    s.openOhitsuUsePop();
    accept(waitOpen<OhitsuUsePop>());
    EXPECT_EQ(st().ohitsuNum(), 0);
    // The tub dates the rest back by the same 15 minutes as the video does. The half second of
    // tolerance allows for game time passing between the use and this check.
    EXPECT_NEAR(st().lastShariMcDeactiveTime(), main->getGameTime() - 900000, 500);
}

} // namespace
