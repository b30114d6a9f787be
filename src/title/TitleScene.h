#pragma once
#include "shell/StandInScene.h"

// FIXME: a stand-in with the scene's contract until the real scene lands. Its quiz button follows
// the title's rule: shown once a course is unlocked, naming the highest cleared course, with a
// notice mark while an unlocked course has not been shown.
class TitleScene : public StandInScene {
public:
    TitleScene();
    static const SceneClass& sceneClass();

protected:
    void startAdverts() override;

private:
    void showQuizButton();
};
