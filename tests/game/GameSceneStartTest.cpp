/*
 * Enters the game scene from prepared saves and checks what the entry sets up: the order of the
 * children, the popups offered, the music, the background and which buttons show. The function
 * handed to enterGame edits the saved States, and the scene then starts from them. States carry
 * over from one enterGame to the next inside a test, so a later entry needs to name only the
 * values that change. Popups are awaited with waitOpen and closed with answer, and the flags that
 * stop a second offer are read after that.
 */
#include "GameSceneFixture.h"

#include "ads/AdManager.h"
#include "game/effects/KomeEffectLayer.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/fever/FeverIcon.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/GameHaikei.h"
#include "game/hud/KiwamiButton.h"
#include "lane/Gomibako.h"
#include "lane/pieces/DragContainer.h"
#include "save/MySqlLite.h"
#include "sound/SOUND_ID.h"

using namespace gametest;

namespace {

// In milliseconds, the unit of getGameTime().
constexpr double HOUR = 3600.0 * 1000;

class GameSceneStart : public GameSceneFixture {
protected:
    bool reserved(uint32_t group) { return popups().isExistYoyaku(group); }
    template <class T>
    bool active()
    {
        return popups().isActive_Pop<T>();
    }
};

TEST_F(GameSceneStart, EveryNamedChildIsPlacedAndThePopupsLieAboveThemAll)
{
    GameScene& s = enterGame();
    for (const char* name : {"haikei", "base", "lane", "plateStock", "gomibako", "gachaMachine", "gachaNotice_mc",
                             "money_board", "produce_board", "rank_board", "neta_btn", "ticket_btn", "achievement_btn",
                             "achievementNotice", "setting_btn", "help_btn_L", "help_btn_S", "jisha_btn", "kiwami_btn",
                             "fever_icon", "feverReward_btn", "tairyousai_btn", "feverStart_mc", "feverStart2_mc",
                             "feverEnd_mc", "feverScore_board", "feverScoreHaikei", "feverTime_gauge", "fever_haikei",
                             "coin_effect", "shariHoudaiStart_mc", "sharihoudaiScoreBoard", "plateEff_mc", "comboEff_mc",
                             "ticket_eff", "wasabiBurst_eff", "netaEffLayer", "moneyEffLayer", "tutoHand_mc",
                             "tutoLayer_mc", "tutoWaku_mc"})
        EXPECT_NE(s.getChildByName(name), nullptr) << name;
    // The marker of the bin's second place has left the screen.
    EXPECT_EQ(s.getChildByName("gomibako_marker"), nullptr);
    // Popups above the drag holder, the holder above the money layer, that above the grains.
    int holder = s.getChildIndex(s.dragContainer());
    // Exact neighbours are asked for, so a child inserted between these three layers fails the
    // test, while the popups only need a higher index than the holder.
    EXPECT_EQ(s.getChildIndex(*s.moneyEffLayer), holder - 1);
    EXPECT_EQ(s.getChildIndex(*s.komeEffectLayer), holder - 2);
    EXPECT_GT(s.getChildIndex(*popups().getPopUp<HelpPop>()), holder);
    EXPECT_GT(s.getChildIndex(*popups().getPopUp<RankupPop>()), s.getChildIndex(*popups().getPopUp<NetaShopPop>()));
    // The two notices are the notification group; KiwamiStartPop only from sushi 95.
    EXPECT_EQ(s.rankupPop, popups().getPopUp<RankupPop>());
    EXPECT_EQ(popups().getPopUp<KiwamiStartPop>(), nullptr);
}

TEST_F(GameSceneStart, TheFirstStartSwitchesInterstitialsOnAndCountsOneLoginPerRun)
{
    // Boots without entering the scene, so that the flag can be seen unset before the first start.
    boot();
    EXPECT_FALSE(main->gameSceneInitFlg);
    // The entry itself counts the login: 4 saved becomes 5.
    enterGame([](States& s) { s.log_loginCnt(4); });
    EXPECT_TRUE(main->gameSceneInitFlg);
    EXPECT_TRUE(main->adManager->getChudanFukkiOn());
    EXPECT_EQ(main->so->data["op"].toInt(), 1);
    EXPECT_EQ(st().log_loginCnt(), 5u);
    // The fifth login offers the social page.
    waitOpen<LineAtPop>();
    // Entering again in the same run counts nothing more.
    enterGame();
    EXPECT_EQ(st().log_loginCnt(), 5u);
    // Gives a late popup 30 frames to appear before its absence is believed.
    frames(30);
    EXPECT_FALSE(active<LineAtPop>());
}

TEST_F(GameSceneStart, TheSixthLoginOffersNothing)
{
    enterGame([](States& s) { s.log_loginCnt(5); });
    EXPECT_EQ(st().log_loginCnt(), 6u);
    frames(30);
    EXPECT_FALSE(active<LineAtPop>());
    EXPECT_TRUE(scene().canMouseEvent());
}

TEST_F(GameSceneStart, TheLaneSortIsOfferedTwelveHoursAfterTheLastOneFromSushi25)
{
    struct Case {
        int32_t newest;
        double hoursAgo;
        bool offered;
    };
    // The limit is inclusive: exactly 12 hours is enough, while 11.999 hours is 3.6 seconds short.
    // The last case has waited long enough, so only sushi 24 holds the offer back.
    for (Case c : {Case{25, 12, true}, Case{25, 11.999, false}, Case{24, 100, false}}) {
        SCOPED_TRACE(c.newest);
        enterGame([&](States& s) {
            s.newestSushiNo(c.newest);
            s.tutoCount(GameScene::TUTO_COMPLETE);
            s.reviewedFlg(1);
            s.lastLoginSortTime(main->getGameTime() - c.hoursAgo * HOUR);
        });
        EXPECT_EQ(active<LoginSortPop>(), c.offered);
    }
}

TEST_F(GameSceneStart, FeaturesAppearByRankAndTheirIntroductionsOpenOnce)
{
    enterGame([](States& s) { s.rank(1); });
    EXPECT_FALSE(scene().gachaMachine->visible);
    EXPECT_FALSE(scene().gomibako->visible);
    EXPECT_FALSE(scene().fever_icon->visible);

    enterGame([](States& s) {
        s.rank(2);
        s.tutoCount(GameScene::TUTO_COMPLETE);
    });
    EXPECT_TRUE(scene().gachaMachine->visible);
    EXPECT_TRUE(scene().gomibako->visible);
    EXPECT_FALSE(scene().fever_icon->visible);
    answer(waitOpen<GachaInitPop>());
    EXPECT_EQ(st().gachaInitPopDispFlg(), 1);
    // Nothing is changed in the save here, so the flag set by the first showing is what keeps the
    // popup away.
    enterGame();
    EXPECT_FALSE(active<GachaInitPop>());

    // Only the rank changes; the finished tutorial and the gacha flag are still in the save from
    // the entries before.
    enterGame([](States& s) { s.rank(3); });
    EXPECT_TRUE(scene().fever_icon->visible);
    answer(waitOpen<FeverInitPop>());
    EXPECT_EQ(st().feverInitPopDispFlg(), 1);
}

TEST_F(GameSceneStart, RainingRiceSavedInProgressPutsTheBinInItsSecondPlace)
{
    enterGame([](States& s) {
        s.rank(2);
        s.gachaInitPopDispFlg(1);
        s.tutoCount(GameScene::TUTO_COMPLETE);
        // A frame count above zero is all the save needs for the scene to resume the rice.
        s.shariHoudaiFrameCnt(500);
    });
    EXPECT_TRUE(scene().shariHoudaiFlg());
    EXPECT_EQ(scene().gomibako->stat(), Gomibako::STAT_POSITION2);
    // Rank 2 alone would show the machine, so it is the running rice that hides it.
    EXPECT_FALSE(scene().gachaMachine->visible);
}

TEST_F(GameSceneStart, TheEndingIsOfferedAtEveryEntryUntilItWasShown)
{
    auto prepare = [](States& s) {
        s.newestSushiNo(96);
        s.tutoCount(GameScene::TUTO_COMPLETE);
        s.reviewedFlg(1);
        // A time far in the future makes the hours since the last sort negative, which keeps the
        // lane sort from being offered at sushi 96.
        s.lastLoginSortTime(1e18);
    };
    enterGame(prepare);
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_END));
    // The final-mode popup already exists at this entry, because closing the ending has to open it
    // without a reload.
    EXPECT_NE(popups().getPopUp<KiwamiStartPop>(), nullptr);
    answer(waitOpen<EndingPop>());
    EXPECT_EQ(st().endDispFlg(), 1u);
    // Closing the ending offers the final mode.
    waitOpen<KiwamiStartPop>();

    // From now on, in the normal game mode, every entry offers the final mode.
    enterGame();
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_MAIN));
    waitOpen<KiwamiStartPop>();
    EXPECT_FALSE(active<EndingPop>());
}

TEST_F(GameSceneStart, MusicFollowsTheSettingAndADamagedSettingPlaysTheMainTrack)
{
    struct Case {
        int32_t setting;
        int32_t track;
    };
    // 1 and 6 select tracks of their own; 7 and -1 are the damaged settings, one on each side, and
    // both fall back to the main track.
    for (Case c : {Case{1, SOUND_ID::BGM_TITLE}, Case{6, SOUND_ID::BGM_TAIRYO}, Case{7, SOUND_ID::BGM_MAIN},
                   Case{-1, SOUND_ID::BGM_MAIN}}) {
        SCOPED_TRACE(c.setting);
        enterGame([&](States& s) {
            s.settingBgmNo(c.setting);
            s.tutoCount(GameScene::TUTO_COMPLETE);
        });
        EXPECT_EQ(nowBGM(), std::to_string(c.track));
    }
    // The last case left -1 in the save, which plays the main track, so the track heard now comes
    // from the festival with 12 left.
    enterGame([](States& s) { s.tairyouNokoriCnt(12); });
    EXPECT_TRUE(scene().tairyousaiFlg());
    EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_TAIRYO));
}

TEST_F(GameSceneStart, AStoredBackgroundOutOfRangeShowsTheNearestPictureAndTheButtonsFirstLook)
{
    struct Case {
        int32_t stored, picture, buttonFrame;
    };
    // 7 shows the same picture as 4, but the button stays on frame 1 where a valid 4 gives frame
    // 2: the picture is clamped, the button's look is not.
    for (Case c : {Case{7, GameHaikei::TYPE_FUJINAMI, 1}, Case{-1, GameHaikei::TYPE_DEFAULT, 1},
                   Case{4, GameHaikei::TYPE_FUJINAMI, 2}}) {
        SCOPED_TRACE(c.stored);
        boot();
        // Written straight to the store and flushed before the restart, so the new run loads the
        // number from storage instead of receiving it through a setter.
        MySqlLite& store = MySqlLite::getLocal(StatesManager::STORE_NAME);
        store.data["settingHaikeiNo"] = SaveValue(c.stored);
        // The button is hidden in the normal mode, so its frame is checked in a mode that shows
        // it.
        store.data["gameMode"] = SaveValue(static_cast<int32_t>(Pro::GAMEMODE_KIWAMI));
        store.flush();
        restartApp();
        GameScene& s = enterGame([](States& st) { st.tutoCount(GameScene::TUTO_COMPLETE); });
        EXPECT_EQ(st().settingHaikeiNo(), c.stored) << "the stored setting is kept as it is";
        EXPECT_EQ(s.haikei->shownType(), c.picture);
        EXPECT_EQ(s.kiwami_btn->currentFrame(), c.buttonFrame);
        // Each pass boots afresh, so the running application is ended first.
        endApp();
    }
}

TEST_F(GameSceneStart, TheFinalModeButtonFollowsTheGameMode)
{
    struct Case {
        uint32_t mode;
        int32_t newest;
        uint32_t clears;
        bool shown;
        bool halo;
    };
    // The halo needs three things at once: the KIWAMI mode, sushi 252 and no clear yet. 251 is one
    // short, one clear switches it off, and the UNIVERSE mode shows the button without it.
    for (Case c : {Case{Pro::GAMEMODE_NORMAL, 96, 0, false, false}, Case{Pro::GAMEMODE_KIWAMI, 251, 0, true, false},
                   Case{Pro::GAMEMODE_KIWAMI, 252, 0, true, true}, Case{Pro::GAMEMODE_KIWAMI, 252, 1, true, false},
                   Case{Pro::GAMEMODE_UNIVERSE, 252, 0, true, false}}) {
        // The mode stands in the thousands and the sushi number in the last three digits.
        SCOPED_TRACE(c.mode * 1000 + c.newest);
        enterGame([&](States& s) {
            s.gameMode(c.mode);
            s.newestSushiNo(c.newest);
            s.kiwamiClearCnt(c.clears);
            // Marks the ending as shown, since the first case has sushi 96, which would otherwise
            // offer it.
            s.endDispFlg(1);
            s.tutoCount(GameScene::TUTO_COMPLETE);
        });
        EXPECT_EQ(scene().kiwami_btn->visible, c.shown);
        EXPECT_EQ(scene().kiwami_btn->gokou->isPlaying(), c.halo);
        EXPECT_EQ(scene().mergeLvMaxAtMode(), c.mode == Pro::GAMEMODE_NORMAL ? 96 : 252);
    }
}

} // namespace
