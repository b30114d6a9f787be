#pragma once
#include "ads/ConsentPop.h"
#include "platform/symbols/ChildLookup.h"
#include "app/AppStartup.h"
#include "game/GamePopups.h"
#include "game/GameScene.h"
#include "lane/pieces/PlateStock.h"
#include "platform/Application.h"
#include "popups/GamePop.h"
#include "platform/Clock.h"
#include "platform/Graveyard.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "save/DataIkouPop.h"
#include "shell/BaseLoading.h"
#include "shell/Main.h"
#include "shell/PopUpManager.h"
#include "shell/SceneController.h"
#include "sound/MySound.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"
#include "state/StatesManager.h"
#include "support/EndTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
#include <unistd.h>
#include <vector>

namespace gametest {

// The whole application on a virtual clock in a fresh data folder, brought to the main game
// scene; the state can be prepared before the scene is built. Every scene start is recorded.
class GameSceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::setClock(&clock);
        rt::setRandom(&random);
        static int run = 0;
        dir = std::filesystem::temp_directory_path() /
              ("nl-game-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rt::Paths::setAppStorageDir(dir.string());
        rt::Paths::setInstallDir(NL_BINARY_DIR);
    }
    void TearDown() override
    {
        endApp();
        rt::setClock(nullptr);
        rt::setRandom(nullptr);
        std::filesystem::remove_all(dir);
    }

    // The end of the app's run: the application object and all it holds go; the data stays.
    void endApp()
    {
        stage.reset();
        main = nullptr;
        rt::Graveyard::instance().flush();
        DataIkouPop::reset();
        PlateStock::forgetGivenAway();
        rt::Application::instance().resetState();
        rt::Scheduler::instance().clearAll();
    }
    // The next run of the app on the same data folder, started as far as its first scene.
    void restartApp()
    {
        endApp();
        started.clear();
        boot();
    }

    void boot()
    {
        stage = std::make_unique<rt::Stage>();
        main = &stage->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main);
        main->onSceneStart = [this](const SceneClass& c) { started.push_back(c.name); };
        AppStartup::start(*main);
        runUntil([this] { return main->sceneController->isStarted(); });
        putConsentAway();
    }

    // Builds the main game scene (after `prepare` changed the saved state) and runs until it
    // has started.
    GameScene& enterGame(const std::function<void(States&)>& prepare = {}, bool waitForCurtain = true)
    {
        if (!main)
            boot();
        if (prepare) {
            prepare(st());
            main->stm->save();
        }
        main->sceneController->toScene(GameScene::sceneClass());
        runUntil([this] {
            return main->sceneController->isStarted() && main->sceneController->currentClass() == &GameScene::sceneClass();
        });
        if (waitForCurtain)
            waitCurtain();
        return scene();
    }

    // Until the transition curtain has lifted and takes no more pointer input.
    void waitCurtain()
    {
        runUntil([this] { return !main->sceneController->loading().isShown(); });
    }
    GameScene& scene(std::source_location where = std::source_location::current())
    {
        return nltest::need(dynamic_cast<GameScene*>(main->sceneController->currentSceneObject()),
                            "main game scene running", where);
    }
    States& st() { return main->stm->states(); }
    PopUpManager& popups(std::source_location where = std::source_location::current())
    {
        return *scene(where).popupManager;
    }

    void frame()
    {
        clock.advance(1000.0 / 24);
        stage->runFrame();
        putConsentAway();
    }
    // A fresh install asks for consent at every title until it is answered. These tests play
    // without adverts, as before an answer: the popup is put away unanswered.
    void putConsentAway()
    {
        if (auto* consent = main ? rt::findChild<ConsentPop>(*main, ConsentPop::SYMBOL) : nullptr)
            consent->hide();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void runUntil(const std::function<bool()>& done, int maxFrames = 400,
                  std::source_location where = std::source_location::current())
    {
        for (int i = 0; i < maxFrames && !done(); ++i)
            frame();
        if (!done())
            nltest::endTest("not reached in " + std::to_string(maxFrames) + " frames", where);
    }

    // The finger: down, moves, up, in stage units; each takes a frame.
    void down(rt::Point p)
    {
        stage->queuePointer(rt::Stage::PointerAction::Down, p.x, p.y);
        frame();
    }
    void moveTo(rt::Point p)
    {
        stage->queuePointer(rt::Stage::PointerAction::Move, p.x, p.y);
        frame();
    }
    void up(rt::Point p)
    {
        stage->queuePointer(rt::Stage::PointerAction::Up, p.x, p.y);
        frame();
        frame();
    }
    void tap(rt::Point p)
    {
        down(p);
        up(p);
    }
    // A press at `from`, a drag in a few steps to `to` (where the held plate's centre ends up,
    // 35 units above the finger), a release.
    void drag(rt::Point from, rt::Point to, int steps = 6)
    {
        down(from);
        frame();
        rt::Point fingerTo{to.x, to.y + 35};
        for (int i = 1; i <= steps; ++i)
            moveTo({from.x + (fingerTo.x - from.x) * i / steps, from.y + (fingerTo.y - from.y) * i / steps});
        frame();
        up(fingerTo);
    }
    static rt::Point centreOf(const rt::DisplayObject& o)
    {
        rt::Rectangle b = o.getBounds(o.stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    static rt::Point originOf(const rt::DisplayObject& o) { return o.localToGlobal({0, 0}); }

    // Runs until the popup of class T is fully open.
    template <class T>
    T& waitOpen(int maxFrames = 400, std::source_location where = std::source_location::current())
    {
        runUntil([this, where] {
            T* p = popups(where).getPopUp<T>();
            return p && p->stat == PopUp::STAT_OPENED;
        }, maxFrames, where);
        return *popups(where).getPopUp<T>();
    }
    // Waits until the popup's own close button shows and taps it; the popup has started closing
    // when this returns (a scene reload its closing asks for may end it during the fade).
    void closeWithButton(GamePop& p)
    {
        rt::DisplayObject* b = &nltest::need(p.findPart("close_btn"), "close_btn");
        runUntil([&] { return b->visible && p.stat == PopUp::STAT_OPENED; });
        rt::Rectangle r = b->getBounds(stage.get());
        rt::WeakRef<GamePop> w(&p);
        stage->queuePointer(rt::Stage::PointerAction::Down, r.x + r.width / 2, r.y + r.height / 2);
        stage->queuePointer(rt::Stage::PointerAction::Up, r.x + r.width / 2, r.y + r.height / 2);
        runUntil([w] { return !w || w->stat != PopUp::STAT_OPENED; });
    }
    // Answers the open popup with its close button. Waits until it has closed, or until its
    // scene has been left (a scene reload its closing asked for).
    void answer(PopUp& p, std::source_location where = std::source_location::current())
    {
        rt::WeakRef<PopUp> pop(&p);
        if (auto* g = dynamic_cast<GamePop*>(&p))
            closeWithButton(*g);
        runUntil([this, pop] {
            return !pop || pop->stat == PopUp::STAT_CLOSED || pop->parent() != main->sceneController->currentSceneObject();
        }, 400, where);
    }

    // Changes each time the effect starts.
    uint64_t seSeq(int32_t id)
    {
        MySound* s = main->soundMaster->sm->getSE(std::to_string(id));
        return s ? s->startSeq : 0;
    }
    std::string nowBGM() { return main->soundMaster->sm->nowBGM(); }

    rt::VirtualClock clock;
    rt::SeededRandom random{20261227};
    std::filesystem::path dir;
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;
    std::vector<std::string> started;
};

} // namespace gametest
