/*
 * Plays the popups of the main game scene through the pointer, together with the buttons and
 * banners around them. A test prepares the saved state in the callback of enterGame, provokes a
 * popup by a tap or a scene call, waits for it with waitOpen, and checks what its answer or its
 * closing leads to. Rebuilds of the scene are seen through gameStarts, read before the action and
 * compared after it; persistence is seen through restartApp. Popups and banners move with the
 * frames, so the game is stepped with frames or runUntil before a result that needs time is read.
 */
#include "ScenePopupsFixture.h"

#include "game/GamePopups.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/AchievementBtn.h"
#include "game/hud/AchievementNotice.h"
#include "game/hud/GameHaikei.h"
#include "game/hud/RankBoard.h"
#include "game/hud/TicketBtn.h"
#include "support/DeviceScope.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "shell/MainShori.h"
#include "popups/AchievementDetailPanel.h"
#include "popups/AchievementIcon.h"
#include "popups/PopupAds.h"
#include "sound/SOUND_ID.h"

#include <algorithm>

using poptest::ScenePopups;

TEST_F(ScenePopups, ARankUpIsAnnouncedAndItsClosingRefreshesTheScreen)
{
    // The rank-up is the same in both cases and only the newest sushi differs: with 2 the closing
    // leaves the scene standing, with 5 it starts a new one.
    struct Case {
        int newest;
        bool reload;
    } cases[] = {{2, false}, {5, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.newest);
        enterGame([&](States& s) {
            veteran(s);
            s.rank(3);
            // Ten short of the threshold, so the addExp(10) below lands exactly on it and the
            // boundary value itself must give rank 4.
            s.exp(main->pro->getRankExp(3) - 10);
            s.newestSushiNo(c.newest);
        });
        long starts = gameStarts();
        scene().addExp(10);
        auto& pop = waitOpen<RankupPop>();
        EXPECT_EQ(pop.rankNo, 4);
        EXPECT_EQ(st().rank(), 4);
        closeWithButton(pop);
        // A fixed wait rather than runUntil, because the first case expects that nothing happens
        // and has no event to wait for.
        frames(40);
        EXPECT_EQ(gameStarts(), starts + (c.reload ? 1 : 0));
    }
}

TEST_F(ScenePopups, ANewSushiIsCelebratedAndAtTheReviewThresholdTheNewSceneAsks)
{
    enterGame([](States& s) {
        veteran(s);
        s.reviewYudoCnt(0);
        s.newestSushiNo(6);
    });
    long starts = gameStarts();
    scene().checkSushiReleaseToDisp(7);
    auto& pop = waitOpen<SushiReleasePop>();
    EXPECT_EQ(pop.part<rt::TextField>("text_mc._in.no_text").text(), "7");
    closeWithButton(pop);
    // The question belongs to the scene started by the closing, so that start is awaited before
    // the popup is looked for.
    runUntil([&] { return gameStarts() == starts + 1; });
    auto& review = waitOpen<ReviewPop>();
    EXPECT_EQ(review.stat, PopUp::STAT_OPENED);
}

TEST_F(ScenePopups, TheReviewAnswersLeadThroughTheQuestionsAndTheThanks)
{
    enterGame([](States& s) {
        veteran(s);
        s.reviewYudoCnt(0);
        s.newestSushiNo(20);
    });
    auto& review = waitOpen<ReviewPop>();
    tapPart(review, "_in.good_btn");
    auto& review2 = waitOpen<Review2Pop>();
    EXPECT_EQ(review.stat, PopUp::STAT_OPENED) << "stays open behind";
    EXPECT_EQ(st().reviewYudoCnt(), 0u) << "a liking changes nothing yet";
    tapPart(review2, "_in.cancel_btn");
    auto& thanks = waitOpen<ReviewThanksPop>();
    // The counter moves only with the answer to the second question: it is 0 after good_btn and 2
    // after cancel_btn.
    EXPECT_EQ(st().reviewYudoCnt(), 2u);
    closeWithButton(thanks);
    frames(10);
    // Closing the thanks also closes both questions that were left open behind it.
    EXPECT_EQ(review.stat, PopUp::STAT_CLOSED);
    EXPECT_EQ(review2.stat, PopUp::STAT_CLOSED);
}

TEST_F(ScenePopups, AMoneyUnitIsAnnouncedOnceWithItsExplanationAfterIt)
{
    enterGame([](States& s) {
        veteran(s);
        s.tanniInitPopDispFlg(0);
        s.newestSushiNo(1);
        // 999 + 1 = 1000 is the first amount shown in unit A, so a single coin crosses the border.
        s.money(999);
    });
    scene().addMoney(1);
    auto& tanni = waitOpen<TanniPop>();
    EXPECT_EQ(tanni.part<rt::TextField>("_in.currentTanni_text").text(), "A");
    closeWithButton(tanni);
    EXPECT_EQ((*st().tanniDispFlgs)[0], 1) << "written as it starts closing";
    auto& init = waitOpen<TanniInitPop>(60);
    closeWithButton(init);
    EXPECT_EQ(st().tanniInitPopDispFlg(), 1);
    frames(8);
    // 1001 is still in unit A, whose flag is now set. The 30 frames after it leave time for a
    // second announcement to show itself.
    scene().addMoney(1);
    frames(30);
    EXPECT_EQ(tanni.stat, PopUp::STAT_CLOSED) << "a unit is announced once";
}

TEST_F(ScenePopups, TheSettingsButtonOpensTheSettingsAndTheyLeadToTheSaveTransfer)
{
    enterGame(veteran);
    tapChild(*scene().setting_btn);
    auto& pop = waitOpen<SettingPop>();
    // exists() is asked first, so instance() is reached only when there is a transfer screen to
    // ask.
    EXPECT_FALSE(DataIkouPop::exists() && DataIkouPop::instance().showFlg == 1) << "no longer straight to the transfer";
    tapPart(pop, "_in.dataikou_btn");
    frames(2);
    ASSERT_TRUE(DataIkouPop::exists());
    EXPECT_EQ(DataIkouPop::instance().showFlg, 1);
}

TEST_F(ScenePopups, AChosenBackgroundRebuildsTheSceneWithIt)
{
    enterGame([](States& s) {
        veteran(s);
        // Background 1 unlocks at sushi 36 and background 2 at 50, so 40 makes the toggle pressed
        // below available.
        s.newestSushiNo(40);
    });
    EXPECT_EQ(scene().haikei->shownType(), GameHaikei::TYPE_DEFAULT);
    long starts = gameStarts();
    tapChild(*scene().setting_btn);
    auto& pop = waitOpen<SettingPop>();
    tapPart(pop, "_in.haikeiToguru1");
    frames(2);
    tapPart(pop, "close_btn");
    // The choice alone does not rebuild anything here; the test waits for the start that follows
    // the closing, and scene() then gives the new scene.
    runUntil([&] { return gameStarts() == starts + 1; });
    EXPECT_EQ(scene().haikei->shownType(), GameHaikei::TYPE_BEACH);
}

TEST_F(ScenePopups, MusicSoundAndTrackSurviveARestart)
{
    enterGame([](States& s) {
        veteran(s);
        s.endDispFlg(1);
        s.newestSushiNo(50);
    });
    tapChild(*scene().setting_btn);
    auto& pop = waitOpen<SettingPop>();
    tapPart(pop, "_in.se_btn");
    tapPart(pop, "_in.bgm_btn");
    tapPart(pop, "_in.bgm_right_btn");
    frames(2);
    // Music was switched off two lines earlier, yet the arrow still changes the current track: the
    // switch silences the music without stopping the choice.
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_TITLE));
    tapPart(pop, "close_btn");
    frames(10);
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_TITLE)) << "the chosen track goes on";

    restartApp();
    auto off = [this](bool music, int32_t id) {
        MySound* s = music ? main->soundMaster->sm->getBGM(std::to_string(id)) : main->soundMaster->sm->getSE(std::to_string(id));
        // A sound missing from the catalogue counts as not off, so the checks below fail on it
        // instead of passing by accident.
        return s && s->offFlg == 1;
    };
    // Checked before the game is entered: the switches must already hold from the start of the
    // app, not from the opening of the settings.
    EXPECT_TRUE(off(false, SOUND_ID::SYSTEM_BUTTON));
    EXPECT_TRUE(off(true, SOUND_ID::BGM_MAIN));
    enterGame();
    EXPECT_EQ(st().settingBgmNo(), 1);
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_TITLE)) << "the main game plays the chosen track";
}

TEST_F(ScenePopups, TheAchievementsAreBrowsedViewedAndSharedAndTheBadgeFollows)
{
    recordShares();
    enterGame([](States& s) {
        veteran(s);
        unlocked(s, {0, 30});
    });
    frames(30);
    EXPECT_TRUE(scene().achievement_btn->isNoticeOn()) << "two details never opened";
    // The sequence number is taken before the tap; a different one afterwards means that the click
    // was played again.
    uint64_t click = seSeq(SOUND_ID::SYSTEM_BUTTON);
    tapChild(*scene().achievement_btn);
    auto& book = waitOpen<AchievementPop>();
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_BUTTON), click);
    tapChild(book.icon(0));
    frames(2);
    EXPECT_EQ(book.detailPanel().title_text.text(), "1.Steady Hands");
    tapChild(*book.findPart("next_btn"));
    tapChild(book.icon(1));
    frames(2);
    // Titles count from 1 while the flags count from 0, so flag 30 is shown as 31.
    EXPECT_EQ(book.detailPanel().title_text.text(), "31." + main->pro->getAchievementName(30));
    tapChild(book.detailPanel().share_btn);
    frames(2);
    ASSERT_EQ(share.texts.size(), 1u);
    // rfind with start position 0 can match only at the beginning, which makes this a test of the
    // prefix; the rest of the text is left open.
    EXPECT_EQ(share.texts[0].rfind("Nabelune Achievement 31「", 0), 0u);
    frames(30);
    EXPECT_FALSE(scene().achievement_btn->isNoticeOn()) << "every unlocked detail seen";
    closeWithButton(book);
    frames(10);
    EXPECT_TRUE(scene().canMouseEvent());
}

TEST_F(ScenePopups, AchievementsUnlockedMeanwhileAreAnnouncedInAscendingOrder)
{
    enterGame(veteran);
    frames(30);
    // Both flags are set between two frames, the higher one first, so the order of the banners can
    // come only from the numbers.
    for (int n : {9, 4})
        (*st().achievementReleaseFlgs)[static_cast<size_t>(n)] = 1;
    AchievementNotice& banner = *scene().achievementNotice;
    runUntil([&] { return banner.showing().has_value(); }, 60);
    EXPECT_EQ(banner.showing(), 4);
    EXPECT_EQ(scene().getChildIndex(banner), scene().numChildren() - 1) << "above everything";
    runUntil([&] { return banner.showing() == 9; }, 200);
    EXPECT_EQ(banner.title_text.text(), main->pro->getAchievementName(9));
    EXPECT_EQ((*st().achievementNoticeFlgs)[4], 1);
    // Banner 9 has only just appeared, so the notice flag is written when a banner starts and not
    // when it ends.
    EXPECT_EQ((*st().achievementNoticeFlgs)[9], 1);
}

namespace {
// The device's whole screen in stage units, as a window at the device's own shape shows it.
rt::Rectangle deviceScreen()
{
    // The screen is centred on the stage, so a screen larger than the stage gets a negative
    // origin: a height of 120 over a stage of 100 gives y = -10.
    const double w = MainShori::originalDisplayWidth, h = MainShori::originalDisplayHeight;
    return {(Main::stageWidth - w) / 2, (Main::stageHeight - h) / 2, w, h};
}
bool drawn(const rt::DisplayObject& o)
{
    // A hidden or fully transparent ancestor hides the object too, so the whole chain of parents
    // is walked. Position plays no part here; callers compare the bounds themselves.
    for (const rt::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible || p->alpha <= 0)
            return false;
    return true;
}
} // namespace

TEST_F(ScenePopups, ABannerShowsWhollyOnTheScreenAndLeavesItWhenItHasPlayed)
{
    for (const char* device : {"android", "ios", "linux"}) {
        SCOPED_TRACE(device);
        // The scope has to be in place before the game is started, and a game still running from
        // the previous device is ended first, so each pass starts under its own device.
        nltest::DeviceScope scope(device);
        if (main)
            endApp();
        enterGame([](States& s) {
            veteran(s);
            (*s.achievementReleaseFlgs)[0] = 1;
            (*s.achievementNoticeFlgs)[0] = 0;
        });
        const rt::Rectangle screen = deviceScreen();
        AchievementNotice& banner = *scene().achievementNotice;
        rt::DisplayObject& content = rt::child(banner, "_in");
        runUntil([&] { return banner.showing().has_value(); }, 60);
        // Half of the timeline is the moment at which the banner must be fully visible.
        frames(banner.totalFrames() / 2);
        ASSERT_TRUE(drawn(content));
        // Taken relative to the stage, the same units as deviceScreen, so that the two rectangles
        // can be compared.
        rt::Rectangle shown = content.getBounds(stage.get());
        EXPECT_GE(shown.y, screen.y) << "cut at the top of the screen";
        EXPECT_LE(shown.bottom(), screen.bottom());
        runUntil([&] { return banner.stat() == AchievementNotice::STAT_IDLE; }, banner.totalFrames());
        frames(24);
        EXPECT_EQ(banner.currentFrame(), banner.totalFrames()) << "it rests on its last frame";
        // At rest the banner may be either hidden or outside the screen; only one that is still
        // drawn has to have left it.
        if (drawn(content)) {
            EXPECT_FALSE(content.getBounds(stage.get()).intersects(screen))
                << "it rests at y " << content.getBounds(stage.get()).y << ", the screen starts at " << screen.y;
        }
    }
}

TEST_F(ScenePopups, TheEndingReplayedFromTheBookDoesNotOfferTheFinalModeAgain)
{
    enterGame([](States& s) {
        veteran(s);
        s.newestSushiNo(96);
        s.endDispFlg(1);
    });
    // This state brings the offer on entry. It is answered first, so an active KiwamiStartPop at
    // the end could only come from the replayed ending.
    answer(waitOpen<KiwamiStartPop>());
    tapChild(*scene().achievement_btn);
    auto& book = waitOpen<AchievementPop>();
    EXPECT_TRUE(book.findPart("end_btn.new_mark")->visible);
    tapChild(*book.findPart("end_btn"));
    auto& ending = waitOpen<EndingPop>();
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_END));
    EXPECT_EQ(st().endAchieveKakuninFlg(), 1u);
    closeWithButton(ending);
    frames(30);
    EXPECT_FALSE(popups().isActive_Pop<KiwamiStartPop>());
    EXPECT_EQ(book.stat, PopUp::STAT_OPENED) << "back to the book";
}

TEST_F(ScenePopups, TheGachaMenuGrantsTheFreeRunAndSavesIt)
{
    enterGame([](States& s) {
        veteran(s);
        s.rank(2);
    });
    frames(30);
    tapChild(*scene().gachaMachine->tap_area);
    auto& menu = waitOpen<GachaPop>();
    tapChild(*menu.findPart("_in.gachaRen_btn"));
    frames(12);
    EXPECT_EQ(menu.stat, PopUp::STAT_CLOSED);
    EXPECT_EQ(st().gachaRenNokori(), 3);
    // No explicit save comes before the restart, so the three runs must have been stored when they
    // were granted.
    restartApp();
    EXPECT_EQ(st().gachaRenNokori(), 3) << "saved";
}

TEST_F(ScenePopups, TheTicketButtonListsTheTicketsHeld)
{
    enterGame([](States& s) {
        veteran(s);
        *s.ticketsNum = {1, 0, 2};
    });
    frames(30);
    tapChild(*scene().ticket_btn);
    auto& list = waitOpen<TicketPop>();
    // Row i shows ticketsNum[i]: with 1, 0 and 2 held, row 2 reads 2, and row 1, which holds none,
    // takes no tap.
    EXPECT_EQ(list.part<rt::TextField>("_in.list2.num_text").text(), "2");
    EXPECT_FALSE(list.rowButton(1).mouseEnabled);
    closeWithButton(list);
    frames(10);
    EXPECT_TRUE(scene().canMouseEvent());
}
