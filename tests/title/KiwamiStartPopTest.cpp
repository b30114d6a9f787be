/*
 * Drives the popup that offers the final mode by tapping its buttons in a running game. Two tests
 * open it with the title's start button and follow it either through its close button or through
 * its OK to a second title; the third opens it through the main game's popup manager. They all
 * begin from the same prepared save. What happened is read from the popup's stat, the saved game
 * mode and the recorded sound calls.
 */
#include "title/TitleFixture.h"

#include "platform/MovieClip.h"
#include "popups/KiwamiStartPop.h"
#include "shell/PopUpManager.h"
#include "sound/SOUND_ID.h"

#include <gtest/gtest.h>

namespace {

using titletest::TitleFixture;

struct StartPop : TitleFixture {
    static void normal96(States& s)
    {
        s.newDesignInitFlg(1);
        s.newestSushiNo(96);
        s.gameMode(0);
    }
    // The popup is handed back without waiting for it to open, so a caller that wants to tap its
    // buttons first runs until STAT_OPENED.
    KiwamiStartPop& openFromTitle(TitleScene& t)
    {
        tap(onStage(*t.kiwamiStart_btn));
        return nltest::need(t.popupManager().getPopUp<KiwamiStartPop>(), "final-mode offer");
    }
};

TEST_F(StartPop, ItTakesNoTapWhileItOpensAndShowsItsCloseButtonOnceOpen)
{
    TitleScene& t = enterTitle(&normal96);
    KiwamiStartPop& p = openFromTitle(t);
    ASSERT_EQ(p.stat, PopUp::STAT_OPENING);
    EXPECT_FALSE(p.close_btn().visible);
    EXPECT_TRUE(p.ok_btn().isPlaying());
    tap(onStage(p.ok_btn()));
    EXPECT_EQ(static_cast<uint32_t>(st().gameMode()), 0u) << "a tap while it opens does nothing";
    runUntil([&] { return p.stat == PopUp::STAT_OPENED; }, 30);
    EXPECT_TRUE(p.close_btn().visible);
    // The recorder keeps the sounds of the whole test, so only the difference to this count
    // belongs to the close button.
    int buttons = se(SOUND_ID::SYSTEM_BUTTON);
    tap(onStage(p.close_btn()));
    EXPECT_EQ(p.stat, PopUp::STAT_CLOSING);
    EXPECT_FALSE(p.close_btn().visible);
    EXPECT_FALSE(p.ok_btn().isPlaying());
    EXPECT_EQ(se(SOUND_ID::SYSTEM_BUTTON), buttons + 1);
    runUntil([&] { return p.stat == PopUp::STAT_CLOSED; }, 30);
    EXPECT_EQ(static_cast<uint32_t>(st().gameMode()), 0u);
}

TEST_F(StartPop, OkSwitchesToTheFinalModeOnceAndRebuildsTheTitle)
{
    TitleScene& t = enterTitle(&normal96);
    KiwamiStartPop& p = openFromTitle(t);
    runUntil([&] { return p.stat == PopUp::STAT_OPENED; }, 30);
    int merges = se(SOUND_ID::SYSTEM_MERGE);
    tap(onStage(p.ok_btn()));
    EXPECT_EQ(static_cast<uint32_t>(st().gameMode()), 1u);
    EXPECT_EQ(se(SOUND_ID::SYSTEM_MERGE), merges + 1);
    EXPECT_EQ(p.stat, PopUp::STAT_OPENED) << "it stays open until its scene goes";
    // The old and the new scene are both titles, so the object's address is compared; a wait on
    // the class alone could end at the old one.
    runUntil([&] {
        return main->sceneController->currentSceneObject() != &t && main->sceneController->isStarted() &&
               !main->sceneController->switching();
    });
    waitCurtain();
    auto& again = *dynamic_cast<TitleScene*>(main->sceneController->currentSceneObject());
    EXPECT_TRUE(again.logo_type_noren->visible);
    EXPECT_FALSE(again.kiwamiStart_btn->visible) << "the final mode offers it no more";
}

TEST_F(StartPop, FromTheMainGameItsOkLeadsStraightToTheTitle)
{
    GameScene& g = enter<GameScene>(GameScene::sceneClass(), &normal96);
    KiwamiStartPop* p = g.popupManager->getPopUp<KiwamiStartPop>();
    ASSERT_NE(p, nullptr) << "the main game registers it from sushi 95 in the normal mode";
    // Whatever the scene opened at its start is closed first.
    runUntil([&] {
        // A popup still opening is left alone and closed in a later pass, once it is open.
        if (PopUp* front = g.popupManager->findFront(); front && front->stat == PopUp::STAT_OPENED)
            front->_close();
        return !g.popupManager->isActive_Group(0) && !g.popupManager->isExistYoyaku(0);
    }, 600);
    g.popupManager->openPopUp<KiwamiStartPop>();
    runUntil([&] { return p->stat == PopUp::STAT_OPENED; }, 400);
    tap(onStage(p->ok_btn()));
    waitFor<TitleScene>(TitleScene::sceneClass());
    EXPECT_EQ(static_cast<uint32_t>(st().gameMode()), 1u);
}

} // namespace
