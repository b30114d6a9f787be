#pragma once
#include "platform/MovieClip.h"
#include "shell/IFScene.h"

#include <cstdint>

class ButtonManager;
class Main;
class MyClickManager;
class SoundMaster_capsule;
class StatesManager;
struct SceneClass;

// What the title and the final-merge scene share: the services they take from the application
// object when they are built, and their own frame handler, on from the start, off while the scene
// is held or the app suspended, and off for good once the scene has been removed.
class OuterScene : public rt::MovieClip, public IFScene {
public:
    ~OuterScene() override;

    void _taiki() override { unsubscribe(); }
    void _fukki() override { subscribe(); }
    void _chudan() override { unsubscribe(); }
    void _active() override { subscribe(); }
    // Drops the scene's reference to the application object.
    void _delete() override { main_ = nullptr; }

protected:
    OuterScene();

    void subscribe();
    void unsubscribe();
    // The frame handler goes for good: the scene change has begun.
    void removeFrameHandler();
    bool removed() const { return removed_; }
    void playSE(int32_t id);
    void toScene(const SceneClass* c);

    Main* main_ = nullptr;
    StatesManager* stm = nullptr;
    MyClickManager* myClickManager = nullptr;
    ButtonManager* buttonManager = nullptr;
    SoundMaster_capsule* soundMaster_capsule = nullptr;

private:
    rt::ListenerId frameHandler_ = 0;
    bool removed_ = false;
};
