#include "title/KiwamiScene.h"

#include "game/GameScene.h"

KiwamiScene::KiwamiScene() : StandInScene("Kiwami", 0xE9E0F5, {{"Back", &GameScene::sceneClass()}}) {}

const SceneClass& KiwamiScene::sceneClass()
{
    static const SceneClass c{"KiwamiScene", [] { return std::make_unique<KiwamiScene>(); }};
    return c;
}

void KiwamiScene::_start() { StandInScene::_start(); }
