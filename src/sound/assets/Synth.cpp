/*
 * Mixes tones, noise, bells and plucks into the caller's float buffer and finally quantises it to
 * 16-bit sound. Bells and plucks only fill in Tone values; addTone does their rendering, reading
 * the shared wave tables that are built on first use. Everything is added to what the buffer
 * already holds and may exceed 1 on the way, so toSound comes last, when the final loudness is
 * known.
 */
#include "sound/assets/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {
constexpr int TABLE = 2048;
constexpr double PI = 3.14159265358979323846;

// One row per Wave, in the order of that enum, which indexes it directly. The extra last entry
// repeats the start of the cycle, so interpolation can read i + 1 without a wrap test.
struct Tables {
    std::array<std::array<float, TABLE + 1>, 5> t{};
    Tables()
    {
        for (int i = 0; i <= TABLE; ++i) {
            double x = 2 * PI * i / TABLE;
            double tri = 0, sq = 0, saw = 0;
            for (int h = 1; h <= 9; ++h) {
                if (h % 2 == 1) {
                    // The sign alternates over the odd harmonics: h / 2 is 0, 1, 2, 3, 4 for h =
                    // 1, 3, 5, 7, 9, giving +, -, +, -, +.
                    tri += ((h / 2) % 2 ? -1.0 : 1.0) * std::sin(h * x) / (h * h);
                    sq += std::sin(h * x) / h;
                }
                saw += std::sin(h * x) / h;
            }
            t[0][i] = float(std::sin(x));
            t[1][i] = float(tri * 8 / (PI * PI));
            t[2][i] = float(sq * 0.9);
            t[3][i] = float(saw * 0.6);
            t[4][i] = float((std::sin(x) + 0.5 * std::sin(2 * x) + 0.25 * std::sin(3 * x) + 0.12 * std::sin(4 * x)) / 1.5);
        }
    }
};
const Tables& tables()
{
    // Initialisation of a local static is thread-safe, which matters because effects and tracks
    // may be rendered on different threads at once.
    static const Tables t;
    return t;
}

// A xorshift generator: equal seeds repeat the same noise exactly. The state must not be 0, since
// it would then stay 0.
struct Rng {
    std::uint32_t x;
    float next()
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return float(x) * (2.0f / 4294967296.0f) - 1.0f;
    }
};

// The lower of the two ramps wins where they overlap. With n = 100, attack = 10 and release = 20,
// frame 5 gives 0.5 and so does frame 90. Needs i < n, as n - i is unsigned.
float envelope(std::size_t i, std::size_t n, std::size_t attack, std::size_t release)
{
    float e = 1;
    if (attack && i < attack)
        e = float(i) / float(attack);
    if (release && i + release > n)
        e = std::min(e, float(n - i) / float(release));
    return e;
}
} // namespace

float wave(Wave w, double phase)
{
    const auto& t = tables().t[std::size_t(w)];
    // Only the fraction of the phase counts: 1.25 and -0.75 both land on table position 512.
    double p = (phase - std::floor(phase)) * TABLE;
    auto i = std::size_t(p);
    float f = float(p - double(i));
    return t[i] + (t[i + 1] - t[i]) * f;
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void addTone(Buffer& b, const Tone& t)
{
    const std::size_t start = Buffer::frames(t.atMs);
    const std::size_t n = Buffer::frames(t.durMs);
    const std::size_t size = b.s.size();
    if (n == 0 || size == 0 || (start >= size && !b.wrap))
        return;
    const std::size_t attack = std::min(n, Buffer::frames(t.attackMs));
    // The release gets only what the attack leaves, so n - release cannot underflow and the ramps
    // never overlap.
    const std::size_t release = std::min(n - attack, Buffer::frames(t.releaseMs));
    // A constant factor per frame makes the glide even in pitch: from 220 to 440 Hz each frame
    // multiplies by 2^(1/n).
    const double glide = t.f1 > 0 ? std::pow(t.f1 / t.f0, 1.0 / double(n)) : 1.0;
    const float decay = t.decay > 0 ? float(std::exp(-t.decay / RATE)) : 1.0f;
    // Linear approximation of the pitch ratio, close enough for small depths: 50 cents gives about
    // 0.029.
    const double vib = t.vibratoCents / 1200.0 * std::log(2.0);
    const double lfoStep = t.vibratoHz / RATE;
    const auto& tab = tables().t[std::size_t(t.wave)];
    const auto& sine = tables().t[0];
    double f = t.f0 * TABLE / RATE; // table steps per frame
    double phase = 0, lfo = 0;
    float level = float(t.amp), env = attack ? 0.0f : 1.0f;
    const float up = attack ? 1.0f / float(attack) : 0.0f;
    const float down = release ? 1.0f / float(release) : 0.0f;
    std::size_t at = start % (b.wrap ? size : std::max(start + 1, size));
    for (std::size_t i = 0; i < n; ++i) {
        if (i < attack)
            env += up;
        else if (i >= n - release)
            env = std::max(0.0f, env - down);
        double step = f;
        if (lfoStep > 0) {
            lfo += lfoStep;
            if (lfo >= 1)
                lfo -= 1;
            step *= 1.0 + vib * sine[std::size_t(lfo * TABLE)];
        }
        phase += step;
        // Subtracting whole cycles keeps k + 1 inside the table, even when one step spans several
        // cycles.
        if (phase >= TABLE)
            phase -= TABLE * std::floor(phase / TABLE);
        auto k = std::size_t(phase);
        float x = tab[k] + (tab[k + 1] - tab[k]) * float(phase - double(k));
        if (at >= size) {
            if (!b.wrap)
                break;
            at = 0;
        }
        b.s[at++] += x * level * env;
        if (glide != 1.0)
            f *= glide;
        level *= decay;
    }
}

void addNoise(Buffer& b, const Noise& nz)
{
    std::size_t start = Buffer::frames(nz.atMs);
    std::size_t n = Buffer::frames(nz.durMs);
    std::size_t attack = Buffer::frames(nz.attackMs), release = Buffer::frames(nz.releaseMs);
    // The multiplier is odd, so different seeds never start from the same state.
    Rng rng{nz.seed * 2654435761u + 12345u};
    double decay = nz.decay > 0 ? std::exp(-nz.decay / RATE) : 1.0;
    double cut0 = nz.lowHz0, cut1 = nz.lowHz1 > 0 ? nz.lowHz1 : nz.lowHz0;
    double hp = nz.highHz > 0 ? std::exp(-2 * PI * nz.highHz / RATE) : 0;
    float low = 0, hpPrevIn = 0, hpOut = 0;
    double level = 1;
    for (std::size_t i = 0; i < n; ++i) {
        double cut = cut0 + (cut1 - cut0) * double(i) / double(n ? n : 1);
        // One-pole coefficient for the current cutoff, recomputed each frame because the cutoff
        // glides.
        auto a = float(1 - std::exp(-2 * PI * cut / RATE));
        float x = rng.next();
        low += a * (x - low);
        float y = low;
        if (nz.highHz > 0) {
            hpOut = float(hp) * (hpOut + y - hpPrevIn);
            hpPrevIn = y;
            y = hpOut;
        }
        b.add(start + i, y * float(nz.amp * level) * envelope(i, n, attack, release));
        level *= decay;
    }
}

// Each partial is a sine of its own; decay must be above 0, as it divides. At decay 5 the
// fundamental lasts 1030 ms, while the second partial decays at 9 and ends after about 586 ms.
void addBell(Buffer& b, double atMs, double freq, double amp, double decay, double durMs)
{
    static const double ratio[] = {1.0, 2.0, 2.76, 4.07};
    static const double gain[] = {1.0, 0.35, 0.22, 0.1};
    for (int k = 0; k < 4; ++k) {
        Tone t;
        t.atMs = atMs;
        // A partial is done once it has fallen by e^-5 (under 1 %).
        t.durMs = 5000.0 / (decay * (1 + 0.8 * k)) + 30;
        if (durMs > 0)
            t.durMs = std::min(t.durMs, durMs);
        t.f0 = freq * ratio[k];
        t.amp = amp * gain[k];
        t.attackMs = 1.5;
        t.releaseMs = 30;
        t.decay = decay * (1 + 0.8 * k);
        // Partials close to half the sample rate are dropped, as they would fold back as false
        // pitches.
        if (t.f0 < RATE / 2.2)
            addTone(b, t);
    }
}

void addPluck(Buffer& b, double atMs, double freq, double amp, double durMs, Wave w)
{
    Tone body;
    body.atMs = atMs;
    body.durMs = durMs;
    body.f0 = freq;
    body.amp = amp;
    body.wave = w;
    body.attackMs = 2;
    // Short notes keep a body: 90 ms gets a 30 ms release, and the full 60 ms applies from 180 ms
    // on.
    body.releaseMs = std::min(60.0, durMs / 3);
    body.decay = 4.5;
    addTone(b, body);
    Tone click = body;
    click.f0 = freq * 4;
    click.amp = amp * 0.25;
    click.wave = Wave::Sine;
    click.durMs = std::min(durMs, 80.0);
    click.decay = 40;
    addTone(b, click);
}

rt::SoundData toSound(const Buffer& b, float peak, float rms)
{
    float top = 0;
    double sum = 0;
    for (float v : b.s) {
        top = std::max(top, std::fabs(v));
        sum += double(v) * v;
    }
    // A silent buffer gets factor 0 instead of a division by zero.
    float k = top > 0 ? peak / top : 0;
    // The average level can only lower the gain: a top of 1.8 with peak 0.9 allows 0.5, but a
    // measured level of 0.25 with rms 0.1 brings it to 0.4.
    if (rms > 0 && sum > 0)
        k = std::min(k, float(rms / std::sqrt(sum / double(b.s.size()))));
    rt::SoundData d;
    d.samples.resize(b.s.size());
    for (std::size_t i = 0; i < b.s.size(); ++i)
        d.samples[i] = std::int16_t(std::lrint(std::clamp(b.s[i] * k, -1.0f, 1.0f) * 32767.0f));
    return d;
}

} // namespace synth
