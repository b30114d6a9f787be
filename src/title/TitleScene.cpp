#include "title/TitleScene.h"

#include "game/GameScene.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/symbols/SymbolLibrary.h"
#include "quiz/QuizScene.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "state/StatesManager.h"

TitleScene::TitleScene()
    : StandInScene("Nabelune", 0xFFF1D6, {{"Start", &GameScene::sceneClass()}, {"Quiz", &QuizScene::sceneClass()}},
                   SOUND_ID::BGM_TITLE, false)
{
    showQuizButton();
}

void TitleScene::showQuizButton()
{
    auto* button = dynamic_cast<rt::Sprite*>(getChildByName("btn_Quiz"));
    if (!button)
        return;
    const States* s = main_ && main_->stm ? &main_->stm->states() : nullptr;
    // The quiz opens with its first course, at the newest sushi 20.
    button->visible = s && QuizScene::isAnyUnlocked(s->newestSushiNo());
    if (!button->visible)
        return;
    std::string cleared = QuizScene::highestClearedName(*s);
    for (auto& c : button->children())
        if (auto* text = dynamic_cast<rt::TextField*>(c.get()); text && !cleared.empty())
            text->setText("Quiz (" + cleared + ")");
    if (QuizScene::hasUnshownUnlock(*s)) {
        auto mark = rt::SymbolLibrary::instance().create("QuizInfoMark");
        mark->name = "info_mark";
        mark->x = 160;
        mark->y = -36;
        button->addChild(std::move(mark)).gotoAndPlay(2);
    }
}

const SceneClass& TitleScene::sceneClass()
{
    static const SceneClass c{"TitleScene", [] { return std::make_unique<TitleScene>(); }};
    return c;
}
