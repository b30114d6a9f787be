#include "title/KiwamiScene.h"

#include "game/GameScene.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"

KiwamiScene::KiwamiScene() : StandInScene("Kiwami", 0xE9E0F5, {{"Back", &GameScene::sceneClass()}}) {}

const SceneClass& KiwamiScene::sceneClass()
{
    static const SceneClass c{"KiwamiScene", [] { return std::make_unique<KiwamiScene>(); }};
    return c;
}

void KiwamiScene::_start()
{
    if (main_ && main_->soundMaster_capsule)
        main_->soundMaster_capsule->playFadeBGM(SOUND_ID::BGM_KIWAMI);
    StandInScene::_start();
}
