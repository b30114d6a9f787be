// Every scene change a player meets, drawn as the window draws it at its default size (414 x 921
// on a 1024-high desktop), at 1280 x 1024 and at the stage's own size: the title built at launch,
// the main game, the final mode, and the title again after a real clear and its end roll. Each
// frame of a change must stay inside the 41.7 ms a frame has at 24 fps; the busy main game of
// the same run is reported beside them. Times are the frame thread's processor time, the
// window's present left out.
#include "game/FinalClear.h"
#include "game/WindowedGame.h"

#include <benchmark/benchmark.h>

namespace {

using bench::FrameTimes;
using bench::WindowedGame;

constexpr double FRAME_BUDGET_MS = 1000.0 / 24;

void report(benchmark::State& state, const std::string& name, const FrameTimes& t)
{
    t.report(state, name, true);
    int over = 0;
    for (double ms : t.ms)
        over += ms > FRAME_BUDGET_MS;
    state.counters[name + "_over_budget"] = over;
}

void BM_SceneChangesWindow(benchmark::State& state)
{
    int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state) {
        WindowedGame g(w, h);
        AppStartup::start(*g.main);
        FrameTimes launch = g.timeUntil([&] { return g.settled(); }, 600, "launch_title");
        bench::agreeToConsent(*g.stage, *g.main, [&](auto done) { g.runUntil(done); });

        bench::BusyNormal::prepare(g.states(), *g.main);
        g.main->stm->save();
        FrameTimes toGame = g.switchTo(*g.main->scenes.game, "to_game");
        FrameTimes busy = bench::BusyNormal::time(g, *g.scene<GameScene>(), 120);

        bench::FinalClear::prepare(g.states());
        g.main->stm->save();
        FrameTimes toFinal = g.switchTo(*g.main->scenes.kiwami, "to_final");
        KiwamiScene& k = *g.scene<KiwamiScene>();
        bench::FinalClear::clear(g, k);
        bench::FinalClear::startRoll(g, k);
        g.runUntil([&] { return k.endRoll->stat == EndRoll::STAT_COMPLETE; }, 4000);
        // The closing sushi's tap leads to the title.
        FrameTimes toTitle = g.switchTo(*g.main->scenes.title, "end_to_title");

        double worst = std::max({launch.max(), toGame.max(), toFinal.max(), toTitle.max()});
        state.SetIterationTime(worst / 1000);
        report(state, "launch_title", launch);
        report(state, "to_game", toGame);
        report(state, "to_final", toFinal);
        report(state, "end_to_title", toTitle);
        busy.report(state, "busy_normal");
        state.counters["worst_change_ms"] = worst;
    }
}
BENCHMARK(BM_SceneChangesWindow)
    ->ArgNames({"w", "h"})
    ->Args({414, 921})
    ->Args({1280, 1024})
    ->Args({640, 1120})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
