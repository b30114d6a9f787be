#include "platform/BusyStage.h"
#include "platform/sdl/WindowFrame.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {
// The thread's own processor time in milliseconds.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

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

// Whole frames of the busy stage as the window draws them, through its fit into a window of the
// given size, every piece moving as it does from frame to frame: the stage's own size, the
// default window on a 1024-high desktop, 1280 x 1024 and twice the stage. Reports the median and
// the 95th percentile frame (the frame thread's processor time).
void BM_BusyStageDrawWindow(benchmark::State& state)
{
    bench::BusyStage busy;
    rt::WindowFrame frame;
    int w = int(state.range(0)), h = int(state.range(1));
    busy.stage.presenter = [&](rt::Stage& s) { frame.draw(s, w, h); };
    for (int i = 0; i < 48; ++i)
        busy.stage.runFrame();
    std::vector<double> times;
    for (auto _ : state) {
        double t0 = cpuMs();
        busy.stage.runFrame();
        times.push_back(cpuMs() - t0);
    }
    std::sort(times.begin(), times.end());
    state.counters["frame_median_ms"] = times[times.size() / 2];
    state.counters["frame_p95_ms"] = times[times.size() * 95 / 100];
}
BENCHMARK(BM_BusyStageDrawWindow)
    ->ArgNames({"w", "h"})
    ->Args({640, 1120})
    ->Args({414, 921})
    ->Args({1280, 1024})
    ->Args({1280, 2240})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The window's drawing of a frame in which nothing changed, the first after the busy stage
// stopped moving and the ones after it: only what changed is painted again, so each costs about
// the listing of what the frame would paint.
void BM_BusyStageRedrawUnchanged(benchmark::State& state)
{
    std::vector<double> first, later;
    for (auto _ : state) {
        bench::BusyStage busy;
        rt::WindowFrame frame;
        busy.stage.presenter = [&](rt::Stage& s) { frame.draw(s, 414, 921); };
        for (int i = 0; i < 48; ++i)
            busy.stage.runFrame();
        for (int i = 0; i < 6; ++i) {
            double t0 = cpuMs();
            benchmark::DoNotOptimize(frame.draw(busy.stage, 414, 921));
            (i == 0 ? first : later).push_back(cpuMs() - t0);
        }
    }
    std::sort(first.begin(), first.end());
    std::sort(later.begin(), later.end());
    state.counters["first_redraw_ms"] = first[first.size() / 2];
    state.counters["later_redraw_ms"] = later[later.size() / 2];
}
BENCHMARK(BM_BusyStageRedrawUnchanged)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);
} // namespace
