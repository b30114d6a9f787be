#include "quiz/QuizScene.h"

#include "sound/SOUND_ID.h"
#include "title/TitleScene.h"

QuizScene::QuizScene()
    : StandInScene("Sushi Quiz", 0xDDEFE4, {{"Title", &TitleScene::sceneClass()}}, SOUND_ID::BGM_TITLE, false)
{
}

const SceneClass& QuizScene::sceneClass()
{
    static const SceneClass c{"QuizScene", [] { return std::make_unique<QuizScene>(); }};
    return c;
}
