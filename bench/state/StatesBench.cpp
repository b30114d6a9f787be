/*
 * Measures the work the game state does on the frame thread: checking achievements, saving with
 * and without a change, and flushing the store. Every benchmark first builds a Game, which sets up
 * folders, a master database, a virtual clock and a started StatesManager, and removes them at the
 * end. The loops then drive the manager or its store directly. BM_SaveFrameCost also keeps each
 * save's wall and processor time, because a mean would hide the rare slow save.
 */
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A started game over a real game store in a temporary save folder.
struct Game {
    Game()
    {
        std::random_device rd;
        // The random number keeps runs from finding each other's saves.
        root = fs::temp_directory_path() / ("nl_state_bench_" + std::to_string(rd()));
        fs::create_directories(root / "storage");
        fs::create_directories(root / "install");
        rt::Paths::setAppStorageDir((root / "storage").string());
        rt::Paths::setInstallDir((root / "install").string());
        // Answers with 2^40 bytes, 1 TiB, so the room reported does not depend on the machine's
        // disk.
        SaveConfig::instance().freeBytes = [](const std::string&) { return uint64_t(1) << 40; };
        sqlite3* db = nullptr;
        // Makes a master database that holds just what the create statement sets up. It has to be
        // in the install folder before the first getLocal() below.
        sqlite3_open((root / "install" / "nabeluneDB_Master.db").string().c_str(), &db);
        sqlite3_exec(db, MySqlLite::createStatement("nabelune").c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        rt::setClock(&clock);
        clock.advance(1000);
        pro = std::make_unique<Pro>();
        pro->_start();
        MySqlLite::getLocal("nabelune");
        manager = std::make_unique<StatesManager>(*pro, MySqlLite::getLocal(StatesManager::STORE_NAME));
        manager->_init();
    }
    ~Game()
    {
        // The manager goes before the stores are shut, because it works on one of them, and the
        // folder is removed only after that. The clock is a member, so it is uninstalled before it
        // dies.
        manager.reset();
        MySqlLite::shutdown();
        rt::setClock(nullptr);
        // With an error code a failed removal is ignored; a throw from a destructor would end the
        // program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    rt::VirtualClock clock;
    // Declared before the manager, which holds a reference to it, so it is destroyed after it.
    std::unique_ptr<Pro> pro;
    std::unique_ptr<StatesManager> manager;
};

// The dearest frames: a full lane that meets no lane condition is scanned by every lane check,
// and the board is full.
void BM_CheckAchievement(benchmark::State& state)
{
    Game game;
    States& s = game.manager->states();
    // Gives 3, 10, 3, 10 and so on; the last place, which would be 10, is set to 1 below.
    for (size_t i = 0; i < 18; ++i) {
        (*s.sushisAtLane)[i] = i % 2 ? 10 : 3;
        (*s.platesAtLane)[i] = 0;
    }
    (*s.sushisAtLane)[17] = 1;
    for (auto& v : *s.sushisAtBase)
        v = 0;
    (*s.achievementReleaseFlgs)[26] = 1;
    (*s.achievementReleaseFlgs)[9] = 1;
    for (auto _ : state)
        game.manager->checkAchievement();
}
BENCHMARK(BM_CheckAchievement);

void BM_SaveUnchanged(benchmark::State& state)
{
    Game game;
    // Writes whatever starting the game left to save, so the saves in the loop find nothing new.
    game.manager->save();
    for (auto _ : state)
        game.manager->save();
}
BENCHMARK(BM_SaveUnchanged);

void BM_SaveOneChange(benchmark::State& state)
{
    Game game;
    double money = 0;
    for (auto _ : state) {
        // Adding 10 each time makes the record differ from the one saved before; the setter is
        // timed along with the save.
        game.manager->states().money(money += 10);
        game.manager->save();
    }
}
BENCHMARK(BM_SaveOneChange);

// Counts only the time this thread was running, so waiting for the disk and work on other threads
// stay out.
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Sorts its own copy, so the caller's samples keep their order. Of 2000 values, 0.5 picks entry
// 1000; 1.0 would give 2000 and is held to 1999, the largest. No samples give 0.
double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}

// What one change of the record costs the frame thread, as a cash-in's save does: wall time (the
// waits for the disk included) and this thread's processor time, each as the median and the 95th
// percentile of every save timed.
void BM_SaveFrameCost(benchmark::State& state)
{
    Game game;
    std::vector<double> wall, cpu;
    // Reserved up front, so the lists do not grow and move between saves.
    wall.reserve(size_t(state.max_iterations));
    cpu.reserve(size_t(state.max_iterations));
    double money = 0;
    for (auto _ : state) {
        // The change is made before either clock is read, so the samples hold the save alone.
        game.manager->states().money(money += 10);
        double c0 = threadCpuSeconds();
        auto t0 = std::chrono::steady_clock::now();
        game.manager->save();
        auto t1 = std::chrono::steady_clock::now();
        // The processor time is read outside the wall pair, so reading it does not lengthen the
        // wall time.
        cpu.push_back(threadCpuSeconds() - c0);
        wall.push_back(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["wall_median_us"] = quantile(wall, 0.5) * 1e6;
    state.counters["wall_p95_us"] = quantile(wall, 0.95) * 1e6;
    state.counters["cpu_median_us"] = quantile(cpu, 0.5) * 1e6;
    state.counters["cpu_p95_us"] = quantile(cpu, 0.95) * 1e6;
    state.counters["wall_max_us"] = quantile(wall, 1.0) * 1e6;
    // With 2000 saves this is entry 1998, the second slowest, so it rests on very few samples.
    state.counters["wall_p999_us"] = quantile(wall, 0.999) * 1e6;
}
BENCHMARK(BM_SaveFrameCost)->Iterations(2000);
} // namespace

namespace {
void BM_FlushUnchanged(benchmark::State& state)
{
    Game game;
    // Asks for the store by the name the manager's store was opened with and calls flush() on it
    // directly, bypassing the manager's save(). The loop changes nothing in the record.
    auto& store = MySqlLite::getLocal(StatesManager::STORE_NAME);
    for (auto _ : state)
        store.flush();
}
BENCHMARK(BM_FlushUnchanged);
} // namespace
