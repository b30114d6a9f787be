#pragma once
#include "shell/StandInScene.h"

// FIXME: a stand-in with the scene's contract until the real scene lands.
class TitleScene : public StandInScene {
public:
    TitleScene();
    static const SceneClass& sceneClass();
};
