#include "platform/audio/Mixer.h"
#include "sound/SoundMaster.h"
#include "sound/assets/MusicSynth.h"
#include "sound/assets/SynthSoundLibrary.h"

#include <benchmark/benchmark.h>

// Making every effect of the catalogue, as their first plays do.
static void BM_MakeAllEffects(benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& e : SoundMaster::effectTable())
            benchmark::DoNotOptimize(SynthSoundLibrary::make(e.asset));
}
BENCHMARK(BM_MakeAllEffects)->Unit(benchmark::kMillisecond);

// Making one music track (20 to 60 s of audio).
static void BM_MakeTrack(benchmark::State& state)
{
    const auto& e = SoundMaster::musicTable()[std::size_t(state.range(0))];
    state.SetLabel(e.asset);
    for (auto _ : state)
        benchmark::DoNotOptimize(SynthSoundLibrary::make(e.asset));
}
BENCHMARK(BM_MakeTrack)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// Mixing one stage frame (1/24 s) of a track and seven effects.
static void BM_MixOneFrame(benchmark::State& state)
{
    rt::Mixer m;
    auto d = std::make_shared<rt::SoundData>();
    d->samples.assign(48000 * 60, 1000);
    rt::VoiceStart s;
    s.laps = 1000000;
    for (int i = 0; i < 8; ++i)
        m.start(d, s);
    std::vector<std::int16_t> out(2000 * 2);
    for (auto _ : state) {
        m.render(out.data(), 2000);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneFrame)->Unit(benchmark::kMicrosecond);
