#pragma once
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "platform/audio/SoundData.h"
#include "platform/audio/WavFile.h"

#include <cmath>
#include <memory>
#include <string>

namespace nltest {

// A stage on a virtual clock of its own, stepped frame by frame as the headless runner does.
struct VirtualStage {
    rt::VirtualClock clock;
    std::unique_ptr<rt::Stage> stage;
    VirtualStage()
    {
        rt::setClock(&clock);
        stage = std::make_unique<rt::Stage>();
    }
    ~VirtualStage()
    {
        stage.reset();
        rt::setClock(nullptr);
    }
    void frames(int n, double fps = 24)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000.0 / fps);
            stage->runFrame();
        }
    }
};

// Constant-level mono data: easy to recognise in a recording.
inline std::shared_ptr<const rt::SoundData> levelSound(double ms, double value)
{
    auto d = std::make_shared<rt::SoundData>();
    d->samples.assign(rt::SoundData::msToFrames(ms), std::int16_t(value * 32767));
    return d;
}

// Root mean square of the left channel over [fromMs, toMs) of a recording, 0 .. 1.
inline double rms(const rt::WavData& w, double fromMs, double toMs)
{
    auto a = std::size_t(fromMs * w.rate / 1000), b = std::min(w.frames(), std::size_t(toMs * w.rate / 1000));
    if (b <= a)
        return 0;
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) {
        double x = w.samples[i * std::size_t(w.channels)] / 32768.0;
        sum += x * x;
    }
    return std::sqrt(sum / double(b - a));
}

} // namespace nltest
