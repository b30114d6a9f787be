#include "title/TitleScene.h"

#include "game/GameScene.h"
#include "quiz/QuizScene.h"
#include "sound/SOUND_ID.h"

TitleScene::TitleScene()
    : StandInScene("Nabelune", 0xFFF1D6, {{"Start", &GameScene::sceneClass()}, {"Quiz", &QuizScene::sceneClass()}},
                   SOUND_ID::BGM_TITLE, false)
{
}

const SceneClass& TitleScene::sceneClass()
{
    static const SceneClass c{"TitleScene", [] { return std::make_unique<TitleScene>(); }};
    return c;
}
