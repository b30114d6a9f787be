#pragma once
#include "shell/StandInScene.h"

// FIXME: a stand-in with the scene's contract until the real scene lands.
class QuizScene : public StandInScene {
public:
    QuizScene();
    static const SceneClass& sceneClass();
};
