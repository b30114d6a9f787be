/*
 * Gives a scene its services and its frame handler. The constructor copies the service pointers
 * from the application object; without one they stay null, which playSE and toScene check before
 * use. subscribe and unsubscribe may be called repeatedly, since the stored id tells whether a
 * handler is on.
 */
#include "title/OuterScene.h"

#include "platform/Stage.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "sound/SoundMaster_capsule.h"

OuterScene::OuterScene()
{
    main_ = Main::getInstance();
    if (main_) {
        stm = main_->stm;
        myClickManager = main_->myClickManager.get();
        buttonManager = main_->buttonManager.get();
        soundMaster_capsule = main_->soundMaster_capsule;
    }
}

OuterScene::~OuterScene() { unsubscribe(); }

void OuterScene::subscribe()
{
    if (!frameHandler_ && !removed_)
        if (auto* s = rt::Stage::current())
            frameHandler_ = s->addFrameHandler([this] { play_loop(); }, *this);
}

void OuterScene::unsubscribe()
{
    if (frameHandler_)
        if (auto* s = rt::Stage::current())
            s->removeFrameHandler(frameHandler_);
    frameHandler_ = 0;
}

void OuterScene::removeFrameHandler()
{
    // The flag makes subscribe do nothing from now on, so a later _fukki or _active cannot bring
    // play_loop back.
    removed_ = true;
    unsubscribe();
}

void OuterScene::playSE(int32_t id)
{
    if (soundMaster_capsule)
        soundMaster_capsule->playSE(id);
}

void OuterScene::toScene(const SceneClass* c)
{
    if (c && main_ && main_->sceneController)
        main_->sceneController->toScene(*c);
}
