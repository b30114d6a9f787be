#include "title/KiwamiScene.h"

#include "game/GameScene.h"
#include "sound/SOUND_ID.h"

KiwamiScene::KiwamiScene()
    : StandInScene("Kiwami", 0xE9E0F5, {{"Back", &GameScene::sceneClass()}}, SOUND_ID::BGM_KIWAMI, false)
{
}

const SceneClass& KiwamiScene::sceneClass()
{
    static const SceneClass c{"KiwamiScene", [] { return std::make_unique<KiwamiScene>(); }};
    return c;
}
