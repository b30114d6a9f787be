#pragma once
#include "shell/StandInScene.h"

// FIXME: a stand-in with the scene's contract until the real scene lands.
class KiwamiScene : public StandInScene {
public:
    KiwamiScene();
    static const SceneClass& sceneClass();
};
