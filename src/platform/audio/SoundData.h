#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

// Decoded mono sound at the mixer's rate, kept whole in memory while a voice plays it.
struct SoundData {
    static constexpr int RATE = 48000;
    std::vector<std::int16_t> samples;

    std::size_t size() const { return samples.size(); }
    double lengthMs() const { return double(samples.size()) * 1000.0 / RATE; }
    static std::size_t msToFrames(double ms) { return ms <= 0 ? 0 : std::size_t(ms * RATE / 1000.0 + 0.5); }
};

} // namespace rt
