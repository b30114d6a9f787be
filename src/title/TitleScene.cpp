#include "title/TitleScene.h"

#include "ads/AdManager.h"
#include "game/GameScene.h"
#include "quiz/QuizScene.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"

TitleScene::TitleScene()
    : StandInScene("Nabelune", 0xFFF1D6, {{"Start", &GameScene::sceneClass()}, {"Quiz", &QuizScene::sceneClass()}})
{
}

const SceneClass& TitleScene::sceneClass()
{
    static const SceneClass c{"TitleScene", [] { return std::make_unique<TitleScene>(); }};
    return c;
}

void TitleScene::_start()
{
    // The title switches the idle and the resume interstitial off.
    if (main_ && main_->adManager) {
        main_->adManager->setHouchiOn(false);
        main_->adManager->setChudanFukkiOn(false);
    }
    if (main_ && main_->soundMaster_capsule)
        main_->soundMaster_capsule->playFadeBGM(SOUND_ID::BGM_TITLE);
    StandInScene::_start();
}
