#include "ads/AppFixture.h"
#include "ads/Appjisha.h"
#include "ads/Zengamen.h"
#include "game/GameScene.h"

using adstest::AppFixture;

namespace {
// The own adverts as the game opens them: the full-screen one at the title's start once the
// player has agreed, the wall from the main game's button; the pages are the ones the start-up
// serves.
struct OwnAdvertsInGame : AppFixture {
    void bootAgreed()
    {
        boot();
        ASSERT_NE(consent(), nullptr);
        tap(*consent()->agreeButton);
    }
    // Runs frames until the condition holds or the time is up.
    bool within(int frameLimit, const std::function<bool()>& done)
    {
        for (int i = 0; i < frameLimit && !done(); ++i)
            frames(1);
        return done();
    }
};
} // namespace

TEST_F(OwnAdvertsInGame, TheTitleStartsTheFullScreenAdvertOncePerRunAfterTheConsent)
{
    bootAgreed();
    EXPECT_EQ(main->adManager->zengamenCnt, 0); // the consent came after this title's start
    main->sceneController->toScene(*main->scenes.title);
    waitForScene(main->scenes.title);
    auto* z = dynamic_cast<Zengamen*>(main->adManager->jishaZengamenScreen());
    ASSERT_NE(z, nullptr);
    ASSERT_TRUE(within(24, [&] { return z->stat == Zengamen::STAT_SHOWN; }));
    EXPECT_EQ(z->adZengamen->webView()->title(), "まかないレストラン | Nabelune Games");
    tap(*z->close_btn);
    EXPECT_FALSE(main->adManager->_is_disp_jishaZengamen());
    // Once per run: the next title does not start it again.
    main->sceneController->toScene(*main->scenes.title);
    waitForScene(main->scenes.title);
    EXPECT_EQ(main->adManager->zengamenCnt, 1);
    EXPECT_EQ(main->adManager->jishaZengamenScreen(), nullptr);
}

TEST_F(OwnAdvertsInGame, TheMainGamesWallButtonOpensTheWallWithItsThreePictures)
{
    bootAgreed();
    main->sceneController->toScene(*main->scenes.game);
    waitForScene(main->scenes.game);
    auto& game = dynamic_cast<GameScene&>(*main->sceneController->currentSceneObject());
    ASSERT_NE(game.jisha_btn, nullptr);
    frames(24);
    tap(*game.jisha_btn);
    frames(1);
    auto* wall = dynamic_cast<Appjisha*>(main->adManager->jishaWallScreen());
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(main->adManager->_is_disp_jishaWall());
    for (auto* holder : {wall->haikei, wall->close_btn, wall->moji})
        EXPECT_NE(holder->getChildByName("picture"), nullptr);
    ASSERT_TRUE(within(24, [&] { return wall->stat == Appjisha::STAT_SHOWN; }));
    EXPECT_EQ(wall->adZengamen->webView()->view()->links().size(), 6u);
    rt::Rectangle b = wall->close_btn->getBounds(stage.get());
    stage->queuePointer(rt::Stage::PointerAction::Down, b.x + b.width / 2, b.y + b.height / 2);
    frames(1);
    EXPECT_FALSE(main->adManager->_is_disp_jishaWall());
}
