/*
 * Checks how money, experience, newly reached sushi and time away change the saved state, and
 * which popups, scene reloads and sounds follow. A test typically prepares the saved state through
 * calmGame, which enters the main game scene, then calls the scene or the application directly and
 * runs frames until the expected popup opens. Saved state outlives a scene within a test, so tests
 * that enter the scene several times set afresh the values they depend on. Scene reloads are seen
 * by counting the entries in the fixture's list of started scenes.
 */
#include "GameSceneFixture.h"

#include "game/hud/MoneyBoard.h"
#include "game/hud/RankBoard.h"
#include "lane/Lane.h"
#include "save/MySqlLite.h"
#include "shell/ClipsPanelize.h"
#include "sound/SOUND_ID.h"

#include <cmath>

using namespace gametest;

namespace {

// Three equal sushi on ordinary plates, far enough apart never to merge.
void spacedLane(States& st, int32_t sushiNo)
{
    // Slots 0, 6 and 12 get the sushi on plate 0. The other fifteen are written as -1, the empty
    // mark, in both arrays, so nothing from the earlier state stays on the lane and adds to the
    // earnings.
    for (size_t i = 0; i < 18; ++i) {
        bool on = i % 6 == 0;
        (*st.sushisAtLane)[i] = on ? sushiNo : -1;
        (*st.platesAtLane)[i] = on ? 0 : -1;
    }
}

class Progress : public GameSceneFixture {
protected:
    // The app is booted before the preparing function runs, so `more` may use main, which is still
    // null before a test's first call. Each call enters a new scene; references to the old scene
    // or its popups must not be used afterwards.
    GameScene& calmGame(const std::function<void(States&)>& more = {})
    {
        return enterGame([&](States& s) {
            // These defaults come before `more`, so a test can override them, as the review tests
            // do with reviewedFlg(0). Rank is not set here: a test that depends on it must set it.
            s.tutoCount(GameScene::TUTO_COMPLETE);
            s.gachaInitPopDispFlg(1);
            s.feverInitPopDispFlg(1);
            s.reviewedFlg(1);
            if (more)
                more(s);
        });
    }
    // Reads the store by key instead of asking the States object, so a test can tell a value that
    // was saved from one that was only set.
    double saved(const std::string& key) { return MySqlLite::getLocal(StatesManager::STORE_NAME).data[key].toNumber(); }
};

TEST_F(Progress, ReachingAMoneyUnitReservesItsNoticeOnlyWhileNoPopupIsOpen)
{
    // One short of the first unit: 999 + 1 = 1000 reaches it while the help popup is open.
    GameScene& s = calmGame([](States& st) { st.money(999); });
    popups().openPopUp<HelpPop>();
    s.addMoney(1);
    EXPECT_EQ(st().money(), 1000);
    EXPECT_EQ(saved("money"), 1000);
    // The money itself is added and saved at once; only the notice is held back. Queue 0 carries
    // the money-unit notices, queue 1 the rank-up and new-sushi ones.
    EXPECT_FALSE(popups().isExistYoyaku(0));
    answer(waitOpen<HelpPop>());

    // The next money with no popup open reserves the unit's notice and, the first time, the
    // explanation.
    s.addMoney(0.5);
    EXPECT_TRUE(s.money_board->isTanniEffRunning());
    auto& notice = waitOpen<TanniPop>();
    EXPECT_EQ(notice.no, 0);
    // The notice has to be closed first, because the explanation waits behind it.
    answer(notice);
    EXPECT_EQ((*st().tanniDispFlgs)[0], 1);
    answer(waitOpen<TanniInitPop>());
    EXPECT_EQ(st().tanniInitPopDispFlg(), 1);
    // A unit already noticed asks nothing more.
    s.addMoney(1);
    // A reservation opens during a later frame, so a check straight after addMoney could miss one.
    frames(2);
    EXPECT_FALSE(popups().isActive_Group(0));
}

TEST_F(Progress, MoneyThatIsNotANumberIsRefused)
{
    GameScene& s = calmGame([](States& st) { st.money(50); });
    // A single NaN or infinity added to the total would stay in it through every later sum, so
    // both must leave the 50 untouched.
    s.addMoney(std::nan(""));
    s.addMoney(INFINITY);
    EXPECT_EQ(st().money(), 50);
}

TEST_F(Progress, ExperienceRaisesOneRankPerCallAndNoneAtTheTop)
{
    GameScene& s = calmGame([](States& st) {
        st.rank(1);
        st.exp(0);
    });
    // Rank 1 takes 40: 600 - 40 = 560. That also covers the 240 of rank 2, but one call raises one
    // rank at most.
    s.addExp(600); // enough for two ranks: one rank up, the rest stays
    EXPECT_EQ(st().rank(), 2);
    EXPECT_EQ(st().exp(), 560);
    // Adding nothing still runs the rank check, so the waiting rest is used: 560 - 240 = 320.
    s.addExp(0);
    EXPECT_EQ(st().rank(), 3);
    EXPECT_EQ(st().exp(), 320);
    EXPECT_EQ(s.rankupDispYoyakuArray(), (std::deque<int32_t>{2, 3}));

    GameScene& top = calmGame([](States& st) {
        st.rank(Pro::RANK_MAX);
        st.exp(5);
    });
    // At the top rank experience goes on adding up, 5 + 1000000, with nothing taken off and no
    // popup queued. The new scene has its own queue, so the 2 and 3 left in the first one do not
    // show here.
    top.addExp(1000000);
    EXPECT_EQ(st().rank(), Pro::RANK_MAX);
    EXPECT_EQ(st().exp(), 1000005);
    EXPECT_TRUE(top.rankupDispYoyakuArray().empty());
}

TEST_F(Progress, SeveralNewSushiBeforeTheNoticeOpensShowTheLast)
{
    GameScene& s = calmGame([](States& st) { st.newestSushiNo(4); });
    // Keeps the release notice from opening, so that sushi 5 and 6 both arrive while it is still
    // waiting.
    popups().openPopUp<RankupPop>();
    // Sushi 4 is already the newest, so it is no news and reserves nothing.
    s.checkSushiReleaseToDisp(4);
    EXPECT_FALSE(popups().isExistYoyaku(1));
    s.checkSushiReleaseToDisp(5);
    s.checkSushiReleaseToDisp(6);
    EXPECT_EQ(st().newestSushiNo(), 6);
    answer(waitOpen<RankupPop>());
    auto& pop = waitOpen<SushiReleasePop>();
    EXPECT_EQ(pop.sushiNo, 6);
}

TEST_F(Progress, ANoticeClosingRefreshesInPlaceBelowSushi3AndReentersTheSceneFrom3)
{
    struct Case {
        int32_t newest;
        size_t scenes; // scene starts after the close
    };
    for (Case c : {Case{2, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.newest);
        GameScene& s = calmGame([&](States& st) { st.newestSushiNo(c.newest); });
        // The popup is opened directly, without a rank-up to hand it a rank, so the number is set
        // by hand.
        s.rankupPop->rankNo = 2;
        popups().openPopUp<RankupPop>();
        size_t before = started.size();
        answer(waitOpen<RankupPop>());
        // Leaves time for a reload to start, and in the case of sushi 2 shows that none comes
        // late.
        frames(40);
        EXPECT_EQ(started.size() - before, c.scenes);
    }
}

TEST_F(Progress, ANoticeClosingBehindAnOrdinaryPopupRefreshesWhenThatCloses)
{
    // With sushi 5 the refresh is a full scene start, which the count of started scenes can show;
    // below 3 it would happen in place and leave no trace there.
    GameScene& s = calmGame([](States& st) { st.newestSushiNo(5); });
    popups().openPopUp<RankupPop>();
    waitOpen<RankupPop>();
    popups().openPopUp<HelpPop>();
    auto& help = waitOpen<HelpPop>();
    // The notice closes while the help is open: nothing yet, but it is remembered.
    s.rankupPop->_close();
    runUntil([&] { return s.rankupPop->stat == PopUp::STAT_CLOSED; });
    EXPECT_TRUE(s.reloadPending());
    size_t before = started.size();
    frames(10);
    EXPECT_EQ(started.size(), before);
    // The last ordinary popup closing makes the refresh: a scene reload from sushi 3 on.
    answer(help);
    runUntil([&] { return started.size() == before + 1; });
}

TEST_F(Progress, ANoticeWaitsForQueuedRanksAndForNotificationReservations)
{
    GameScene& s = calmGame([](States& st) {
        st.newestSushiNo(5);
        st.rank(1);
        st.exp(30);
    });
    popups().openPopUp<TanniPop>();
    waitOpen<TanniPop>();
    // 30 + 10 = 40 completes rank 1, so rank 2 is queued behind the open money notice.
    s.addExp(10); // a rank waits in the queue
    size_t before = started.size();
    answer(*popups().getPopUp<TanniPop>());
    frames(5);
    EXPECT_EQ(started.size(), before);
    // The refresh is not even remembered here: the queued rank-up popup will make the decision
    // afresh when it closes, so there is one reload and not two.
    EXPECT_FALSE(s.reloadPending());
    // The rank-up popup of that rank decides when it closes.
    answer(waitOpen<RankupPop>());
    runUntil([&] { return started.size() == before + 1; });
}

TEST_F(Progress, ANewSushiAtADueReviewStageReentersWithoutAnInterstitial)
{
    struct Case {
        uint32_t stage;
        int32_t newest;
        bool due;
    };
    // Stage 0 is due at sushi 7, stage 1 at 18 and stage 2 at 30; 6 and 29 fall one short. From
    // stage 3 on nothing is due, even at sushi 96 or with a stage as large as 57.
    for (Case c : {Case{0, 7, true}, Case{0, 6, false}, Case{1, 18, true}, Case{2, 29, false}, Case{2, 30, true},
                   Case{3, 96, false}, Case{57, 96, false}}) {
        // Packs both numbers into one trace value: stage 2 with sushi 29 reads 2029.
        SCOPED_TRACE(c.stage * 1000 + c.newest);
        GameScene& s = calmGame([&](States& st) {
            // One below the case's sushi, so that the release check further down takes that sushi
            // as new.
            st.newestSushiNo(c.newest - 1);
            st.reviewedFlg(0);
            st.reviewYudoCnt(c.stage);
            st.lastLoginSortTime(main->getGameTime());
        });
        // The prompt the entry reserved would open first; set it aside.
        frames(2);
        for (PopUp* p : std::initializer_list<PopUp*>{popups().getPopUp<ReviewPop>(), popups().getPopUp<Review2Pop>()})
            if (p->_isActive())
                answer(*p);
        // Put back in case closing a prompt has moved the stage.
        st().reviewYudoCnt(c.stage);
        // Cleared so that a value above 0 at the end can only have been set after this point.
        main->adInterCancelTime = 0;
        s.checkSushiReleaseToDisp(c.newest);
        answer(waitOpen<SushiReleasePop>());
        EXPECT_EQ(main->adInterCancelTime > 0, c.due);
    }
}

TEST_F(Progress, TheReviewAnswersMoveTheStageByTheNewestSushi)
{
    struct Case {
        int32_t newest;
        const char* answer;
        uint32_t stage;
        uint32_t reviewed;
    };
    // All start at stage 0, and the answer skips each stage the newest sushi has already reached:
    // 7 gives 1, 20 has passed 7 and 18 and gives 2, 30 gives 3. The same prompt is thus not due
    // again at once.
    for (Case c : {Case{20, "EVENT_BAD", 2, 0}, Case{7, "EVENT_NOTBAD", 1, 0}, Case{30, "EVENT_BAD", 3, 0}}) {
        SCOPED_TRACE(c.answer);
        calmGame([&](States& st) {
            st.newestSushiNo(c.newest);
            st.reviewedFlg(0);
            st.reviewYudoCnt(0);
            st.lastLoginSortTime(1e18);
        });
        auto& prompt = waitOpen<ReviewPop>();
        // The event is sent straight to the popup, in place of a tap on the answer's button.
        prompt.dispatchEvent(c.answer);
        EXPECT_EQ(st().reviewYudoCnt(), c.stage);
        EXPECT_EQ(st().reviewedFlg(), c.reviewed);
        EXPECT_TRUE(popups().isActive_Pop<ReviewThanksPop>());
    }
    // "Good" leads on to the second prompt, whose OK rates the game.
    calmGame([](States& st) {
        st.newestSushiNo(18);
        st.reviewedFlg(0);
        st.reviewYudoCnt(0);
    });
    auto& prompt = waitOpen<ReviewPop>();
    prompt.dispatchEvent("EVENT_GOOD");
    // "Good" alone moves nothing; the stage and the reviewed flag change with the OK of the second
    // prompt, where sushi 18 gives stage 2.
    EXPECT_EQ(st().reviewYudoCnt(), 0u);
    auto& second = waitOpen<Review2Pop>();
    second.dispatchEvent("EVENT_OK");
    EXPECT_EQ(st().reviewedFlg(), 1u);
    EXPECT_EQ(st().reviewYudoCnt(), 2u);
    // Closing the thanks closes both prompts.
    answer(waitOpen<ReviewThanksPop>());
    runUntil([&] { return prompt.stat == PopUp::STAT_CLOSED && second.stat == PopUp::STAT_CLOSED; });
}

TEST_F(Progress, AnAbsenceUnderAMinuteIsPaidAtOnceAndLongerOpensTheIdleEarnings)
{
    auto lane = [](States& st) { spacedLane(st, 1); };
    struct Case {
        double secondsAway;
        bool popup;
    };
    // 59 and 60 seconds lie on either side of the limit.
    for (Case c : {Case{59, false}, Case{60, true}}) {
        SCOPED_TRACE(c.secondsAway);
        calmGame([&](States& st) {
            lane(st);
            st.money(0);
            st.lastLaneDeactiveTime(main->getGameTime() - c.secondsAway * 1000);
        });
        EXPECT_EQ(popups().isActive_Pop<HouchiGetMoneyPop>(), c.popup);
        if (!c.popup) {
            EXPECT_GT(st().money(), 0);
            EXPECT_EQ(scene().lanePanelized->stat(), ClipsPanelize::STAT_OPENED);
        } else {
            // Nothing is paid while the popup is open, and the lane panels stay closed behind it.
            EXPECT_EQ(st().money(), 0);
            EXPECT_EQ(scene().lanePanelized->stat(), ClipsPanelize::STAT_CLOSED);
            EXPECT_EQ(scene().lanePanelized3->stat(), ClipsPanelize::STAT_CLOSED);
        }
    }
}

TEST_F(Progress, TheIdleEarningsArePaidWithTheRareShareClearedInTheSameSave)
{
    calmGame([&](States& st) {
        spacedLane(st, 2);
        st.money(0);
        st.rarePlateMoneyKioku(500);
        st.lastLaneDeactiveTime(main->getGameTime() - 2 * 3600 * 1000.0);
    });
    auto& pop = waitOpen<HouchiGetMoneyPop>();
    // No rare plate is on the lane: the remembered share is part of the amount.
    EXPECT_EQ(pop.rarePlateMoney(), 500);
    // Taken before the close, since the popup need not keep its amount, or even exist, afterwards.
    double amount = pop.money();
    EXPECT_GT(amount, 500);
    answer(pop);
    EXPECT_EQ(st().money(), amount);
    EXPECT_EQ(saved("money"), amount);
    // If the share stayed in the store after the money was written, the next run could pay it a
    // second time.
    EXPECT_EQ(saved("rarePlateMoneyKioku"), 0);
    EXPECT_EQ(scene().lanePanelized->stat(), ClipsPanelize::STAT_OPENED);
}

TEST_F(Progress, ResumingPaysTheAbsenceOrOpensTheIdleEarnings)
{
    calmGame([](States& st) { spacedLane(st, 3); });
    frames(30);
    uint64_t coin = seSeq(SOUND_ID::SYSTEM_GETCOIN);
    rt::Application::instance().notifyDeactivate();
    // Last seen half a second before leaving (the once-a-second save), then 40 s away: 40 whole
    // seconds, 4/3 laps of three level-3 sushi at 40 a lap.
    st().lastLaneDeactiveTime(clock.epochMs() - 500);
    clock.advance(40 * 1000);
    // Read before resuming, because the payment settles the absence and a later call would no
    // longer give this amount.
    const double owed = main->stm->getHouchiMoney();
    // The 40.5 seconds count as 40. A lap takes 30 seconds, so 40 / 30 laps x 3 sushi x 40 = 160.
    EXPECT_DOUBLE_EQ(owed, 160);
    double money = st().money();
    rt::Application::instance().notifyActivate();
    EXPECT_DOUBLE_EQ(st().money() - money, owed) << "paid once, exactly what was owed";
    frame();
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_GETCOIN), coin);
    EXPECT_FALSE(popups().isActive_Pop<HouchiGetMoneyPop>());

    rt::Application::instance().notifyDeactivate();
    // Ten minutes is over the one-minute limit, so this return opens the popup instead of paying.
    clock.advance(10 * 60 * 1000);
    rt::Application::instance().notifyActivate();
    frame();
    EXPECT_TRUE(popups().isActive_Pop<HouchiGetMoneyPop>());
    EXPECT_TRUE(scene().isFrameHandlerAttached());
}

TEST_F(Progress, TheTimeTheIdleEarningsStayOpenIsNotTimeAway)
{
    calmGame([&](States& st) {
        spacedLane(st, 3);
        st.lastLaneDeactiveTime(main->getGameTime() - 3600 * 1000.0);
    });
    auto& pop = waitOpen<HouchiGetMoneyPop>();
    double first = pop.money();
    double seen = st().lastLaneDeactiveTime();
    // Two minutes looking at it, then ten minutes away: the last-seen time moves by the two.
    clock.advance(2 * 60 * 1000);
    // Leaving while the popup is open moves the last-seen time forward by the time it was on show,
    // which takes those two minutes out of the absence.
    rt::Application::instance().notifyDeactivate();
    // (plus the half second it took to open)
    EXPECT_NEAR(st().lastLaneDeactiveTime() - seen, 2 * 60 * 1000, 1000);
    clock.advance(10 * 60 * 1000);
    rt::Application::instance().notifyActivate();
    frame();
    // Back, the amount covers the first absence and the ten minutes, not the two.
    EXPECT_GT(pop.money(), first);
    // The popup recalculates on return: about 3600 + 600 = 4200 seconds are owed, although some
    // 4320 have passed on the clock.
    EXPECT_NEAR(pop.money(), main->stm->getHouchiMoney(), 1e-6);
    EXPECT_TRUE(pop._isActive());
}

TEST_F(Progress, TheLoginSortOrdersTheLaneFromHighToLowWithItsPlates)
{
    GameScene& s = calmGame([&](States& st) {
        for (int i = 0; i < 18; ++i) {
            (*st.sushisAtLane)[static_cast<size_t>(i)] = -1;
            (*st.platesAtLane)[static_cast<size_t>(i)] = -1;
            (*st.platesRarePutTimeAtLane)[static_cast<size_t>(i)] = 0;
        }
        // A gap, a tie and the highest sushi in the middle: sorting must close the gap, bring the
        // two 5s together and carry plate 1 with its put time from slot 2 to slot 0.
        const int32_t sushi[] = {5, -1, 7, 5};
        const int32_t plates[] = {0, -1, 1, 0};
        for (size_t i = 0; i < 4; ++i) {
            (*st.sushisAtLane)[i] = sushi[i];
            (*st.platesAtLane)[i] = plates[i];
        }
        (*st.platesRarePutTimeAtLane)[2] = main->getGameTime() - 1000;
    });
    double rareTime = s.lane->platesRarePutTimes[2];
    s.sortLane();
    // Looked at before any frame runs, since the two 5s now side by side in slots 1 and 2 could
    // merge in the next one.
    std::vector<int32_t> first4(st().sushisAtLane->begin(), st().sushisAtLane->begin() + 4);
    EXPECT_EQ(first4, (std::vector<int32_t>{7, 5, 5, -1}));
    EXPECT_EQ((*st().platesAtLane)[0], 1);
    EXPECT_EQ((*st().platesRarePutTimeAtLane)[0], rareTime);
    // Sorting makes new neighbours, so the lane must be told to look for merges again.
    EXPECT_TRUE(s.lane->mergeCheckFlg);
}

TEST_F(Progress, TheCoinBurstTakesNoNewCoinOnItsFirstFramesAndOnlyTheSoundOnItsThird)
{
    GameScene& s = calmGame();
    rt::MovieClip& coin = *s.coin_effect;
    uint64_t sound = seSeq(SOUND_ID::SYSTEM_GETCOIN);
    s.startCoinEffect();
    // A start jumps to frame 2 and plays the sound.
    EXPECT_EQ(coin.currentFrame(), 2);
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_GETCOIN), sound);
    // Frame 2: nothing at all.
    sound = seSeq(SOUND_ID::SYSTEM_GETCOIN);
    s.startCoinEffect();
    EXPECT_EQ(seSeq(SOUND_ID::SYSTEM_GETCOIN), sound);
    // Frame 3: the sound, and the burst goes on.
    coin.enterFrameTimeline();
    // The timeline is stepped by hand, so only the coin moves on; the checks below mean something
    // only on exactly this frame.
    ASSERT_EQ(coin.currentFrame(), 3);
    s.startCoinEffect();
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_GETCOIN), sound);
    EXPECT_EQ(coin.currentFrame(), 3);
    // Later frames start it again.
    coin.enterFrameTimeline();
    s.startCoinEffect();
    // From frame 4 a start goes back to frame 2, so the burst plays anew.
    EXPECT_EQ(coin.currentFrame(), 2);
}

TEST_F(Progress, TheRankBoardShowsTheOldRankFullRightAfterARankUp)
{
    GameScene& s = calmGame([](States& st) {
        st.rank(2);
        st.exp(0);
    });
    RankBoard& board = *s.rank_board;
    EXPECT_FALSE(s.rankBoardUpdated());
    // The first grain after a (re)load draws the board as it is.
    s.updateRankBoard();
    EXPECT_TRUE(s.rankBoardUpdated());
    EXPECT_EQ(board.exp_gauge->point(), 0);
    // Experience used up by a rank-up: the old rank with a full gauge.
    s.updateRankBoard();
    // Rank and experience are the same as at the first call, 2 and 0. Only the flag that the board
    // has been drawn differs, and it turns an empty gauge into the full one of the rank just left.
    EXPECT_EQ(board.exp_gauge->point(), static_cast<int32_t>(board.exp_gauge->pointMax()));
    // One merge before the next rank: the board pulses.
    st().exp(230);
    s.updateRankBoard();
    // Rank 2 needs 240, so 230 leaves 10 to go, close enough to start the pulse.
    EXPECT_EQ(board.exp_gauge->point(), 230);
    EXPECT_TRUE(board.isExpandLooping());
}

} // namespace
