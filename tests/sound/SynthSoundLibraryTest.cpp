/*
 * Checks the synthesised sounds against the catalogue's tables and the library that makes and
 * shares them. Effects are loaded and measured sample by sample, while tracks are mostly checked
 * through their song description, which needs no rendering; one track is rendered to test its
 * loop. The remaining tests cover who does the making: a background worker for tracks and prepared
 * assets, the calling thread for an effect asked for directly.
 */
#include "sound/SoundMaster.h"
#include "sound/assets/EffectSynth.h"
#include "sound/assets/MusicSynth.h"
#include "sound/assets/SynthSoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {
double peakOf(const rt::SoundData& d)
{
    // Samples are widened to int before abs, so -32768 has a positive counterpart and the result
    // is at most 1.0. Empty data gives 0.
    int top = 0;
    for (auto s : d.samples)
        top = std::max(top, std::abs(int(s)));
    return top / 32768.0;
}
} // namespace

TEST(SynthSoundLibrary, EveryEffectOfTheCatalogueIsAShortAudibleSound)
{
    SynthSoundLibrary lib;
    for (const auto& e : SoundMaster::effectTable()) {
        auto d = lib.load(e.asset);
        ASSERT_TRUE(d) << e.asset;
        EXPECT_GT(d->lengthMs(), 40) << e.asset;
        EXPECT_LT(d->lengthMs(), 2000) << e.asset;
        // A louder catalogue volume leaves less room: at 2.5 the peak may be 0.4 at most.
        double peak = peakOf(*d);
        EXPECT_GT(peak, 0.1) << e.asset;
        // Even at the catalogue's volume the effect stays inside the sample range.
        EXPECT_LE(peak * e.volume, 1.0) << e.asset;
        // Playback skips the start offset, so more than 40 ms must remain after it; an effect
        // starting at 200 ms has to be longer than 240 ms.
        EXPECT_GT(d->lengthMs(), e.startMs + 40) << e.asset;
        // It dies away rather than clicking off.
        int tail = 0;
        // The last 48 samples are 1 ms at 48 kHz, and the limit of 1056 is about 3% of full scale.
        for (std::size_t i = d->size() - 48; i < d->size(); ++i)
            tail = std::max(tail, std::abs(int(d->samples[i])));
        EXPECT_LT(tail, 33 * 32) << e.asset;
    }
    EXPECT_EQ(lib.made(), 42u);
    // Equal pointers show that a second load shares the first result instead of making the sound
    // again.
    EXPECT_EQ(lib.load(SoundMaster::effectTable().front().asset), lib.load(SoundMaster::effectTable().front().asset));
}

TEST(SynthSoundLibrary, EveryTrackIsALoopOfTwentyToSixtySeconds)
{
    std::set<std::string> names;
    for (const auto& e : SoundMaster::musicTable()) {
        auto s = MusicSynth::song(e.asset);
        ASSERT_TRUE(s) << e.asset;
        EXPECT_GE(s->loopMs(), 20000) << e.asset;
        EXPECT_LE(s->loopMs(), 60000) << e.asset;
        // The loop begins where the catalogue starts every lap.
        EXPECT_EQ(s->leadInMs, e.startMs) << e.asset;
        names.insert(e.asset);
    }
    EXPECT_EQ(names.size(), 7u);
    auto tempo = [](const char* n) { return MusicSynth::song(n)->bpm; };
    EXPECT_GT(tempo("BGM_FEVER"), tempo("BGM_MAIN"));
    for (const char* calm : {"BGM_KIWAMI", "BGM_END2", "BGM_END"})
        EXPECT_LT(tempo(calm), tempo("BGM_MAIN")) << calm;
}

TEST(SynthSoundLibrary, ATrackRunsOnFromItsEndIntoItsStartOffset)
{
    auto song = *MusicSynth::song("BGM_TITLE");
    rt::SoundData d = MusicSynth::render(song);
    std::size_t lead = rt::SoundData::msToFrames(song.leadInMs);
    // The data is the lead-in followed by one loop. With a lead-in of 700 ms, the first 33600
    // samples repeat the last 33600, so jumping from the end back to the offset continues the same
    // waveform.
    std::size_t loop = d.size() - lead;
    EXPECT_NEAR(double(loop), song.loopMs() * 48, 1);
    // The lead-in is the loop's own end, so the end of the data and the start of the loop meet.
    for (std::size_t i = 0; i < lead; i += 997)
        EXPECT_EQ(d.samples[i], d.samples[loop + i]);
    EXPECT_GT(peakOf(d), 0.2);
}

TEST(SynthSoundLibrary, AnUnknownAssetIsMissingAndNothingIsKept)
{
    SynthSoundLibrary lib;
    EXPECT_EQ(lib.load("BGM_NOPE"), nullptr);
    EXPECT_EQ(lib.made(), 0u);
}

TEST(SynthSoundLibrary, PreparingInTheBackgroundMakesEveryAssetOnceAndLoadsShareIt)
{
    SynthSoundLibrary lib;
    lib.prepareInBackground({"SYSTEM_BUTTON", "EFFECT_PI", "NOT_A_SOUND", "SYSTEM_GETCOIN"});
    // This load may come before or after the worker reaches the asset; either way both must end up
    // with one shared sound.
    auto early = lib.load("EFFECT_PI");
    lib.finishPreparing();
    // Four names were given, but the unknown one makes nothing and is not counted.
    EXPECT_EQ(lib.made(), 3u);
    EXPECT_EQ(lib.load("EFFECT_PI"), early);
    EXPECT_TRUE(lib.load("SYSTEM_GETCOIN"));
}

TEST(SynthSoundLibrary, ATrackIsMadeOnTheWorkerAndAnEffectWhereItIsAskedFor)
{
    SynthSoundLibrary lib;
    bool pending = false;
    EXPECT_EQ(lib.loadWhenReady("BGM_TITLE", pending), nullptr);
    EXPECT_TRUE(pending) << "the caller goes on while the track is made";
    auto track = lib.load("BGM_TITLE"); // waits for the worker
    ASSERT_TRUE(track);
    EXPECT_EQ(lib.loadWhenReady("BGM_TITLE", pending), track);
    EXPECT_FALSE(pending);
    EXPECT_TRUE(lib.loadWhenReady("SYSTEM_BUTTON", pending));
    EXPECT_FALSE(pending);
    // Null with pending false means the sound will not come, unlike the null with pending true
    // above, which means not yet.
    EXPECT_EQ(lib.loadWhenReady("BGM_NOPE", pending), nullptr);
    EXPECT_FALSE(pending) << "nothing can make it, so nobody waits for it";
}
