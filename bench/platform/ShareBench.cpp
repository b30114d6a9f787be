#include "platform/BitmapData.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/services/ShareService.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A picture like the new-sushi popup's capture (600 x 560): smooth shapes with the grain of a
// drawn scene, which a PNG encoder cannot squeeze as it would a flat fill.
std::shared_ptr<rt::BitmapData> sushiCapture()
{
    auto p = std::make_shared<rt::BitmapData>(600, 560, false, 0xFFFFFFFF);
    uint32_t seed = 12345;
    for (int y = 0; y < 560; ++y)
        for (int x = 0; x < 600; ++x) {
            seed = seed * 1664525u + 1013904223u;
            int grain = int(seed >> 28) - 8;
            auto channel = [&](double v) { return uint32_t(std::clamp(int(v) + grain, 0, 255)); };
            double r = 180 + 60 * std::sin(x * 0.031) * std::cos(y * 0.017);
            double g = 120 + 80 * std::sin((x + y) * 0.011);
            double b = 90 + 70 * std::cos(std::hypot(x - 300, y - 280) * 0.04);
            p->setPixel32(x, y, 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b));
        }
    return p;
}

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}

// What a share of a new sushi (its text, link and picture) costs the frame thread: the call
// itself, and the frame-thread work when its outcome comes back (the queue's drain that reports
// it). Between shares the files are left to be written, untimed. Reported as the median and the
// 95th percentile of each.
void BM_ShareNewSushiFrameThread(benchmark::State& state)
{
    auto root = std::filesystem::temp_directory_path() / ("nl_share_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    rt::Paths::setAppStorageDir(root.string());
    auto& sheet = rt::ShareService::instance();
    sheet.setBehaviour({});
    rt::LifeGuard life;
    bool closed = false;
    sheet.addEventListener(rt::ShareService::CLOSED, [&](rt::Event&) { closed = true; }, life);
    auto picture = sushiCapture();
    std::vector<double> calls, handbacks;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        closed = false;
        auto t0 = clock::now();
        sheet.shareStrImage("まぐろができた！\nNabelune", picture, "https://apps.nabelune.example/android");
        double call = std::chrono::duration<double>(clock::now() - t0).count();
        calls.push_back(call);
        state.SetIterationTime(call);
        // The frames that follow, until the outcome is in; only the drain that brings it counts.
        while (!closed) {
            auto d0 = clock::now();
            rt::MainThreadQueue::instance().drain();
            if (closed)
                handbacks.push_back(std::chrono::duration<double>(clock::now() - d0).count());
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        sheet.setBehaviour({});
    }
    state.counters["call_median_ms"] = quantile(calls, 0.5) * 1e3;
    state.counters["call_p95_ms"] = quantile(calls, 0.95) * 1e3;
    state.counters["handback_median_ms"] = quantile(handbacks, 0.5) * 1e3;
    state.counters["handback_p95_ms"] = quantile(handbacks, 0.95) * 1e3;
    sheet.removeAllEventListeners();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ShareNewSushiFrameThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

} // namespace
