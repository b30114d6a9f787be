#include "BenchSaveFolder.h"
#include "game/WindowedGame.h"
#include "game/BenchConsent.h"
#include "app/AppStartup.h"
#include "game/GameScene.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/NetaEffLayer.h"
#include "lane/Base.h"
#include "lane/Lane.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/MergeMC.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/Graveyard.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "shell/BaseLoading.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/StatesManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// The whole application in a temporary data folder on a virtual clock, in the main game at its
// busiest normal state: a full lane turning at its own speed, a full board of 18 cells with five
// merges and a merge preview under a held sushi, and the money and topping pop-ups all in
// flight. With `boost` the lane runs a wasabi boost without end, its fastest outside fever: then
// a plate cashes in, and the game saves, nearly every frame.
class BusyGame {
public:
    explicit BusyGame(bool boost = false) : boost_(boost)
    {
        rt::setClock(&clock_);
        rt::setRandom(&random_);

        stage = std::make_unique<rt::Stage>();
        main_ = &stage->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main_);
        AppStartup::start(*main_);
        runUntil([this] { return main_->sceneController->isStarted(); });
        bench::agreeToConsent(*stage, *main_, [this](auto done) { runUntil(done); });

        States& st = main_->stm->states();
        st.tutoCount(GameScene::TUTO_COMPLETE);
        st.rank(60);
        st.newestSushiNo(60);
        st.newestNetaNo(20);
        st.gachaInitPopDispFlg(1);
        st.feverInitPopDispFlg(1);
        st.reviewedFlg(1);
        st.money(1e9);
        st.lastLoginSortTime(main_->getGameTime());
        // NOTE: a drag longer than any before saves on each of its frames; the held sushi
        // here is an ordinary drag.
        st.log_dragFramesMax(100000000);
        for (auto& f : *st.tanniDispFlgs)
            f = 1;
        for (size_t i = 0; i < 18; ++i) {
            (*st.sushisAtLane)[i] = 20 + static_cast<int32_t>(i % 2);
            (*st.platesAtLane)[i] = 0;
            (*st.sushisAtBase)[i] = 10 + static_cast<int32_t>(i % 9);
        }
        main_->stm->save();
        main_->sceneController->toScene(GameScene::sceneClass());
        runUntil([this] {
            return main_->sceneController->isStarted() && main_->sceneController->currentClass() == &GameScene::sceneClass() &&
                   !main_->sceneController->loading().isShown();
        });
        scene = dynamic_cast<GameScene*>(main_->sceneController->currentSceneObject());

        // A sushi held over its twin on the board keeps the merge preview up.
        Base& base = *scene->base;
        rt::Point over = base.getSushi(9)->localToGlobal({0, 0});
        stage->queuePointer(rt::Stage::PointerAction::Down, over.x, over.y + 35);
        scene->dragBase_start(base.gridSushiNo(0), 0);
        for (int i = 0; i < 48; ++i)
            frame();
    }
    ~BusyGame()
    {
        stage.reset();
        rt::Graveyard::instance().flush();
        rt::Application::instance().resetState();
        rt::Scheduler::instance().clearAll();
        rt::setClock(nullptr);
        rt::setRandom(nullptr);
    }

    // Keeps everything busy, outside the measured frame.
    void keepBusy()
    {
        Lane& lane = *scene->lane;
        if (boost_ && lane.mode != Lane::MODE_BOOST)
            lane.startBoost();
        Base& base = *scene->base;
        int running = 0;
        for (MergeMC* c : base.mergeMCs())
            running += c->isActive() ? 1 : 0;
        for (int32_t cell = 1; running < Base::MERGE_MC_NUM && cell < 18; ++cell) {
            if (cell == 9 || base.gridStats()[static_cast<size_t>(cell)] != Base::GRID_STAT_SUSHI)
                continue;
            if (base.gridSushiNo(cell) > 80)
                base.setGridSushiNo(cell, 10);
            base.lvupSushi(cell);
            base.selectMerge(cell);
            ++running;
        }
        scene->moneyEffLayer->displayIncome(123456789);
        scene->moneyEffLayer->displayBairitsu(2);
        scene->netaEffLayer->displayNeta(*base.getSushi(17), 12);
    }
    void frame()
    {
        keepBusy();
        clock_.advance(1000.0 / 24);
        stage->runFrame();
    }
    template <class F>
    void runUntil(F done)
    {
        for (int i = 0; i < 600 && !done(); ++i) {
            clock_.advance(1000.0 / 24);
            stage->runFrame();
        }
    }

    std::unique_ptr<rt::Stage> stage;
    GameScene* scene = nullptr;
    rt::VirtualClock clock_;

private:
    bench::BenchSaveFolder folder_{"nl_game_bench"};
    bool boost_;
    rt::SeededRandom random_{7};
    Main* main_ = nullptr;
};

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Times `step` once a frame (the game kept busy between frames), `batch` frames to an iteration,
// and reports the median and the 95th percentile frame and their mean: a merge's or a cash-in's
// save lands in a frame now and then and waits for the disk. An iteration of one frame takes
// that frame's time; one of several takes their median, for a figure set on the median frame.
template <class Step>
void timeFrames(benchmark::State& state, BusyGame& game, Step step, int batch = 1)
{
    std::vector<double> times, cpuTimes, batchTimes;
    times.reserve(static_cast<size_t>(state.max_iterations) * size_t(batch));
    cpuTimes.reserve(times.capacity());
    for (auto _ : state) {
        batchTimes.clear();
        for (int i = 0; i < batch; ++i) {
            game.keepBusy();
            game.clock_.advance(1000.0 / 24);
            double c0 = threadCpuSeconds();
            auto t0 = std::chrono::steady_clock::now();
            step();
            auto t1 = std::chrono::steady_clock::now();
            double dt = std::chrono::duration<double>(t1 - t0).count();
            times.push_back(dt);
            cpuTimes.push_back(threadCpuSeconds() - c0);
            batchTimes.push_back(dt);
        }
        std::nth_element(batchTimes.begin(), batchTimes.begin() + batch / 2, batchTimes.end());
        state.SetIterationTime(batchTimes[size_t(batch / 2)]);
    }
    double total = 0;
    for (double t : times)
        total += t;
    state.counters["frame_mean_us"] = times.empty() ? 0 : total / double(times.size()) * 1e6;
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2] * 1e6;
    };
    state.counters["frame_median_us"] = median(times);
    state.counters["frame_p95_us"] = times.empty() ? 0 : times[times.size() * 95 / 100] * 1e6;
    // The same frame in this thread's processor time, which leaves out the time spent waiting for
    // a core on a shared machine or for the disk.
    state.counters["frame_cpu_median_us"] = median(cpuTimes);
}

// The scene's frame loop alone, as the stage runs it once a frame. Its target is set on the
// median frame, so each iteration reports the median of 100 frames; `frame_mean_us` is the mean,
// with the saves' waits for the disk.
void BM_GameScenePlayLoop_Busy(benchmark::State& state)
{
    BusyGame game(state.range(0) != 0);
    timeFrames(state, game, [&] { game.scene->play_loop(); }, 100);
    state.counters["dragging"] = game.scene->dragMode() == GameScene::DRAG_MODE_BASE ? 1 : 0;
}
BENCHMARK(BM_GameScenePlayLoop_Busy)
    ->ArgName("boost")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A whole frame of the main game (input, timers, timelines, the frame loop, tweens), without
// drawing.
void BM_GameSceneFrame_Busy(benchmark::State& state)
{
    BusyGame game;
    timeFrames(state, game, [&] { game.stage->runFrame(); });
}
BENCHMARK(BM_GameSceneFrame_Busy)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The drawn frames below are timed after the renderer has drawn WARM_FRAMES frames of the busy
// game (five seconds of play), as BM_BusyStageFrame is timed after it has drawn its stage: a
// renderer that has drawn nothing yet spends its first hundred frames or so making the copies
// and pictures it then keeps (a plate in each place of the turning lane, each text). That start
// is timed on its own, in BM_GameSceneFrameDrawnCold_Busy.
constexpr int WARM_FRAMES = 120;

// The drawing of the frames as the window draws them, into a 640 x 1120 picture, painting again
// only what changed since the frame before. `painted_share` is the part of the picture painted
// again.
class DrawnGame {
public:
    DrawnGame(BusyGame& game, int warmFrames) : game_(game)
    {
        game.stage->presenter = [this](rt::Stage& s) {
            renderer_.renderFrame({{&s, {}}}, screen, 0xFF000000);
            for (const rt::Rectangle& r : renderer_.frameDamage())
                painted_ += r.width * r.height;
        };
        for (int i = 0; i < warmFrames; ++i)
            game.frame();
        painted_ = 0;
    }
    ~DrawnGame() { game_.stage->presenter = nullptr; }
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;

    void report(benchmark::State& state) const
    {
        state.counters["painted_share"] = painted_ / double(std::max<int64_t>(1, state.iterations())) / (640.0 * 1120.0);
    }

    rt::BitmapData screen{640, 1120, false, 0xFF000000};

private:
    BusyGame& game_;
    rt::Renderer renderer_;
    double painted_ = 0;
};

// Times the busy game's frames drawn after `warmFrames` drawn frames.
void timeDrawnFrames(benchmark::State& state, int warmFrames)
{
    BusyGame game;
    DrawnGame drawn(game, warmFrames);
    timeFrames(state, game, [&] {
        game.stage->runFrame();
        benchmark::DoNotOptimize(drawn.screen.pixels()[0]);
    });
    drawn.report(state);
}

// The same frame drawn, to set beside BM_BusyStageFrame (which draws its whole screen every
// frame).
void BM_GameSceneFrameDrawn_Busy(benchmark::State& state) { timeDrawnFrames(state, WARM_FRAMES); }
BENCHMARK(BM_GameSceneFrameDrawn_Busy)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same, from a renderer that has drawn nothing before: the first 300 frames of the busy game
// in a new window.
void BM_GameSceneFrameDrawnCold_Busy(benchmark::State& state) { timeDrawnFrames(state, 0); }
BENCHMARK(BM_GameSceneFrameDrawnCold_Busy)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same frame with its whole picture painted again, for comparison.
void BM_GameSceneFrameDrawnWhole_Busy(benchmark::State& state)
{
    BusyGame game;
    rt::BitmapData screen(640, 1120, false, 0xFF000000);
    rt::Renderer renderer;
    game.stage->presenter = [&](rt::Stage& s) { renderer.render(s, screen); };
    for (int i = 0; i < WARM_FRAMES; ++i)
        game.frame();
    timeFrames(state, game, [&] {
        game.stage->runFrame();
        benchmark::DoNotOptimize(screen.pixels()[0]);
    });
}
BENCHMARK(BM_GameSceneFrameDrawnWhole_Busy)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

namespace {

// The busy game as the window draws it, through its fit into a window of w x h: pieces that
// move, turn and grow (merge clips, flights) are drawn at the window's scale every frame. The
// stage's own size is one of the sizes, for the others to be set beside. Its timed frames run in
// bench::WindowedGame::timedFrame, for counting their instructions with callgrind
// (--toggle-collect).
void BM_GameSceneFrameDrawnWindow(benchmark::State& state)
{
    int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        bench::WindowedGame g(w, h);
        GameScene& s = bench::BusyNormal::enter(g);
        bench::FrameTimes time = bench::BusyNormal::time(g, s, 300, WARM_FRAMES);
        state.SetIterationTime(time.median() / 1000);
        time.report(state, "frame");
    }
}
BENCHMARK(BM_GameSceneFrameDrawnWindow)
    ->ArgNames({"w", "h"})
    ->Args({640, 1120})
    ->Args({414, 921})
    ->Args({1280, 1024})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
