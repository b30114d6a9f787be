#pragma once
#include "platform/audio/SoundData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The small synthesiser behind the game's own sounds: tones with glides and envelopes, filtered
// noise and bells, added into a float buffer at the mixer's rate.
namespace synth {

constexpr int RATE = rt::SoundData::RATE;

enum class Wave { Sine, Triangle, Square, Saw, Organ };

// Band-limited single cycles, looked up with linear interpolation; `phase` in cycles.
float wave(Wave w, double phase);

struct Buffer {
    std::vector<float> s;
    // When set, notes that run past the end continue at the start (music loops).
    bool wrap = false;
    explicit Buffer(double ms) : s(std::size_t(ms * RATE / 1000.0 + 0.5), 0.0f) {}
    static std::size_t frames(double ms) { return ms <= 0 ? 0 : std::size_t(ms * RATE / 1000.0 + 0.5); }
    void add(std::size_t i, float v)
    {
        if (i < s.size())
            s[i] += v;
        else if (wrap && !s.empty())
            s[i % s.size()] += v;
    }
};

struct Tone {
    double atMs = 0;
    double durMs = 100;
    double f0 = 440;
    double f1 = 0; // 0: no glide
    double amp = 0.5;
    Wave wave = Wave::Sine;
    double attackMs = 3;
    double releaseMs = 20;
    double decay = 0; // exponential decay per second, 0 none
    double vibratoHz = 0;
    double vibratoCents = 0;
};
void addTone(Buffer& b, const Tone& t);

struct Noise {
    double atMs = 0;
    double durMs = 100;
    double amp = 0.3;
    double lowHz0 = 8000; // one-pole low-pass, gliding from lowHz0 to lowHz1
    double lowHz1 = 0;
    double highHz = 0; // one-pole high-pass, 0 none
    double attackMs = 2;
    double releaseMs = 20;
    double decay = 0;
    std::uint32_t seed = 1;
};
void addNoise(Buffer& b, const Noise& n);

// A struck bell or mallet: a sine with inharmonic partials that die away faster than it.
void addBell(Buffer& b, double atMs, double freq, double amp, double decay, double durMs = 0);
// A soft plucked note (mallet-like attack on a rounded wave).
void addPluck(Buffer& b, double atMs, double freq, double amp, double durMs, Wave w = Wave::Triangle);

double midiHz(double note);

// Scaled so that its loudest sample is `peak` (or quieter, to an average level `rms` when one
// is given), then quantised.
rt::SoundData toSound(const Buffer& b, float peak, float rms = 0);

} // namespace synth
