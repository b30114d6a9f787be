#pragma once
#include "shell/StandInScene.h"

// FIXME: a stand-in with the scene's contract until the real scene lands.
class GameScene : public StandInScene {
public:
    GameScene();
    static const SceneClass& sceneClass();
    void _start() override;
};
