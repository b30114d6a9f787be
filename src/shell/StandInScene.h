#pragma once
#include "platform/Sprite.h"
#include "shell/IFScene.h"
#include "shell/SceneClass.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Main;

// A plain scene for screens whose own scene has not been built yet: a background, a heading and
// buttons that switch to other scenes. It keeps the scene contract (frame handler subscribed in
// _start and _active, dropped in _remove and _chudan; _remove safe before _start).
class StandInScene : public rt::Sprite, public IFScene {
public:
    // A button: a scene to switch to, or (without one) an action run in the frame step.
    struct Link {
        std::string label;
        const SceneClass* target;
        std::function<void()> action = {};
    };
    // `musicId` is the SOUND_ID track the scene starts; `interstitialsOn` switches the idle and the
    // resume interstitial on (the main game) or off (title, quiz).
    StandInScene(std::string heading, uint32_t colour, std::vector<Link> links, int musicId, bool interstitialsOn);
    ~StandInScene() override;

    void _start() override;
    void play_loop() override {}
    void _remove() override;
    void _delete() override;
    void _taiki() override { unsubscribe(); }
    void _fukki() override { subscribe(); }
    void _chudan() override { unsubscribe(); }
    void _active() override { subscribe(); }

protected:
    // The adverts of the scene's start: the footer banner (it waits for the player's consent).
    virtual void startAdverts();

    Main* main_ = nullptr;
    // A scene switch a button asked for, acted on in the next frame step.
    const SceneClass* pending_ = nullptr;
    std::function<void()> pendingAction_;

private:
    int musicId_;
    bool interstitialsOn_;
    void subscribe();
    void unsubscribe();
    void onFrame();
    std::vector<std::pair<rt::Sprite*, Link>> buttons_;
    rt::ListenerId frameHandler_ = 0;
};
