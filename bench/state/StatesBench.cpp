#include "platform/Clock.h"
#include "platform/Paths.h"
#include "save/MySqlLite.h"
#include "save/SaveConfig.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <random>

namespace {
namespace fs = std::filesystem;

// A started game over a real game store in a temporary save folder.
struct Game {
    Game()
    {
        std::random_device rd;
        root = fs::temp_directory_path() / ("nl_state_bench_" + std::to_string(rd()));
        fs::create_directories(root / "storage");
        fs::create_directories(root / "install");
        rt::Paths::setAppStorageDir((root / "storage").string());
        rt::Paths::setInstallDir((root / "install").string());
        SaveConfig::instance().freeBytes = [](const std::string&) { return uint64_t(1) << 40; };
        sqlite3* db = nullptr;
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
        manager.reset();
        MySqlLite::shutdown();
        rt::setClock(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    rt::VirtualClock clock;
    std::unique_ptr<Pro> pro;
    std::unique_ptr<StatesManager> manager;
};

// The dearest frames: a full lane that meets no lane condition is scanned by every lane check,
// and the board is full.
void BM_CheckAchievement(benchmark::State& state)
{
    Game game;
    States& s = game.manager->states();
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
        game.manager->states().money(money += 10);
        game.manager->save();
    }
}
BENCHMARK(BM_SaveOneChange);
} // namespace

namespace {
void BM_FlushUnchanged(benchmark::State& state)
{
    Game game;
    auto& store = MySqlLite::getLocal(StatesManager::STORE_NAME);
    for (auto _ : state)
        store.flush();
}
BENCHMARK(BM_FlushUnchanged);
} // namespace
