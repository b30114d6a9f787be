/*
 * Tests the mixer alone, with no device or clock: time passes only by the number of frames
 * rendered. Each test starts voices on constant-level data, renders a stretch, and checks the
 * samples, the voice positions or the notices collected since they were last taken. Rendering into
 * a null buffer moves the voices on without producing samples.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace rt;

namespace {
std::shared_ptr<const SoundData> level(double ms, double value)
{
    auto d = std::make_shared<SoundData>();
    d->samples.assign(SoundData::msToFrames(ms), std::int16_t(value * 32767));
    return d;
}

std::vector<std::int16_t> render(Mixer& m, std::size_t frames)
{
    std::vector<std::int16_t> out(frames * Mixer::CHANNELS);
    m.render(out.data(), frames);
    return out;
}

VoiceStart at(double startMs, double lapStartMs = 0, int laps = 1, double gain = 1)
{
    VoiceStart s;
    s.startMs = startMs;
    s.lapStartMs = lapStartMs;
    s.laps = laps;
    s.gain = gain;
    return s;
}
} // namespace

TEST(Mixer, PlaysTheDataAtItsGainAfterAShortGlide)
{
    Mixer m;
    m.start(level(1000, 0.4), at(0, 0, 1, 0.5));
    auto out = render(m, 4800);
    EXPECT_LT(std::abs(out[0]), 200);
    // Output is interleaved stereo, so this is the left sample of frame 4000, well after the
    // glide: 0.4 * 0.5 = 0.2 of full scale.
    EXPECT_NEAR(out[2 * 4000], 0.2 * 32767, 40);
    EXPECT_EQ(out[2 * 4000], out[2 * 4000 + 1]);
}

TEST(Mixer, GainsAboveOneAreClippedToTheSampleRange)
{
    Mixer m;
    m.start(level(1000, 0.6), at(0, 0, 1, 2.5));
    // Together the voices reach 0.6 * 2.5 + 0.6 * 9 = 6.9 times full scale, which must stop at
    // 32767 and not wrap round.
    m.start(level(1000, 0.6), at(0, 0, 1, 9.0));
    auto out = render(m, 4800);
    EXPECT_EQ(out[2 * 4000], 32767);
}

TEST(Mixer, StartsAtTheOffsetAndEveryLaterLapAtTheLapStart)
{
    Mixer m;
    // The first lap runs from 40 to 100 ms, the later ones from 20 to 100.
    VoiceId v = m.start(level(100, 0.3), at(40, 20, 3));
    m.render(nullptr, 48 * 60); // the first lap (60 ms) ends exactly here
    auto n = m.takeNotices();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_FALSE(n[0].complete);
    EXPECT_EQ(n[0].lapsDone, 1);
    EXPECT_DOUBLE_EQ(m.positionMs(v), 20);
    m.render(nullptr, 48 * 80 * 2); // two more laps of 80 ms each
    n = m.takeNotices();
    ASSERT_EQ(n.size(), 2u);
    EXPECT_FALSE(n[0].complete);
    EXPECT_TRUE(n[1].complete);
    EXPECT_EQ(n[1].lapsDone, 3);
    EXPECT_FALSE(m.has(v));
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(Mixer, ALapStartPastTheEndEndsTheVoiceInsteadOfLoopingOnNothing)
{
    Mixer m;
    // A lap starting at 500 ms in a 50 ms sound would have no length, so the voice completes after
    // its first lap despite the 1000 asked for.
    m.start(level(50, 0.3), at(0, 500, 1000));
    m.render(nullptr, 4800);
    auto n = m.takeNotices();
    ASSERT_EQ(n.size(), 1u);
    EXPECT_TRUE(n[0].complete);
}

TEST(Mixer, AStoppedVoiceFadesOutQuicklyAndSendsNoNotice)
{
    Mixer m;
    VoiceId v = m.start(level(100, 0.5), at(0));
    render(m, 960);
    // The voice is unknown to callers at once, although its fade is still to be rendered.
    m.stop(v);
    EXPECT_FALSE(m.has(v));
    EXPECT_EQ(m.positionMs(v), -1);
    auto out = render(m, 4800);
    EXPECT_EQ(out[2 * 1000], 0);
    EXPECT_TRUE(m.takeNotices().empty());
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(Mixer, TimePassesWithoutOutputToo)
{
    Mixer m;
    VoiceId v = m.start(level(1000, 0.5), at(100));
    m.render(nullptr, 4800);
    // 4800 frames are 100 ms, added to the start at 100.
    EXPECT_DOUBLE_EQ(m.positionMs(v), 200);
}
