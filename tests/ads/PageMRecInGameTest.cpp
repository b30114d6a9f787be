/*
 * Opens three popups of the main game in turn and checks that the page MRec is hidden as soon as
 * the close button is tapped and stays hidden while the popup fades. The fixture boots the game,
 * gives the consent, reports the SDK as started and enters the game scene; after that the tests
 * watch the numbers of native show and hide calls. Since those numbers keep growing, each check
 * compares with a count read just before the step.
 */
#include "ads/AppFixture.h"
#include "platform/BitmapData.h"
#include "game/GamePopups.h"
#include "game/GameScene.h"
#include "shell/PopUpManager.h"

#include <functional>

using adstest::AppFixture;

namespace {
// The main game after the player agreed to adverts, with the mediation started: the page MRec
// of its popups reaches the scripted native half.
struct PageMRecInGame : AppFixture {
    // Not owned: it points at the scene controller's current scene and is looked up again after
    // each popup.
    GameScene* game = nullptr;

    void enterGame()
    {
        boot();
        ASSERT_NE(consent(), nullptr);
        tap(*consent()->agreeButton);
        // Sent by hand after the consent tap; the native half must exist by then, as it is used
        // unchecked here.
        max.native->send("didInitializeSdk", "");
        frames(2);
        main->sceneController->toScene(*main->scenes.game);
        waitForScene(main->scenes.game);
        game = dynamic_cast<GameScene*>(main->sceneController->currentSceneObject());
        ASSERT_NE(game, nullptr);
    }
    // Answers 0 while there is no native half, so it can be called at any time.
    int calls(const char* function) const { return max.native ? max.native->count(function) : 0; }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame.
    bool runUntil(int limit, const std::function<bool()>& done)
    {
        for (int i = 0; i < limit && !done(); ++i)
            frames(1);
        return done();
    }
};
} // namespace

TEST_F(PageMRecInGame, TheMRecGoesDownWithTheCloseButtonNotAtTheEndOfTheFade)
{
    struct Case {
        const char* what;
        std::function<GamePop*(GameScene&)> open;
    };
    // Each opener gives its popup the data it shows before opening it, and returns it so the loop
    // can follow its state.
    const Case cases[] = {
        {"the new-sushi notice",
         [](GameScene& g) -> GamePop* {
             auto* p = g.popupManager->getPopUp<SushiReleasePop>();
             p->sushiNo = 2;
             g.popupManager->openYoyaku<SushiReleasePop>();
             return p;
         }},
        {"the rank-up notice",
         [](GameScene& g) -> GamePop* {
             g.rankupPop->rankNo = 2;
             g.popupManager->openYoyaku<RankupPop>();
             return g.rankupPop;
         }},
        {"the fever result",
         [](GameScene& g) -> GamePop* {
             auto* p = g.popupManager->getPopUp<FeverResultPop>();
             p->captureBd = std::make_shared<rt::BitmapData>(600, 600, false, 0xFFFFFFFF);
             g.popupManager->openPopUp<FeverResultPop>();
             return p;
         }},
    };
    enterGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int shows = calls("TWKMaxShowMRec");
        // Held weakly because the popup may be destroyed once it has closed; the wait for the end
        // of the fade takes an empty reference as closed.
        rt::WeakRef<GamePop> pop(c.open(*game));
        ASSERT_TRUE(pop);
        ASSERT_TRUE(runUntil(300, [&] { return calls("TWKMaxShowMRec") > shows; })) << "the MRec came up";
        rt::DisplayObject* close = pop->findPart("close_btn");
        // The button appears later than the MRec, and the tap has to wait for it.
        ASSERT_TRUE(runUntil(300, [&] { return close->visible; }));

        int hides = calls("TWKMaxHideMRec");
        rt::Rectangle b = close->getBounds(stage.get());
        stage->queuePointer(rt::Stage::PointerAction::Down, b.x + b.width / 2, b.y + b.height / 2);
        stage->queuePointer(rt::Stage::PointerAction::Up, b.x + b.width / 2, b.y + b.height / 2);
        ASSERT_TRUE(runUntil(4, [&] { return pop->stat != PopUp::STAT_OPENED; }));
        // Still closing, not closed: the hide counted next therefore came before the fade had
        // ended.
        EXPECT_EQ(pop->stat, PopUp::STAT_CLOSING);
        EXPECT_EQ(calls("TWKMaxHideMRec"), hides + 1) << "down in the step the close began";
        // Read again after the hide, so that a show during the fade would make the numbers differ.
        shows = calls("TWKMaxShowMRec");
        ASSERT_TRUE(runUntil(20, [&] { return !pop || pop->stat == PopUp::STAT_CLOSED; }));
        EXPECT_EQ(calls("TWKMaxShowMRec"), shows) << "and not up again during the fade";
        frames(30);
        game = dynamic_cast<GameScene*>(main->sceneController->currentSceneObject());
        ASSERT_NE(game, nullptr);
    }
}
