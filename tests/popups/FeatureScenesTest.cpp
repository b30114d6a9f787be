/*
 * Plays the feature popups inside the running main game scene, from the tap on a scene button to
 * the effect on badges, banners, music and saved state. Each test prepares the States through
 * enterGame, lets the scene settle, then taps and waits for the popup by type. Closing is followed
 * by some frames, after which the scene must accept input again or must not have opened anything
 * else.
 */
#include "game/GameSceneFixture.h"

#include "PopupFixture.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/AchievementBtn.h"
#include "game/hud/AchievementNotice.h"
#include "game/hud/TicketBtn.h"
#include "platform/TextField.h"
#include "popups/AchievementDetailPanel.h"
#include "popups/AchievementIcon.h"
#include "sound/SOUND_ID.h"

namespace {
// The feature popups in the main game scene: opened from its buttons, and what the scene does
// with what they report.
struct FeatureScenes : gametest::GameSceneFixture {
    poptest::RecordingShare share;
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        boot();
        // Set after boot, so that the main used by the test shares into the recorder.
        main->share = &share;
    }
    void tapOn(const rt::DisplayObject& o) { tap(centreOf(o)); }
    // A state with the tutorial complete and the first-time popups flagged as shown, so that tests
    // can go straight to the scene's buttons.
    static void veteran(States& s)
    {
        s.lastLoginSortTime(Main::gameTime());
        s.tutoCount(GameScene::TUTO_COMPLETE);
        s.gachaInitPopDispFlg(1);
        s.feverInitPopDispFlg(1);
        s.tanniInitPopDispFlg(1);
        s.reviewYudoCnt(3);
        s.rank(3);
    }
    // Unlocked and already announced.
    static void unlocked(States& s, std::initializer_list<int> nos)
    {
        for (int n : nos) {
            (*s.achievementReleaseFlgs)[static_cast<size_t>(n)] = 1;
            (*s.achievementNoticeFlgs)[static_cast<size_t>(n)] = 1;
        }
    }
};
} // namespace

TEST_F(FeatureScenes, TheAchievementsAreBrowsedViewedAndSharedAndTheBadgeFollows)
{
    enterGame([](States& s) {
        veteran(s);
        unlocked(s, {0, 30});
    });
    frames(30);
    EXPECT_TRUE(scene().achievement_btn->isNoticeOn()) << "two details never opened";
    uint64_t click = seSeq(SOUND_ID::SYSTEM_BUTTON);
    tapOn(*scene().achievement_btn);
    auto& book = waitOpen<AchievementPop>();
    EXPECT_NE(seSeq(SOUND_ID::SYSTEM_BUTTON), click);
    tapOn(book.icon(0));
    frames(2);
    EXPECT_EQ(book.detailPanel().title_text.text(), "1.Steady Hands");
    tapOn(*book.findPart("next_btn"));
    // Slot 1 on page 2 is achievement 29 + 1 = 30, shown as 31.
    tapOn(book.icon(1));
    frames(2);
    EXPECT_EQ(book.detailPanel().title_text.text(), "31." + main->pro->getAchievementName(30));
    tapOn(book.detailPanel().share_btn);
    frames(2);
    ASSERT_EQ(share.texts.size(), 1u);
    // rfind limited to position 0 tests for a prefix; the name and the share link that follow are
    // left out.
    EXPECT_EQ(share.texts[0].rfind("Nabelune Achievement 31「", 0), 0u);
    frames(30);
    EXPECT_FALSE(scene().achievement_btn->isNoticeOn()) << "every unlocked detail seen";
    closeWithButton(book);
    frames(10);
    EXPECT_TRUE(scene().canMouseEvent());
}

TEST_F(FeatureScenes, AchievementsUnlockedMeanwhileAreAnnouncedInAscendingOrder)
{
    enterGame(veteran);
    frames(30);
    // 9 is set before 4, yet both are set before the next frame, so the order of the banners comes
    // from the numbers and not from the order of unlocking.
    for (int n : {9, 4})
        (*st().achievementReleaseFlgs)[static_cast<size_t>(n)] = 1;
    AchievementNotice& banner = *scene().achievementNotice;
    runUntil([&] { return banner.showing().has_value(); }, 60);
    EXPECT_EQ(banner.showing(), 4);
    // The last child is drawn on top of its siblings.
    EXPECT_EQ(scene().getChildIndex(banner), scene().numChildren() - 1) << "above everything";
    runUntil([&] { return banner.showing() == 9; }, 200);
    EXPECT_EQ(banner.title_text.text(), main->pro->getAchievementName(9));
    EXPECT_EQ((*st().achievementNoticeFlgs)[4], 1);
    EXPECT_EQ((*st().achievementNoticeFlgs)[9], 1);
}

TEST_F(FeatureScenes, TheEndingReplayedFromTheBookDoesNotOfferTheFinalModeAgain)
{
    enterGame([](States& s) {
        veteran(s);
        s.newestSushiNo(96);
        s.endDispFlg(1);
    });
    // In this state the scene offers KiwamiStartPop on entry. It has to be answered first, so that
    // the check at the end can only find a second offer.
    answer(waitOpen<KiwamiStartPop>());
    tapOn(*scene().achievement_btn);
    auto& book = waitOpen<AchievementPop>();
    EXPECT_TRUE(book.findPart("end_btn.new_mark")->visible);
    tapOn(*book.findPart("end_btn"));
    auto& ending = waitOpen<EndingPop>();
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_END));
    EXPECT_EQ(st().endAchieveKakuninFlg(), 1u);
    closeWithButton(ending);
    // Leaves time for an offer to appear, since checking right after the close could pass too
    // early.
    frames(30);
    EXPECT_FALSE(popups().isActive_Pop<KiwamiStartPop>());
    EXPECT_EQ(book.stat, PopUp::STAT_OPENED) << "back to the book";
}

TEST_F(FeatureScenes, TheGachaMenuGrantsTheFreeRunAndSavesIt)
{
    enterGame(veteran);
    frames(30);
    tapOn(*scene().gachaMachine->tap_area);
    auto& menu = waitOpen<GachaPop>();
    tapOn(*menu.findPart("_in.gachaRen_btn"));
    frames(12);
    EXPECT_EQ(menu.stat, PopUp::STAT_CLOSED);
    EXPECT_EQ(st().gachaRenNokori(), 3);
    // The restart makes the count come from the store instead of memory.
    restartApp();
    EXPECT_EQ(st().gachaRenNokori(), 3) << "saved";
}

TEST_F(FeatureScenes, TheTicketButtonListsTheTicketsHeld)
{
    enterGame([](States& s) {
        veteran(s);
        *s.ticketsNum = {1, 0, 2};
    });
    frames(30);
    tapOn(*scene().ticket_btn);
    auto& list = waitOpen<TicketPop>();
    // The rows follow the indexes of ticketsNum {1, 0, 2}: row 2 shows "2", and row 1, with no
    // tickets, has its button switched off.
    EXPECT_EQ(list.part<rt::TextField>("_in.list2.num_text").text(), "2");
    EXPECT_FALSE(list.rowButton(1).mouseEnabled);
    closeWithButton(list);
    frames(10);
    EXPECT_TRUE(scene().canMouseEvent());
}
