#include "app/AppStartup.h"
#include "game/FinalClear.h"
#include "game/WindowedGame.h"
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

// The end roll as a player meets it, drawn as the window draws it: after a real clear (the 252
// carried onto the silver rice, the white-out), its log page until its arrow is tapped, then
// the roll of the 252 counts; beside the busiest normal frame of the main game in the same run.
// Each may cost at most 1.5 ms more than it, at the median and at the 95th percentile.
void BM_EndRollAfterARealClear(benchmark::State& state)
{
    int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        bench::WindowedGame g(w, h);
        GameScene& game = bench::BusyNormal::enter(g);
        bench::FrameTimes normal = bench::BusyNormal::time(g, game, 120);
        bench::FinalClear::prepare(g.states());
        g.main->stm->save();
        g.switchTo(*g.main->scenes.kiwami);
        KiwamiScene& k = *g.scene<KiwamiScene>();
        rt::Point from = k.lane->rotations[3]->localToGlobal({0, 0});
        g.carry(from, k.ginshari->localToGlobal({0, 0}));
        g.runUntil([&] { return k.endRoll->stat == EndRoll::STAT_LOG; }, 400);
        bench::FrameTimes log = g.timeUntil([&] { return k.endRoll->stat != EndRoll::STAT_LOG; });
        g.shoot("endroll_log");
        bench::FinalClear::startRoll(g, k);
        bench::FrameTimes roll;
        for (int i = 0; i < 480 && bench::FinalClear::rolling(k); ++i) {
            roll.add(g.frame());
            if (i == 240)
                g.shoot("endroll_roll");
        }
        state.SetIterationTime(roll.median() / 1000);
        normal.report(state, "normal");
        log.reportOver(state, "log_page", normal);
        roll.reportOver(state, "roll", normal);
    }
}
BENCHMARK(BM_EndRollAfterARealClear)
    ->Apply(bench::atStageAndDefaultWindow);

// A refused drop's burst as a player makes it: a 128 (seven prime factors) carried onto the
// silver rice before the final clear, its seven pictures of the sushi growing and fading over the
// whole screen for 72 frames; beside the busiest normal frame of the main game in the same run.
void BM_SushiBurstOfARefusedDrop(benchmark::State& state)
{
    int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        bench::WindowedGame g(w, h);
        GameScene& game = bench::BusyNormal::enter(g);
        bench::FrameTimes normal = bench::BusyNormal::time(g, game, 120);
        bench::FinalClear::prepare(g.states());
        (*g.states().sushisAtLane)[4] = 128;
        g.main->stm->save();
        g.switchTo(*g.main->scenes.kiwami);
        KiwamiScene& k = *g.scene<KiwamiScene>();
        bench::FrameTimes burst;
        for (int round = 0; round < 2; ++round) {
            g.carry(k.lane->rotations[4]->localToGlobal({0, 0}), k.ginshari->localToGlobal({0, 0}));
            for (int i = 0; i < 72; ++i) {
                burst.add(g.frame());
                if (round == 0 && (i == 6 || i == 30))
                    g.shoot("sushi_burst_" + std::to_string(i));
            }
            g.runUntil([] { return false; }, 24);
        }
        state.SetIterationTime(burst.median() / 1000);
        normal.report(state, "normal");
        burst.reportOver(state, "burst", normal);
    }
}
BENCHMARK(BM_SushiBurstOfARefusedDrop)
    ->Apply(bench::atStageAndDefaultWindow);

} // namespace
