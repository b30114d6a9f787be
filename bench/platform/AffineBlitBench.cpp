#include "platform/render/AffineBlit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A picture of the size given, opaque inside a one-pixel soft edge and a clear border, like a
// grain or a belt slat drawn for the painter.
std::vector<uint32_t> slatPicture(int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool clear = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            bool edge = x == 1 || y == 1 || x == w - 2 || y == h - 2;
            px[size_t(y) * size_t(w) + size_t(x)] = clear ? 0 : edge ? 0x80404040u : 0xFF8A6A4Au;
        }
    return px;
}

// One small picture turned and placed at a fraction of a pixel, as a moving piece is drawn:
// reports the cost per pixel of the picture.
void BM_BlitAffineTurned(benchmark::State& state)
{
    int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint32_t> src = slatPicture(w, h);
    std::vector<uint32_t> dst(256 * 256, 0xFF202020u);
    double angle = 0;
    for (auto _ : state) {
        angle += 0.173;
        double c = std::cos(angle), s = std::sin(angle);
        rt::Matrix m{c, s, -s, c, 128.37 - (c * w - s * h) / 2, 128.61 - (s * w + c * h) / 2};
        rt::render::blitAffine({dst.data(), 256, 256}, {0, 0, 256, 256}, {src.data(), w, h, w}, m, 1, true);
        benchmark::DoNotOptimize(dst[128 * 256 + 128]);
    }
    state.counters["ns_per_px"] =
        benchmark::Counter(double(w * h), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BlitAffineTurned)->ArgNames({"w", "h"})->Args({20, 16})->Args({96, 8})->Args({100, 84});

} // namespace
