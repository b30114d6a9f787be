#include "platform/BusyStage.h"
#include "platform/sdl/WindowFrame.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {
double peakRssMiB()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// One full frame of a busy stage: input, timers, handlers (ring turn, ten new money texts),
// thirty tween steps and the drawing of the whole 640 x 1120 screen.
void BM_BusyStageFrame(benchmark::State& state)
{
    bench::BusyStage busy;
    for (int i = 0; i < 48; ++i)
        busy.stage.runFrame();
    for (auto _ : state) {
        busy.stage.runFrame();
        benchmark::DoNotOptimize(busy.screen.pixels()[0]);
    }
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_BusyStageFrame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The drawing alone, with nothing changing between frames.
void BM_BusyStageDrawOnly(benchmark::State& state)
{
    bench::BusyStage busy;
    busy.stage.runFrame();
    for (auto _ : state) {
        busy.renderer.render(busy.stage, busy.screen);
        benchmark::DoNotOptimize(busy.screen.pixels()[0]);
    }
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_BusyStageDrawOnly)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The drawing alone as the window does it, into a window of the given size: the stage's own
// size, the default window on a 1024-high desktop, and twice the stage.
void BM_BusyStageDrawWindow(benchmark::State& state)
{
    bench::BusyStage busy;
    busy.stage.runFrame();
    rt::WindowFrame frame;
    int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.draw(busy.stage, w, h)->pixels()[0]);
}
BENCHMARK(BM_BusyStageDrawWindow)
    ->ArgNames({"w", "h"})
    ->Args({640, 1120})
    ->Args({414, 921})
    ->Args({1280, 2240})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
} // namespace
