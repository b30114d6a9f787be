#include "quiz/QuizScene.h"

#include "ads/AdManager.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"
#include "title/TitleScene.h"

QuizScene::QuizScene() : StandInScene("Sushi Quiz", 0xDDEFE4, {{"Title", &TitleScene::sceneClass()}}) {}

const SceneClass& QuizScene::sceneClass()
{
    static const SceneClass c{"QuizScene", [] { return std::make_unique<QuizScene>(); }};
    return c;
}

void QuizScene::_start()
{
    if (main_ && main_->adManager) {
        main_->adManager->setHouchiOn(false);
        main_->adManager->setChudanFukkiOn(false);
    }
    if (main_ && main_->soundMaster_capsule)
        main_->soundMaster_capsule->playFadeBGM(SOUND_ID::BGM_TITLE);
    StandInScene::_start();
}
