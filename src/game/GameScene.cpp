#include "game/GameScene.h"

#include "save/DataIkouPop.h"
#include "save/MySqlLite.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"

namespace {
const SceneClasses& scenes()
{
    static const SceneClasses none;
    Main* m = Main::getInstance();
    return m ? m->scenes : none;
}
} // namespace

GameScene::GameScene()
    : StandInScene("Sushi Bar", 0xFBE3C0,
                   {{"Title", scenes().title},
                    {"Kiwami", scenes().kiwami},
                    {"Data transfer", nullptr, [] { DataIkouPop::show(); }}},
                   SOUND_ID::BGM_MAIN, true)
{
    // Every build of the main scene starts with empty sushi picture caches.
    if (main_ && main_->bitmapDataMaster)
        main_->bitmapDataMaster->initScene(sceneClass());
}

const SceneClass& GameScene::sceneClass()
{
    static const SceneClass c{"GameScene", [] { return std::make_unique<GameScene>(); }};
    return c;
}

void GameScene::_start()
{
    if (main_) {
        if (main_->so) {
            main_->so->data["op"] = SaveValue(1);
            main_->so->flush();
        }
        main_->gameSceneInitFlg = true;
    }
    StandInScene::_start();
}
