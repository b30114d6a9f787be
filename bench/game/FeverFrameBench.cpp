// A whole frame of the main game, drawn: the busiest normal frame (a full lane cashing in while
// five board merges run and their grain swarms fly) against a fever frame at over-rev with a
// capture of the screen due. The fever frame may cost at most 1.5 ms more.
#include "app/AppStartup.h"
#include "game/BenchConsent.h"
#include "game/GameScene.h"
#include "lane/Base.h"
#include "lane/Lane.h"
#include "lane/RotateManager.h"
#include "lane/pieces/MergeMC.h"
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/Graveyard.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scheduler.h"
#include "platform/ScreenCapture.h"
#include "platform/Stage.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/StatesManager.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The application in a temporary data folder on a virtual clock, brought to the main game at
// rank 60 with a full lane and a full board; every frame is drawn as the window draws it.
struct App {
    fs::path root;
    rt::VirtualClock clock;
    rt::SeededRandom random{77};
    std::unique_ptr<rt::Stage> stage;
    Main* main = nullptr;
    rt::Renderer renderer;
    rt::BitmapData screen{640, 1120, false, 0xFF000000};
    double angle = 0;

    App()
    {
        root = fs::temp_directory_path() / ("nl_game_bench_" + std::to_string(::getpid()));
        fs::create_directories(root / "storage");
        fs::create_directories(root / "install");
        rt::Paths::setAppStorageDir((root / "storage").string());
        rt::Paths::setInstallDir((root / "install").string());
        SaveConfig::instance().freeBytes = [](const std::string&) { return uint64_t(1) << 40; };
        sqlite3* db = nullptr;
        sqlite3_open((root / "install" / "nabeluneDB_Master.db").c_str(), &db);
        sqlite3_exec(db, MySqlLite::createStatement("nabelune").c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        rt::setClock(&clock);
        rt::setRandom(&random);
        stage = std::make_unique<rt::Stage>();
        // Drawn as the window draws, at the stage's own size.
        stage->presenter = [this](rt::Stage& s) {
            rt::Renderer::clear(screen, 0xFF000000);
            renderer.render(s, screen);
            rt::ScreenCapture::instance().drawn(screen, {});
        };
        main = &stage->addChild(std::make_unique<Main>());
        AppStartup::registerAll(*main);
        AppStartup::start(*main);
        run(60);
        bench::agreeToConsent(*stage, *main, [this](auto done) {
            for (int i = 0; i < 600 && !done(); ++i)
                frame();
        });
        States& st = main->stm->states();
        st.tutoCount(GameScene::TUTO_COMPLETE);
        st.rank(60);
        st.newestSushiNo(60);
        st.newestNetaNo(60);
        st.gachaInitPopDispFlg(1);
        st.feverInitPopDispFlg(1);
        st.tanniInitPopDispFlg(1);
        st.lastFeverTime(0);
        st.lastLoginSortTime(main->getGameTime());
        st.reviewYudoCnt(3);
        st.reviewedFlg(1);
        st.lastLaneDeactiveTime(main->getGameTime());
        for (size_t i = 0; i < 18; ++i) {
            (*st.sushisAtLane)[i] = 1 + static_cast<int32_t>(i % 2);
            (*st.platesAtLane)[i] = 0;
            (*st.sushisAtBase)[i] = 10 + static_cast<int32_t>(i);
        }
        main->stm->save();
        main->sceneController->toScene(GameScene::sceneClass());
        run(120);
    }
    ~App()
    {
        stage.reset();
        rt::Graveyard::instance().flush();
        rt::Application::instance().resetState();
        rt::Scheduler::instance().clearAll();
        MySqlLite::shutdown();
        rt::setRandom(nullptr);
        rt::setClock(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    GameScene& scene() { return *dynamic_cast<GameScene*>(main->sceneController->currentSceneObject()); }

    // One frame of the loop and its drawing.
    void frame()
    {
        clock.advance(1000.0 / 24);
        stage->runFrame();
    }
    void run(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The finger circles the lane, 40 degrees a frame.
    void swipe()
    {
        angle = std::fmod(angle + 40, 360.0);
        double r = angle * std::numbers::pi / 180;
        stage->queuePointer(rt::Stage::PointerAction::Move, 320 + 250 * std::cos(r), 410 + 250 * std::sin(r));
    }
    // Five merges on the board, each launching its grains to the rank board.
    void keepMerges()
    {
        Base& base = *scene().base;
        int running = 0;
        for (MergeMC* c : base.mergeMCs())
            running += c->isActive() ? 1 : 0;
        for (int32_t cell = 0; running < 5 && cell < 18; ++cell) {
            if (base.gridStats()[static_cast<size_t>(cell)] != Base::GRID_STAT_SUSHI)
                continue;
            if (base.gridSushiNo(cell) > 80)
                base.setGridSushiNo(cell, 10);
            base.lvupSushi(cell);
            base.selectMerge(cell);
            ++running;
        }
    }
};

// The thread's own processor time: the figure stays put while other work shares the machine.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The q-th quantile (0 .. 1) of the frame times.
double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}
double median(const std::vector<double>& v) { return quantile(v, 0.5); }

void BM_FeverFrameAgainstBusiestNormalFrame(benchmark::State& state)
{
    App app;
    GameScene& s = app.scene();
    std::vector<double> normal, fever;
    for (auto _ : state) {
        normal.clear();
        fever.clear();
        // The busiest normal screen.
        for (int i = 0; i < 120; ++i) {
            app.keepMerges();
            double t0 = cpuMs();
            app.frame();
            normal.push_back(cpuMs() - t0);
        }
        // A fever swiped up to over-rev, then frames that each capture the screen.
        s.startFever();
        app.stage->queuePointer(rt::Stage::PointerAction::Down, 570, 410);
        for (int i = 0; i < 150 && !(s.feverStat() == GameScene::FEVER_STAT_MAIN &&
                                     s.lane->rotateManager->stat_topSpeedOver());
             ++i) {
            app.swipe();
            app.frame();
        }
        for (int i = 0; i < 150 && s.feverStat() == GameScene::FEVER_STAT_MAIN; ++i) {
            app.swipe();
            s.startFeverCapture();
            double t0 = cpuMs();
            app.frame();
            fever.push_back(cpuMs() - t0);
        }
        state.SetIterationTime((median(fever) + median(normal)) / 1000);
    }
    // Other work on the machine only ever adds time: the lower quartiles are the steadier figures.
    double n = quantile(normal, 0.25);
    double f = quantile(fever, 0.25);
    state.counters["normal_p25_ms"] = n;
    state.counters["normal_ms"] = median(normal);
    state.counters["fever_capture_p25_ms"] = f;
    state.counters["fever_capture_ms"] = median(fever);
    state.counters["fever_over_normal_ms"] = f - n;
    state.counters["normal_p95_ms"] = quantile(normal, 0.95);
    state.counters["normal_max_ms"] = quantile(normal, 1);
    state.counters["fever_p95_ms"] = quantile(fever, 0.95);
    state.counters["over_rev"] = s.lane->rotateManager->stat_topSpeedOver() ? 1 : 0;
    state.counters["fever_frames"] = static_cast<double>(fever.size());
}
BENCHMARK(BM_FeverFrameAgainstBusiestNormalFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
