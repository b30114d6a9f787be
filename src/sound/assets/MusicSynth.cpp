/*
 * Composes looping tracks from a few numbers per song: tempo, root note, one chord per bar, style
 * and seed. song() looks these up, and render() writes three short melodies with phrase(), then
 * lays bass, chords, drums and melody into one buffer bar by bar. Pitches travel as scale degrees
 * until degreeNote() turns them into note numbers. The random choices come only from the song's
 * seed, so a track keeps its tune from one rendering to the next.
 */
#include "sound/assets/MusicSynth.h"

#include "sound/assets/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace synth;

namespace MusicSynth {

namespace {
// Semitones above the root for the seven degrees of the major scale.
const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};

// Degrees run on past the octave in both directions. With root 62, degree 7 gives 74 and degree -1
// gives octave -1 and step 6, so 62 - 12 + 11 = 61. Negative degrees need their own formula
// because C++ division rounds towards zero, which would leave `d` negative and outside MAJOR.
int degreeNote(int root, int degree)
{
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return root + 12 * oct + MAJOR[d];
}

// A xorshift generator. The state must not start at 0, since it would then return 0 for ever.
struct Rng {
    std::uint32_t x;
    std::uint32_t next()
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }
};

struct Note {
    int slot; // eighth notes from the phrase start
    int len;  // in eighths
    int degree;
};

// Two bars of melody on an eighth-note grid: a seeded walk over the scale that lands on chord
// tones on the strong beats.
std::vector<Note> phrase(Rng& r, const std::vector<int>& allowed, bool sparse)
{
    std::vector<Note> out;
    // Starts in the octave above the root, at degree 7 to 13.
    int deg = 7 + allowed[std::size_t(r.below(int(allowed.size())))];
    for (int slot = 0; slot < 16;) {
        bool strong = slot % 4 == 0;
        int chance = sparse ? (strong ? 85 : 20) : (strong ? 95 : 55);
        if (r.below(100) < chance) {
            // A move of -2 to +2 degrees, held within 4 to 14. A degree that the scale leaves out
            // is passed in the direction of the move: without degree 3, a rise that lands on 10
            // goes on to 11 and a fall to 9.
            int step = r.below(5) - 2;
            deg = std::clamp(deg + step, 4, 14);
            while (std::find(allowed.begin(), allowed.end(), ((deg % 7) + 7) % 7) == allowed.end())
                deg += step >= 0 ? 1 : -1;
            // Sparse phrases use notes of 2 or 4 eighths, others 1 or 2, cut so that none runs
            // past the two bars.
            int len = sparse ? 2 + 2 * r.below(2) : 1 + r.below(2);
            if (slot + len > 16)
                len = 16 - slot;
            out.push_back({slot, len, deg});
            slot += len;
        } else {
            ++slot;
        }
    }
    // Every phrase ends on a held note.
    if (!out.empty())
        out.back().len = std::max(out.back().len, 16 - out.back().slot);
    return out;
}

// Moves a degree to the nearest root, third or fifth of the chord, counted in scale steps. A tie
// goes to the lower note, because the search runs upwards and replaces only on a smaller distance:
// degree 8 over chord 0 becomes 7, not 9.
int snapToChord(int degree, int chord)
{
    int best = degree, bestDist = 99;
    for (int k = -3; k <= 3; ++k) {
        int d = degree + k;
        int rel = (((d - chord) % 7) + 7) % 7;
        if ((rel == 0 || rel == 2 || rel == 4) && std::abs(k) < bestDist) {
            best = d;
            bestDist = std::abs(k);
        }
    }
    return best;
}

// The thump is the fast slide from 130 down to 45 Hz.
void kick(Buffer& b, double at, double amp)
{
    Tone t;
    t.atMs = at;
    t.durMs = 160;
    t.f0 = 130;
    t.f1 = 45;
    t.amp = amp;
    t.decay = 14;
    t.attackMs = 1;
    t.releaseMs = 30;
    addTone(b, t);
}

void clap(Buffer& b, double at, double amp, std::uint32_t seed)
{
    Noise n;
    n.atMs = at;
    n.durMs = 150;
    n.amp = amp;
    n.lowHz0 = 5000;
    n.highHz = 900;
    n.decay = 22;
    n.attackMs = 1;
    n.seed = seed;
    addNoise(b, n);
}

void hat(Buffer& b, double at, double amp, std::uint32_t seed)
{
    Noise n;
    n.atMs = at;
    n.durMs = 45;
    n.amp = amp;
    n.lowHz0 = 14000;
    n.highHz = 6000;
    n.decay = 70;
    n.attackMs = 0.5;
    n.releaseMs = 10;
    n.seed = seed;
    addNoise(b, n);
}

// A low tone with a short noise burst at 30 % of its level for the hit of the stick.
void taiko(Buffer& b, double at, double amp)
{
    Tone t;
    t.atMs = at;
    t.durMs = 300;
    t.f0 = 95;
    t.f1 = 62;
    t.amp = amp;
    t.decay = 9;
    t.attackMs = 1;
    t.releaseMs = 60;
    addTone(b, t);
    Noise n;
    n.atMs = at;
    n.durMs = 60;
    n.amp = amp * 0.3;
    n.lowHz0 = 1200;
    n.decay = 40;
    addNoise(b, n);
}

// A sustained voice. The release is half the length but at most 120 ms, so short notes still have
// a body; a `vibrato` of 0 leaves the vibrato fields of Tone untouched.
void soft(Buffer& b, double at, double dur, double freq, double amp, Wave w, double attack, double decay = 0,
          double vibrato = 0)
{
    Tone t;
    t.atMs = at;
    t.durMs = dur;
    t.f0 = freq;
    t.amp = amp;
    t.wave = w;
    t.attackMs = attack;
    t.releaseMs = std::min(dur / 2, 120.0);
    t.decay = decay;
    if (vibrato > 0) {
        t.vibratoHz = 5;
        t.vibratoCents = vibrato;
    }
    addTone(b, t);
}
} // namespace

// Each row gives tempo, root note, chords as scale degrees from 0, style, seed, lead-in in ms and
// whether there are drums. The chord count is the length in bars. The lead-in has to equal the
// start offset in SoundMaster::musicTable().
std::optional<Song> song(const std::string& asset)
{
    static const std::map<std::string, Song> songs = {
        {"BGM_MAIN", {112, 62, {0, 4, 5, 3, 0, 4, 3, 4, 0, 4, 5, 3, 1, 4, 0, 0}, Style::Bright, 11, 0, true}},
        {"BGM_FEVER", {150, 62, {0, 3, 4, 0, 5, 3, 4, 4, 0, 3, 4, 5, 3, 4, 0, 0,
                                  5, 3, 0, 4, 5, 3, 4, 4}, Style::Fever, 23, 0, true}},
        {"BGM_TITLE", {104, 65, {0, 5, 3, 4, 0, 5, 1, 4, 3, 4, 0, 0}, Style::Bright, 37, 700, true}},
        {"BGM_END", {84, 60, {0, 4, 5, 2, 3, 0, 3, 4, 0, 4, 3, 0}, Style::Calm, 41, 0, true}},
        {"BGM_KIWAMI", {76, 57, {5, 3, 0, 4, 5, 3, 0, 4, 3, 4}, Style::Calm, 53, 80, false}},
        {"BGM_END2", {72, 60, {0, 3, 5, 4, 0, 3, 4, 0, 3, 4}, Style::Calm, 67, 240, false}},
        {"BGM_TAIRYO", {132, 62, {0, 0, 3, 4, 0, 5, 3, 4, 0, 0, 3, 4, 5, 3, 4, 0}, Style::Festival, 79, 0, true}},
    };
    auto it = songs.find(asset);
    if (it == songs.end())
        return std::nullopt;
    return it->second;
}

// Written out by hand, so a song added to the table above must be added here as well.
std::vector<std::string> names()
{
    return {"BGM_MAIN", "BGM_FEVER", "BGM_TITLE", "BGM_END", "BGM_KIWAMI", "BGM_END2", "BGM_TAIRYO"};
}

rt::SoundData render(const Song& s)
{
    // All in ms: at 150 beats a minute a beat is 400, an eighth 200 and a bar 1600, so the 24
    // chords of BGM_FEVER last 38.4 seconds.
    const double beat = 60000.0 / s.bpm, eighth = beat / 2, bar = beat * 4;
    const int bars = int(s.chords.size());
    Buffer b(s.loopMs());
    // Set before the first note is added, as notes may run past the last bar: the Calm chords last
    // 1.05 bars.
    b.wrap = true;
    // The + 1 keeps a seed of 0 from giving the generator a zero state.
    Rng r{s.seed * 2654435761u + 1};
    const bool calm = s.style == Style::Calm;
    const std::vector<int> allowed =
        s.style == Style::Festival ? std::vector<int>{0, 1, 2, 4, 5} : std::vector<int>{0, 1, 2, 3, 4, 5, 6};

    // A, B, A, C per eight bars: the tune comes back, so the loop is easy to hum.
    std::vector<Note> motifs[3];
    for (auto& m : motifs)
        m = phrase(r, allowed, calm);
    const int plan[4] = {0, 1, 0, 2};

    for (int i = 0; i < bars; ++i) {
        const double t0 = i * bar;
        const int chord = s.chords[std::size_t(i)];
        // Bass two octaves below the root, chord notes one octave below it. For root 62 and chord
        // 4 the bass is 45 and the chord 57, 61, 64.
        const int rootNote = degreeNote(s.root - 24, chord);
        const int tones[3] = {degreeNote(s.root - 12, chord), degreeNote(s.root - 12, chord + 2),
                              degreeNote(s.root - 12, chord + 4)};
        // Drum offsets below reach at most 9 + 3 = 12, so with 16 per bar no two bars share a
        // noise seed.
        const auto seed = std::uint32_t(i * 16 + 1);
        switch (s.style) {
        case Style::Bright:
            // Root and fifth in turn. The fifth is a fixed 7 semitones, which leaves the scale on
            // a chord of degree 6.
            for (int k = 0; k < 4; ++k)
                addPluck(b, t0 + k * beat, midiHz(rootNote + (k % 2 ? 7 : 0)), 0.30, beat * 0.9);
            // The index runs 0, 2, 1, 0, 0, 2, 1, 0 through the chord notes.
            for (int k = 0; k < 8; ++k)
                addPluck(b, t0 + k * eighth, midiHz(tones[(k * 2 + k / 4) % 3] + 12), 0.10, eighth * 1.6, Wave::Sine);
            break;
        case Style::Fever:
            for (int k = 0; k < 8; ++k)
                addPluck(b, t0 + k * eighth, midiHz(rootNote + (k % 2 ? 12 : 0)), 0.28, eighth * 0.9, Wave::Square);
            // Short chords on the off-beats, between the bass notes that fall on the beat.
            for (int k = 0; k < 4; ++k)
                for (int n : tones)
                    soft(b, t0 + k * beat + eighth, eighth * 0.7, midiHz(n + 12), 0.05, Wave::Square, 3, 8);
            break;
        case Style::Calm:
            soft(b, t0, bar * 1.02, midiHz(rootNote), 0.22, Wave::Sine, 80);
            for (int n : tones)
                soft(b, t0, bar * 1.05, midiHz(n), 0.07, Wave::Triangle, 300, 0.2);
            for (int k = 0; k < 4; ++k)
                addBell(b, t0 + k * beat, midiHz(tones[k % 3] + 12), 0.05, 6);
            break;
        case Style::Festival:
            for (int k = 0; k < 8; ++k)
                if (k != 1 && k != 5)
                    addPluck(b, t0 + k * eighth, midiHz(rootNote + (k == 6 ? 7 : 0)), 0.28, eighth * 0.9);
            for (int k = 0; k < 8; ++k)
                addPluck(b, t0 + k * eighth, midiHz(tones[k % 3] + 12), 0.08, eighth * 0.8, Wave::Saw);
            break;
        }

        if (s.drums) {
            for (int k = 0; k < 4; ++k) {
                if (s.style == Style::Calm) {
                    hat(b, t0 + k * beat + eighth, 0.05, seed + std::uint32_t(k));
                    continue;
                }
                if (s.style == Style::Festival) {
                    // Hits on the first and third beats, and one half a beat after the second.
                    if (k == 0 || k == 2)
                        taiko(b, t0 + k * beat, 0.5);
                    if (k == 1)
                        taiko(b, t0 + k * beat + eighth, 0.35);
                    hat(b, t0 + k * beat + eighth, 0.08, seed + std::uint32_t(k));
                    continue;
                }
                if (s.style == Style::Fever || k % 2 == 0)
                    kick(b, t0 + k * beat, 0.55);
                if (k % 2 == 1)
                    clap(b, t0 + k * beat, 0.22, seed + std::uint32_t(k));
                hat(b, t0 + k * beat + eighth, 0.07, seed + 7 + std::uint32_t(k));
                if (s.style == Style::Fever)
                    hat(b, t0 + k * beat, 0.04, seed + 9 + std::uint32_t(k));
            }
        }

        // The melody: one motif every two bars, its strong notes moved onto this bar's chord.
        if (i % 2 == 0) {
            // The plan covers four pairs of bars: bars 0-1 use motif 0, 2-3 motif 1, 4-5 motif 0,
            // 6-7 motif 2, then it starts again.
            const auto& m = motifs[plan[(i / 2) % 4]];
            for (const Note& n : m) {
                // Slots 8 to 15 lie in the second bar of the motif and follow that bar's chord.
                // The clamp keeps the index valid when a song has an odd number of bars.
                int barOfNote = i + n.slot / 8;
                int c = s.chords[std::size_t(std::min(barOfNote, bars - 1))];
                int deg = n.slot % 4 == 0 ? snapToChord(n.degree, c) : n.degree;
                double at = t0 + n.slot * eighth, dur = n.len * eighth;
                double f = midiHz(degreeNote(s.root, deg));
                switch (s.style) {
                case Style::Bright:
                    addBell(b, at, f, 0.16, 5, dur + 200);
                    soft(b, at, dur * 0.95, f, 0.10, Wave::Triangle, 5, 1.5);
                    break;
                case Style::Fever:
                    soft(b, at, dur * 0.9, f, 0.09, Wave::Square, 3, 2);
                    break;
                case Style::Calm:
                    soft(b, at, dur * 1.1, f, 0.13, Wave::Sine, 40, 0.8, 12);
                    addBell(b, at, f * 2, 0.03, 7);
                    break;
                case Style::Festival:
                    soft(b, at, dur * 0.95, f * 2, 0.11, Wave::Organ, 20, 1.2, 25);
                    break;
                }
            }
        }
    }

    // Puts the loop's own last part in front of it, so a start at the lead-in offset falls on the
    // first sample of bar 0 and the audio before it leads in naturally. The limit keeps the copy
    // inside the loop if the lead-in were longer than it.
    std::size_t lead = std::min(Buffer::frames(s.leadInMs), b.s.size());
    Buffer out(0);
    out.s.resize(lead + b.s.size());
    for (std::size_t i = 0; i < lead; ++i)
        out.s[i] = b.s[b.s.size() - lead + i];
    std::copy(b.s.begin(), b.s.end(), out.s.begin() + std::ptrdiff_t(lead));
    // Loops are matched by their average level, so no track is much louder than another.
    return toSound(out, 0.6f, 0.08f);
}

} // namespace MusicSynth
