/*
 * Renders a named effect by running a small function that mixes tones, noise and bells into a
 * buffer. make() looks the name up in recipes(), gives the recipe a buffer of its stated length,
 * fades the end and passes the result to toSound() with the effect's peak. Recipe times are
 * milliseconds from the start of the buffer and pitches are in Hz, with midiHz() converting note
 * numbers. Recipes keep nothing between calls and their noise seeds are fixed, so a name is built
 * by the same steps each time.
 */
#include "sound/assets/EffectSynth.h"

#include "sound/assets/Synth.h"

#include <algorithm>
#include <functional>
#include <map>

using namespace synth;

namespace {

// Fills a Tone from positional values, so a recipe line reads as start, length, two pitches,
// level, wave and decay. The release is a third of the length but at most 25 ms: a 30 ms tone gets
// 10, a 90 ms tone gets 25. Attack and vibrato keep the defaults of Tone unless the recipe sets
// them afterwards.
Tone tone(double at, double dur, double f0, double f1, double amp, Wave w = Wave::Sine, double decay = 0)
{
    Tone t;
    t.atMs = at;
    t.durMs = dur;
    t.f0 = f0;
    t.f1 = f1;
    t.amp = amp;
    t.wave = w;
    t.decay = decay;
    t.releaseMs = std::min(25.0, dur / 3);
    return t;
}

// The counterpart of tone() for noise, with the release capped at 30 ms: a 12 ms click releases
// over 4 ms, a 220 ms rush over 30. Recipes that repeat a burst in a loop pass a different seed
// each time, so that the repeats are not copies of one another.
Noise noise(double at, double dur, double amp, double low0, double low1 = 0, double high = 0, double decay = 0,
            std::uint32_t seed = 1)
{
    Noise n;
    n.atMs = at;
    n.durMs = dur;
    n.amp = amp;
    n.lowHz0 = low0;
    n.lowHz1 = low1;
    n.highHz = high;
    n.decay = decay;
    n.seed = seed;
    n.releaseMs = std::min(30.0, dur / 3);
    return n;
}

// Notes of an arpeggio, each a bell.
void bells(Buffer& b, double at, double step, std::initializer_list<double> notes, double amp, double decay)
{
    // The start moves on by `step` alone, so a note may still ring when the next begins. Four
    // notes from 0 with a step of 60 start at 0, 60, 120 and 180 ms.
    double t = at;
    for (double n : notes) {
        addBell(b, t, midiHz(n), amp, decay);
        t += step;
    }
}

// Spreads `count` bells evenly over `dur`, each delayed by a further 0 to 29 ms so that they do
// not tick like a clock. Notes are 84 to 92 in steps of two, or an octave above that, so 104 is
// the highest. The level falls in a straight line: of five bells the last has 1 - 0.6 * 4 / 5 =
// 0.52 of `amp`. The seed fixes the whole pattern.
void sparkle(Buffer& b, double at, double dur, int count, double amp, std::uint32_t seed)
{
    std::uint32_t x = seed * 747796405u + 2891336453u;
    for (int i = 0; i < count; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        double when = at + dur * double(i) / count + double(x % 30);
        double note = 84 + double((x >> 8) % 5) * 2 + ((x >> 12) % 2) * 12;
        addBell(b, when, midiHz(note), amp * (1.0 - 0.6 * double(i) / count), 18);
    }
}

using Recipe = std::function<void(Buffer&)>;
// One effect: the buffer length in ms, the function that fills it and the peak handed to
// toSound(). A row that gives no peak gets 0.6.
struct Effect {
    double ms;
    Recipe r;
    // Loud entries of the catalogue (up to 2.5) get quieter data, so that they do not clip.
    float peak = 0.6f;
};

// Built on the first call and only read after that; C++ runs this construction once even when two
// threads arrive together. The buffer length in each row has to cover the latest sound of its
// recipe.
const std::map<std::string, Effect>& recipes()
{
    static const std::map<std::string, Effect> m = {
        {"SYSTEM_BUTTON", {120, [](Buffer& b) {
             addTone(b, tone(0, 90, 990, 700, 0.6, Wave::Sine, 30));
             addNoise(b, noise(0, 12, 0.2, 6000));
         }}},
        {"SYSTEM_GETCOIN", {360, [](Buffer& b) {
             // The second note starts at 65 ms while the first runs to 70, so there is no gap
             // between them.
             addTone(b, tone(0, 70, midiHz(83), 0, 0.4, Wave::Square, 6));
             addTone(b, tone(65, 290, midiHz(88), 0, 0.4, Wave::Square, 9));
         }}},
        {"SYSTEM_GETCOIN2", {520, [](Buffer& b) {
             bells(b, 0, 60, {84, 88, 91, 96}, 0.45, 9);
             sparkle(b, 180, 250, 5, 0.2, 3);
         }}},
        {"SYSTEM_MERGE", {520, [](Buffer& b) {
             // A rise over 160 ms, a short falling pop that begins 10 ms before the rise ends,
             // then two bells from 170 ms on.
             addTone(b, tone(0, 160, 320, 960, 0.4, Wave::Triangle, 6));
             addTone(b, tone(150, 60, 1400, 500, 0.35, Wave::Sine, 20));
             bells(b, 170, 70, {84, 91}, 0.35, 8);
         }}},
        {"SYSTEM_PURCHASE", {650, [](Buffer& b) {
             addNoise(b, noise(0, 60, 0.25, 9000, 0, 2500, 30, 7));
             bells(b, 40, 90, {88, 93}, 0.45, 7);
             sparkle(b, 220, 300, 6, 0.2, 5);
         }}},
        {"SYSTEM_PUT", {180, [](Buffer& b) {
             addTone(b, tone(0, 140, 260, 120, 0.7, Wave::Sine, 18));
             addNoise(b, noise(0, 25, 0.2, 2500, 0, 0, 60, 2));
         }}},
        {"SYSTEM_BEEP", {330, [](Buffer& b) {
             addTone(b, tone(0, 120, 196, 0, 0.35, Wave::Square));
             addTone(b, tone(170, 140, 185, 0, 0.35, Wave::Square));
         }}},
        {"SYSTEM_PICKUP", {110, [](Buffer& b) { addTone(b, tone(0, 90, 520, 1050, 0.5, Wave::Triangle, 10)); }}},
        {"SYSTEM_LVUP", {1300, [](Buffer& b) {
             // The bells start at 0, 110, 220 and 330 ms; the held note enters at 440, exactly one
             // step later, as the fifth note of the run.
             bells(b, 0, 110, {72, 76, 79, 84}, 0.45, 4);
             addTone(b, tone(440, 800, midiHz(88), 0, 0.25, Wave::Triangle, 3));
             sparkle(b, 450, 600, 8, 0.18, 11);
         }}},
        {"SYSTEM_GACHA_PON", {260, [](Buffer& b) {
             addTone(b, tone(0, 200, 700, 320, 0.6, Wave::Sine, 14));
             addNoise(b, noise(0, 18, 0.3, 7000, 0, 1500));
         }}},
        {"SYSTEM_GACHA_HANDLE", {620, [](Buffer& b) {
             // Seven clicks 80 ms apart, each a noise burst with a short tone under it. The tone
             // drops by 60 Hz a click, from 1800 to 1440, and the last burst ends at 510 ms.
             for (int i = 0; i < 7; ++i) {
                 addNoise(b, noise(i * 80.0, 30, 0.5, 5000, 0, 1200, 80, std::uint32_t(20 + i)));
                 addTone(b, tone(i * 80.0, 25, 1800 - i * 60.0, 0, 0.15, Wave::Sine, 90));
             }
         }}},
        {"SYSTEM_GACHA_EXTRACT", {520, [](Buffer& b) {
             addTone(b, tone(0, 300, 600, 250, 0.35, Wave::Triangle, 5));
             // Four bounces at 260, 320, 380 and 440 ms, each lower and softer: 420 Hz at 0.4 down
             // to 300 Hz at 0.19. The first one begins before the long fall ends at 300 ms.
             for (int i = 0; i < 4; ++i)
                 addTone(b, tone(260 + i * 60.0, 70, 420 - i * 40.0, 0, 0.4 - i * 0.07, Wave::Sine, 35));
         }}},
        {"SYSTEM_PUT_PLATE", {240, [](Buffer& b) {
             addBell(b, 0, 2250, 0.4, 22, 220);
             addNoise(b, noise(0, 10, 0.25, 9000, 0, 3000));
         }}},
        {"SYSTEM_PUT_PLATE2", {300, [](Buffer& b) {
             addBell(b, 0, 1600, 0.45, 16, 280);
             addTone(b, tone(0, 80, 300, 180, 0.3, Wave::Sine, 30));
         }}},
        {"SYSTEM_GOMI", {330, [](Buffer& b) {
             addTone(b, tone(0, 160, 150, 80, 0.6, Wave::Sine, 16));
             // Four bursts at 40, 95, 150 and 205 ms over the tail of the low thud.
             for (int i = 0; i < 4; ++i)
                 addNoise(b, noise(40 + i * 55.0, 40, 0.3, 3500, 0, 600, 60, std::uint32_t(40 + i)));
         }}},
        {"SYSTEM_GOMI1", {950, [](Buffer& b) {
             // Starts 200 ms in: the black hole swallows, the first 200 ms are only a hush.
             addNoise(b, noise(0, 200, 0.05, 600));
             // Both parts start at 200 ms, the start offset this effect has in
             // SoundMaster::effectTable(). Moving one without the other would cut into the sound
             // or leave the hush audible.
             addTone(b, tone(200, 700, 900, 55, 0.5, Wave::Triangle, 1.5));
             addNoise(b, noise(200, 700, 0.35, 3000, 200, 0, 2));
         }}},
        {"SYSTEM_GOMI2", {480, [](Buffer& b) {
             Tone t = tone(0, 420, 520, 0, 0.5, Wave::Organ);
             t.attackMs = 40;
             // Replaces the 25 ms that tone() chose, so this has to follow the call.
             t.releaseMs = 120;
             t.vibratoHz = 6;
             t.vibratoCents = 60;
             addTone(b, t);
             Tone up = tone(0, 160, 480, 760, 0.3, Wave::Triangle);
             up.attackMs = 30;
             addTone(b, up);
         }}},
        {"SYSTEM_FALL_SHARI", {360, [](Buffer& b) {
             // Nine grains with an uneven step: (i % 3) * 7 moves the starts to 0, 39, 78, 96,
             // 135, 174 and so on up to 270 ms. The level falls from 0.35 to 0.15, and the last
             // grain ends at 288 ms, well inside the buffer.
             for (int i = 0; i < 9; ++i)
                 addNoise(b, noise(i * 32.0 + (i % 3) * 7, 18, 0.35 - i * 0.025, 9000, 0, 2500, 100, std::uint32_t(60 + i)));
         }}},
        {"SYSTEM_NOTICE_FEVER", {800, [](Buffer& b) {
             bells(b, 0, 90, {79, 84, 88, 91}, 0.4, 6);
             addTone(b, tone(280, 420, midiHz(96), 0, 0.18, Wave::Square, 5));
         }}},
        {"SYSTEM_NOTICE_ACHIEVEMENT", {1000, [](Buffer& b) {
             addBell(b, 0, midiHz(88), 0.5, 4);
             addBell(b, 180, midiHz(93), 0.5, 3.5);
         }}},
        {"SYSTEM_GET_TICKET", {620, [](Buffer& b) {
             bells(b, 0, 55, {81, 85, 88, 93}, 0.35, 8);
             sparkle(b, 200, 300, 6, 0.18, 17);
         }}},
        {"SYSTEM_USE_TICKET", {600, [](Buffer& b) {
             addNoise(b, noise(0, 220, 0.3, 900, 7000, 400));
             bells(b, 180, 80, {86, 91}, 0.4, 7);
         }}},
        {"SYSTEM_QUIZ_CORRECT", {700, [](Buffer& b) {
             addBell(b, 0, midiHz(84), 0.5, 5);
             addBell(b, 140, midiHz(88), 0.5, 4);
         }}},
        {"SYSTEM_QUIZ_CLEAR", {1600, [](Buffer& b) {
             bells(b, 0, 120, {72, 76, 79}, 0.4, 5);
             // Comes 140 ms after the third bell instead of 120, a slight wait before the final
             // chord. The two held tones below add notes 76 and 79 under this 84.
             addBell(b, 380, midiHz(84), 0.5, 2.5);
             addTone(b, tone(380, 1100, midiHz(76), 0, 0.15, Wave::Triangle, 2));
             addTone(b, tone(380, 1100, midiHz(79), 0, 0.15, Wave::Triangle, 2));
             sparkle(b, 500, 800, 10, 0.15, 23);
         }}},
        {"EFFECT_SHINE", {1300, [](Buffer& b) { sparkle(b, 0, 1000, 14, 0.35, 29); }}},
        {"EFFECT_FADE", {900, [](Buffer& b) {
             Noise n = noise(0, 880, 0.4, 400, 6000, 200);
             // A swell of 500 ms out of 880, so the rush grows for more than half of its length;
             // the tone below gets the same attack to rise with it.
             n.attackMs = 500;
             addNoise(b, n);
             Tone t = tone(0, 880, 300, 1200, 0.15, Wave::Sine);
             t.attackMs = 500;
             addTone(b, t);
         }}},
        {"EFFECT_KACHI", {45, [](Buffer& b) {
             // At 45 ms this is the shortest buffer in the table. The 20 ms fade in make() begins
             // at 25 ms and so already covers the end of the 30 ms tone.
             addNoise(b, noise(0, 12, 0.4, 9000, 0, 2500));
             addTone(b, tone(0, 30, 3000, 0, 0.3, Wave::Sine, 120));
         }}},
        {"EFFECT_JUMP", {160, [](Buffer& b) { addTone(b, tone(0, 140, 330, 760, 0.5, Wave::Triangle, 10)); }}},
        {"EFFECT_WAVE", {1000, [](Buffer& b) {
             Noise n = noise(0, 980, 0.5, 300, 2500, 100);
             n.attackMs = 350;
             n.releaseMs = 450;
             addNoise(b, n);
             bells(b, 300, 100, {79, 83, 86}, 0.2, 6);
         }}},
        {"EFFECT_UCHIWA", {560, [](Buffer& b) {
             // Two strokes of 220 ms, the second from 260 ms on, with 40 ms of silence between
             // them. The long attack and release round off each stroke.
             for (int i = 0; i < 2; ++i) {
                 Noise n = noise(i * 260.0, 220, 0.45, 700, 2200, 150, 0, std::uint32_t(80 + i));
                 n.attackMs = 80;
                 n.releaseMs = 120;
                 addNoise(b, n);
             }
         }}},
        {"EFFECT_FAIL", {320, [](Buffer& b) {
             addTone(b, tone(0, 140, 440, 330, 0.45, Wave::Triangle));
             addTone(b, tone(140, 170, 330, 200, 0.45, Wave::Triangle, 4));
         }}},
        {"EFFECT_NOTICE", {560, [](Buffer& b) {
             addBell(b, 0, midiHz(86), 0.45, 7);
             addBell(b, 100, midiHz(93), 0.45, 6);
         }}},
        {"EFFECT_OVERREV", {800, [](Buffer& b) {
             Tone t = tone(0, 760, 110, 440, 0.35, Wave::Saw);
             t.vibratoHz = 28;
             t.vibratoCents = 40;
             addTone(b, t);
             addNoise(b, noise(0, 760, 0.15, 1500, 4000, 300));
         }}},
        {"EFFECT_SPEEDUP", {300, [](Buffer& b) {
             addTone(b, tone(0, 260, 400, 1600, 0.4, Wave::Square, 3));
             addNoise(b, noise(0, 260, 0.15, 2000, 8000, 1000));
         }}},
        {"EFFECT_RAREPLATE", {950, [](Buffer& b) {
             bells(b, 0, 45, {76, 79, 83, 86, 88, 91, 95}, 0.3, 6);
             sparkle(b, 300, 500, 8, 0.2, 31);
         }}},
        {"EFFECT_FALLBOM", {950, [](Buffer& b) {
             // Eight taps 45 ms apart, each 60 ms long, so neighbours overlap by 15 ms and merge
             // into a roll. The last ends at 375 ms, just after the falling whistle has begun at
             // 360.
             for (int i = 0; i < 8; ++i)
                 addTone(b, tone(i * 45.0, 60, 140, 90, 0.4, Wave::Sine, 25));
             addTone(b, tone(360, 520, 1800, 500, 0.25, Wave::Sine, 1));
             addTone(b, tone(380, 200, 110, 50, 0.6, Wave::Sine, 10));
         }}},
        {"EFFECT_PI", {140, [](Buffer& b) { addTone(b, tone(0, 120, 1000, 0, 0.45, Wave::Sine)); }}},
        {"EFFECT_MOVE", {300, [](Buffer& b) {
             Noise n = noise(0, 260, 0.4, 800, 3000, 200);
             n.attackMs = 60;
             n.releaseMs = 120;
             addNoise(b, n);
             addTone(b, tone(0, 240, 260, 420, 0.12, Wave::Triangle));
         }}},
        {"EFFECT_FIRE1", {700, [](Buffer& b) {
             // This row ends with a peak of its own, 0.36. At a catalogue volume of 2.5 that comes
             // to 0.9, where the usual 0.6 would come to 1.5 and pass full scale.
             Noise n = noise(0, 680, 0.6, 2500, 500, 80, 2.5, 91);
             n.attackMs = 25;
             addNoise(b, n);
             addTone(b, tone(0, 300, 180, 70, 0.35, Wave::Sine, 6));
         }, 0.36f}},
        {"EFFECT_FIRE2", {560, [](Buffer& b) {
             // Twelve crackles whose spacing is broken up by (i * 17) % 23: they start at 0, 59,
             // 95, 131, 190 ms and so on, with gaps of either 36 or 59. The level falls from 0.5
             // to 0.17, and the last one ends at 479 ms.
             for (int i = 0; i < 12; ++i)
                 addNoise(b, noise(i * 42.0 + (i * 17) % 23, 14, 0.5 - i * 0.03, 7000, 0, 1800, 120, std::uint32_t(100 + i)));
         }}},
        {"EFFECT_BURST", {1500, [](Buffer& b) {
             Noise n = noise(0, 1400, 0.45, 1200, 9000, 100, 1.2, 7);
             n.attackMs = 200;
             addNoise(b, n);
             addBell(b, 150, midiHz(84), 0.35, 2);
             addBell(b, 150, midiHz(91), 0.25, 2);
         }}},
        {"EFFECT_KYOZETSU", {340, [](Buffer& b) {
             // Two buzzes with a 40 ms gap, the second slightly lower.
             addTone(b, tone(0, 110, 150, 0, 0.4, Wave::Saw));
             addTone(b, tone(150, 150, 140, 0, 0.4, Wave::Saw));
         }}},
    };
    return m;
}

} // namespace

namespace EffectSynth {

std::optional<rt::SoundData> make(const std::string& asset)
{
    // An unknown name is an ordinary answer here, not an error: the caller gets an empty optional.
    auto it = recipes().find(asset);
    if (it == recipes().end())
        return std::nullopt;
    Buffer b(it->second.ms);
    it->second.r(b);
    // Whatever still rings at the end dies away over the last 20 ms instead of clicking off.
    std::size_t fade = std::min(b.s.size(), Buffer::frames(20));
    // Works backwards from the last sample, which becomes 0. With a fade of four samples the last
    // four are multiplied by 0.75, 0.5, 0.25 and 0. An empty buffer gives a fade of 0, so the loop
    // and its division never run.
    for (std::size_t i = 0; i < fade; ++i)
        b.s[b.s.size() - 1 - i] *= float(i) / float(fade);
    return toSound(b, it->second.peak);
}

// Taken from the recipe map itself, so a new recipe appears here without further work; the order
// is the map's, sorted by name.
std::vector<std::string> names()
{
    std::vector<std::string> n;
    for (auto& [k, v] : recipes())
        n.push_back(k);
    return n;
}

} // namespace EffectSynth
