#pragma once
#include "game/ScenePieces.h"
#include "lane/pieces/PieceArt.h"
#include "platform/Scheduler.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "platform/symbols/SymbolLibrary.h"
#include "popups/PopupAds.h"
#include "popups/RewardedVideo.h"
#include "save/DataIkouPop.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/IFScene.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/PopUpManager.h"
#include "shell/SceneController.h"
#include "shell/ShareService.h"
#include "sound/SoundMaster_capsule.h"
#include "state/GameStateFixture.h"
#include "support/EndTest.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace poptest {

// The advert façade as a test scripts it: whether a video is ready, the results it gives back
// (the test answers them later, as the game does after the video), and every MRec call.
struct ScriptedAds final : PopupAds {
    // Where every call is also written, in order with what else the test records there.
    std::vector<std::string>* trail = nullptr;
    bool ready = true;
    std::vector<std::string> played;
    std::vector<ResultCallback> waiting;
    std::vector<std::string> calls; // "show:<name>@x,y,w", "close", "footer"
    bool isReadyRewardedAd() override { return ready; }
    void playRewardedAd(const std::string& name, ResultCallback cb) override
    {
        played.push_back(name);
        waiting.push_back(std::move(cb));
    }
    void showRectan(const rt::DisplayObject& target) override
    {
        rt::Rectangle r = target.getBounds(target.root());
        note("show:" + target.name + "@" + std::to_string(int(r.x + r.width / 2)) + "," +
             std::to_string(int(r.y + r.height / 2)) + "," + std::to_string(int(r.width)));
    }
    void closeRectan() override { note("close"); }
    void showFooter() override { note("footer"); }
    void note(const std::string& c)
    {
        calls.push_back(c);
        if (trail)
            trail->push_back(c);
    }
    // Answers the oldest video still waiting.
    void answer(const std::string& word)
    {
        if (waiting.empty())
            nltest::endTest("no video is waiting for an answer");
        auto cb = std::move(waiting.front());
        waiting.erase(waiting.begin());
        cb(word);
    }
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (auto& c : calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// What the game hands the share sheet and the photo app.
struct RecordingShare final : ShareService {
    std::vector<std::string> texts;
    std::vector<std::shared_ptr<rt::BitmapData>> pictures;
    std::vector<std::string> links;
    int imageShares = 0;
    void shareStrImage(const std::string& m, std::shared_ptr<rt::BitmapData> p, const std::string& l) override
    {
        texts.push_back(m);
        pictures.push_back(std::move(p));
        links.push_back(l);
    }
    void shareInstagram(std::shared_ptr<rt::BitmapData> p) override
    {
        ++imageShares;
        pictures.push_back(std::move(p));
    }
};

// A scene of its own for popups under test: the fixture's `registerPopups` fills its manager,
// and its frame handler steps the manager once a frame, as the main game's loop does.
class PopTestScene final : public rt::Sprite, public IFScene {
public:
    static inline std::function<void(PopTestScene&)> registerPopups;
    static inline int built = 0;
    static const SceneClass& cls()
    {
        static const SceneClass c{"PopTestScene", [] { return std::make_unique<PopTestScene>(); }};
        return c;
    }

    PopTestScene() : popupManager(std::make_unique<PopUpManager>(Main::getInstance(), this))
    {
        ++built;
        if (registerPopups)
            registerPopups(*this);
    }
    void _start() override
    {
        popupManager->_init();
        subscribe();
        started = true;
    }
    void play_loop() override
    {
        if (beforePopups)
            beforePopups();
        popupManager->play_loop();
    }
    void _remove() override { unsubscribe(); }
    void _delete() override {}
    void _taiki() override { unsubscribe(); }
    void _fukki() override { subscribe(); }
    void _chudan() override { unsubscribe(); }
    void _active() override { subscribe(); }

    std::unique_ptr<PopUpManager> popupManager;
    std::function<void()> beforePopups;
    bool started = false;

private:
    void subscribe()
    {
        if (!handler_ && stage())
            handler_ = stage()->addFrameHandler([this] { play_loop(); }, *this);
    }
    void unsubscribe()
    {
        if (handler_ && stage())
            stage()->removeFrameHandler(handler_);
        handler_ = 0;
    }
    rt::ListenerId handler_ = 0;
};

// Sound calls as the popups make them, in order.
struct SoundLog {
    std::vector<std::pair<int32_t, double>> se, bgm;
    std::vector<std::string>* trail = nullptr;
    SoundLog()
    {
        SoundMaster_capsule::setListener([this](SoundMaster_capsule::Kind k, int32_t id, double ms) {
            bool effect = k == SoundMaster_capsule::Kind::SE;
            (effect ? se : bgm).emplace_back(id, ms);
            if (trail)
                trail->push_back((effect ? "se:" : "bgm:") + std::to_string(id));
        });
    }
    ~SoundLog() { SoundMaster_capsule::setListener({}); }
    int count(int32_t id) const
    {
        int n = 0;
        for (auto& [i, ms] : se)
            n += i == id ? 1 : 0;
        return n;
    }
};

// A real game state in a temporary save, the application object on a virtual-clock stage with
// pointer input and buttons, and the popups under test in a scene entered through the scene
// controller. Frames run as the game's: input, the deferred pointer calls, timelines, the
// button dispatch, then the scene's frame (the popup manager), then tweens.
class PopupFixture : public statetest::GameStateFixture {
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        start();
        st().tutoCount(127);
        rt::SymbolLibrary::instance().loadAssets();
        PieceArt::registerAll(rt::SymbolLibrary::instance(), *pro);
        ScenePieces::get();
        bitmaps = std::make_unique<BitmapDataMaster>(*pro);
        factory = std::make_unique<MCFactory>(pro.get(), bitmaps.get());
        main = &stage_->addChild(std::make_unique<Main>());
        main->myClickManager = std::make_unique<MyClickManager>(0);
        main->buttonManager = std::make_unique<ButtonManager>(main->myClickManager.get());
        main->buttonManager->_init(stage_.get());
        sceneController = std::make_unique<SceneController>(*main, nullptr, nullptr);
        main->sceneController = sceneController.get();
        sceneController->registScence(PopTestScene::cls());
        // The first scene change is the application's start (tables and state, loaded above
        // already); the services come in after it.
        enter(nullptr);
        main->stm = manager.get();
        main->pro = pro.get();
        main->bitmapDataMaster = bitmaps.get();
        main->mcFactory = factory.get();
        main->so = &MySqlLite::getLocal(savetest::PREFIX);
        main->share = &share;
        capsule = std::make_unique<SoundMaster_capsule>(nullptr);
        main->soundMaster_capsule = capsule.get();
        PopupAds::use(&ads);
        ads.trail = &trail;
        sounds.trail = &trail;
        PopTestScene::built = 0;
    }

    void TearDown() override
    {
        sceneController.reset();
        if (main) {
            main->removeChildren();
            stage_->removeChild(*main);
        }
        DataIkouPop::reset();
        PopupAds::use(nullptr);
        RewardedVideo::clearFailNotice();
        PopTestScene::registerPopups = nullptr;
        capsule.reset();
        factory.reset();
        bitmaps.reset();
        rt::Scheduler::instance().clearAll();
        GameStateFixture::TearDown();
    }

    // Builds the scene with `registerPopups` and runs frames until it has started.
    PopTestScene& enter(std::function<void(PopTestScene&)> registerPopups)
    {
        PopTestScene::registerPopups = std::move(registerPopups);
        sceneController->onetime_set_fps_ok_per(60);
        sceneController->onetime_set_fps_ok_sec(0.1);
        sceneController->toScene(PopTestScene::cls());
        for (int i = 0; i < 60 && !(scene() && scene()->started); ++i)
            frame();
        if (!(scene() && scene()->started))
            nltest::endTest("the scene did not start in 60 frames");
        return *scene();
    }
    PopTestScene* scene() const { return dynamic_cast<PopTestScene*>(sceneController->currentSceneObject()); }
    PopUpManager& popups() { return *scene()->popupManager; }

    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / 24);
            stage_->runFrame();
        }
    }
    // A finger tap on the object's centre: pressed and released within one frame. The button
    // manager runs its handler on the next frame, before the scene's step.
    void tap(const rt::DisplayObject& o)
    {
        rt::Rectangle r = o.getBounds(stage_.get());
        double x = r.x + r.width / 2, y = r.y + r.height / 2;
        stage_->queuePointer(rt::Stage::PointerAction::Down, x, y);
        stage_->queuePointer(rt::Stage::PointerAction::Up, x, y);
    }
    // Taps and runs the two frames until the popup has acted on the press.
    void tapAndStep(const rt::DisplayObject& o)
    {
        tap(o);
        frame(2);
    }

    Main* main = nullptr;
    std::unique_ptr<BitmapDataMaster> bitmaps;
    std::unique_ptr<MCFactory> factory;
    std::unique_ptr<SoundMaster_capsule> capsule;
    std::unique_ptr<SceneController> sceneController;
    ScriptedAds ads;
    RecordingShare share;
    SoundLog sounds;
    // Advert calls, sounds and whatever a test adds (hooks, events), in the order they came.
    std::vector<std::string> trail;
    // Records the closing hook of a popup class in the trail.
    template <class T>
    void traceClosing(const std::string& tag)
    {
        popups().registPopUpEvent<T>(PopUpEvent::CLOSING, [this, tag] { trail.push_back(tag); });
    }
};

} // namespace poptest
