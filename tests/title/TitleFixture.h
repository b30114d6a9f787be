#pragma once
#include "game/GameSceneFixture.h"
#include "platform/BitmapData.h"
#include "platform/Random.h"
#include "state/GameStateFixture.h"
#include "support/EndTest.h"
#include "support/ShareRecorder.h"
#include "sound/SoundMaster_capsule.h"
#include "title/KiwamiScene.h"
#include "title/TitleScene.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace titletest {

// Random draws given one by one (0 once they run out).
using ScriptedRandom = statetest::ScriptedRandom;
// The draw that makes an inclusive random integer from min to max come out as v.
inline double draw(int32_t min, int32_t max, int32_t v) { return (v - min + 0.5) / (max - min + 1); }

// The whole game on a virtual clock, brought to the title or the final mode over a prepared
// save; the sound calls and the shares are recorded.
class TitleFixture : public gametest::GameSceneFixture {
protected:
    using Shares = testsupport::ShareRecorder;
    struct Sound {
        SoundMaster_capsule::Kind kind;
        int32_t id;
        double msec;
    };

    void SetUp() override
    {
        GameSceneFixture::SetUp();
        SoundMaster_capsule::setListener(
            [this](SoundMaster_capsule::Kind k, int32_t id, double msec) { sounds.push_back({k, id, msec}); });
    }
    void TearDown() override
    {
        SoundMaster_capsule::setListener({});
        rt::setRandom(nullptr);
        GameSceneFixture::TearDown();
    }

    // Switches to a scene class over the prepared save and runs until it has started.
    template <class Scene>
    Scene& enter(const SceneClass& c, const std::function<void(States&)>& prepare = {})
    {
        if (!main) {
            boot();
            main->share = &shares;
        }
        if (prepare) {
            prepare(st());
            main->stm->save();
        }
        main->sceneController->toScene(c);
        return waitFor<Scene>(c);
    }
    template <class Scene>
    Scene& waitFor(const SceneClass& c)
    {
        runUntil([&] {
            return main->sceneController->isStarted() && main->sceneController->currentClass() == &c &&
                   !main->sceneController->switching();
        });
        waitCurtain();
        return nltest::need(dynamic_cast<Scene*>(main->sceneController->currentSceneObject()), c.name + " running");
    }
    TitleScene& enterTitle(const std::function<void(States&)>& prepare = {})
    {
        return enter<TitleScene>(TitleScene::sceneClass(), prepare);
    }
    KiwamiScene& enterKiwami(const std::function<void(States&)>& prepare = {})
    {
        return enter<KiwamiScene>(KiwamiScene::sceneClass(), prepare);
    }
    // The centre of an object's drawing on the stage.
    static rt::Point onStage(const rt::DisplayObject& o)
    {
        rt::Rectangle r = o.getBounds(o.root());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    const SceneClass* current() const { return main->sceneController->currentClass(); }

    int count(SoundMaster_capsule::Kind kind, int32_t id) const
    {
        int n = 0;
        for (const Sound& s : sounds)
            n += s.kind == kind && s.id == id;
        return n;
    }
    int se(int32_t id) const { return count(SoundMaster_capsule::Kind::SE, id); }

    // The stage drawn into a picture, kept under the temporary folder for looking at.
    void shoot(const std::string& name)
    {
        auto shot = std::make_shared<rt::BitmapData>(640, 1120, false, 0xFF000000);
        shot->draw(*stage);
        auto d = std::filesystem::temp_directory_path() / "nl_title";
        std::filesystem::create_directories(d);
        shot->savePNG((d / (name + ".png")).string());
    }

    Shares shares;
    std::vector<Sound> sounds;
    ScriptedRandom random;
};

} // namespace titletest
