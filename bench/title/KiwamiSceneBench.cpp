#include "app/AppStartup.h"
#include "game/effects/KiwamiSushiEffectLayer.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/Graveyard.h"
#include "platform/Paths.h"
#include "platform/Renderer.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/StatesManager.h"
#include "title/EndRoll.h"
#include "title/KiwamiScene.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

// The whole game on a virtual clock, in the final-merge scene after a clear: a full ring, ten
// past clears and the rice-grain swarms; every frame is drawn into a 640 x 1120 picture.
class FinalScene {
public:
    FinalScene()
    {
        rt::setClock(&clock_);
        dir_ = std::filesystem::temp_directory_path() / ("nl-bench-title-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        rt::Paths::setAppStorageDir(dir_.string());
        rt::Paths::setInstallDir(NL_BINARY_DIR);
        stage_ = std::make_unique<rt::Stage>();
        main_ = &stage_->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main_);
        AppStartup::start(*main_);
        runUntil([this] { return main_->sceneController->isStarted(); });
        States& s = main_->stm->states();
        s.newestSushiNo(252);
        s.gameMode(2);
        s.kiwamiClearCnt(10);
        for (size_t i = 0; i < 18; ++i) {
            (*s.sushisAtLane)[i] = 100 + static_cast<int32_t>(i) * 8;
            (*s.platesAtLane)[i] = 0;
        }
        for (size_t i = 0; i < 10; ++i)
            (*s.darkmatterSushiNo)[i] = 20 + static_cast<int32_t>(i) * 23;
        main_->stm->save();
        main_->sceneController->toScene(KiwamiScene::sceneClass());
        runUntil([this] {
            return main_->sceneController->currentClass() == &KiwamiScene::sceneClass() &&
                   main_->sceneController->isStarted() && !main_->sceneController->switching();
        });
        for (int i = 0; i < 48; ++i)
            frame();
        stage_->presenter = [this](rt::Stage& st) { renderer_.render(st, screen_); };
    }
    ~FinalScene()
    {
        stage_.reset();
        rt::Graveyard::instance().flush();
        rt::Application::instance().resetState();
        rt::Scheduler::instance().clearAll();
        rt::setClock(nullptr);
        std::filesystem::remove_all(dir_);
    }
    void frame()
    {
        clock_.advance(1000.0 / 24);
        stage_->runFrame();
    }
    KiwamiScene& scene() { return *dynamic_cast<KiwamiScene*>(main_->sceneController->currentSceneObject()); }
    const rt::BitmapData& screen() const { return screen_; }

private:
    void runUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 600 && !done(); ++i)
            frame();
    }
    rt::VirtualClock clock_;
    std::filesystem::path dir_;
    std::unique_ptr<rt::Stage> stage_;
    Main* main_ = nullptr;
    rt::Renderer renderer_;
    rt::BitmapData screen_{640, 1120, false, 0xFF000000};
};

// One frame of the final mode after a clear, drawn: the ring turns, swarms of grains fly.
void BM_FinalModeFrame(benchmark::State& state)
{
    FinalScene f;
    for (auto _ : state) {
        f.frame();
        benchmark::DoNotOptimize(f.screen().pixels()[0]);
    }
}
BENCHMARK(BM_FinalModeFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame of the end roll while its 252 counts scroll by, drawn.
void BM_EndRollRollingFrame(benchmark::State& state)
{
    FinalScene f;
    EndRoll& roll = *f.scene().endRoll;
    auto rolling = [&roll] {
        roll.start(true);
        roll.stat = EndRoll::STAT_ROLLING;
    };
    rolling();
    for (auto _ : state) {
        if (roll.stat != EndRoll::STAT_ROLLING)
            rolling();
        f.frame();
        benchmark::DoNotOptimize(f.screen().pixels()[0]);
    }
}
BENCHMARK(BM_EndRollRollingFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame of a refused drop's burst at its biggest: seven pictures of the sushi, growing and
// fading over the whole screen.
void BM_SushiBurstFrame(benchmark::State& state)
{
    FinalScene f;
    KiwamiSushiEffectLayer& burst = *f.scene().kiwamiSushiEffectLayer;
    int n = 0;
    for (auto _ : state) {
        // 128 has seven prime factors; one burst after the other, each for its 72 frames.
        if (n++ % 72 == 0)
            burst._start(f.scene().laneCenterPoint, 128);
        f.frame();
        benchmark::DoNotOptimize(f.screen().pixels()[0]);
    }
}
BENCHMARK(BM_SushiBurstFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
