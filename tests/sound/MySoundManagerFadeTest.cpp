/*
 * Checks how background music fades in and out, and how fades interact with track changes, the
 * music switch and the two mute flags. Tests start or stop a track, run a number of frames and
 * then read the volume, position and fade state of the MySound entries. A fade advances with the
 * frames, in steps tied to the playback position, so the number of frames run decides which step
 * is reached.
 */
#include "sound/MySoundManager.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Track A is registered at volume 1.0 and B at 0.8, so B shows whether a fade scales with the
// registered volume.
struct Fades : ::testing::Test, nltest::EngineFixture {
    MySound* a = nullptr;
    MySound* b = nullptr;
    void SetUp() override
    {
        sm->addBGM("A", "long", 0, 30000, 1.0);
        sm->addBGM("B", "long", 0, 30000, 0.8);
        a = sm->getBGM("A");
        b = sm->getBGM("B");
    }
};
} // namespace

TEST_F(Fades, AFadeInStepsATenthEachNew100msOfPlaybackAndEndsAtTheRegisteredVolume)
{
    // Both times give ten steps: the 50 ms beyond the last full hundred add none.
    for (double msec : {1000.0, 1050.0}) {
        // Without this stop the second round would ask for the track that is already current,
        // which starts no new fade.
        sm->stopBGM();
        sm->playFadeBGM("A", msec);
        EXPECT_EQ(a->soundTran, 0);
        EXPECT_EQ(gain(a), 0);
        auto seen = stepsUntil(a, [&] { return a->fadeFlg == MySound::FADE_NONE; });
        ASSERT_EQ(seen.size(), 10u) << msec;
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(seen[std::size_t(i)], 0.1 * (i + 1), 1e-12) << msec;
        // Compared exactly, since the last step sets the registered volume; adding 0.1 ten times
        // in floating point would fall just short of 1.0.
        EXPECT_EQ(seen[9], 1.0);
        EXPECT_EQ(gain(a), 1.0);
        // One step per new 100 ms of the playhead: the tenth lands in its tenth interval.
        EXPECT_GT(pos(a), 900);
        EXPECT_LE(pos(a), 1000 + 1000.0 / 24);
    }
}

TEST_F(Fades, AFadeOutStepsDownFromTheCurrentVolumeAndItsLastStepEndsTheTrack)
{
    sm->playBGM("B");
    frames(3);
    sm->stopFadeBGM(1000);
    auto seen = stepsUntil(b, [&] { return b->playFlg == 0; });
    // From 0.8 in steps of 0.08 the volumes run 0.72, 0.64 and so on to 0.08. The tenth step ends
    // the track instead of showing a zero.
    ASSERT_EQ(seen.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(seen[std::size_t(i)], 0.8 - 0.08 * (i + 1), 1e-12);
    EXPECT_EQ(sm->nowBGM(), "");
    EXPECT_FALSE(b->hasChannel());
    EXPECT_FALSE(b->loaded());
}

TEST_F(Fades, BelowTenFramesASecondAFadeTakesOneStepPerFrameAndSoLonger)
{
    sm->playFadeBGM("A", 1000);
    // At 5 frames a second each frame covers 200 ms, two step intervals, but takes only one step.
    // Ten steps therefore last 2000 ms instead of 1000.
    frames(9, 5);
    EXPECT_EQ(a->fadeFlg, MySound::FADE_IN);
    frames(1, 5);
    EXPECT_EQ(a->fadeFlg, MySound::FADE_NONE);
    EXPECT_NEAR(pos(a), 2000, 0.01);
}

TEST_F(Fades, AFadeTimeBelow100msEndsOnTheFirstStep)
{
    sm->playFadeBGM("A", 50);
    // The first step falls in the first 100 ms interval, so a single frame is enough to finish.
    frames(1);
    EXPECT_EQ(a->fadeFlg, MySound::FADE_NONE);
    EXPECT_EQ(gain(a), 1.0);
}

TEST_F(Fades, AskingForTheCurrentTrackNeitherRestartsNorRefadesIt)
{
    sm->playBGM("A");
    frames(24);
    double at = pos(a);
    sm->playFadeBGM("A", 1000);
    sm->playBGM("A");
    EXPECT_EQ(a->fadeFlg, MySound::FADE_NONE);
    // No frame runs between the two readings, so a changed position could only come from a
    // restart.
    EXPECT_DOUBLE_EQ(pos(a), at);
}

// Were the request ignored, the running fade-out would leave the next screen silent.
TEST_F(Fades, AskingForTheTrackThatFadesOutBringsItBackAtFullVolume)
{
    sm->playBGM("B");
    frames(2);
    sm->stopFadeBGM(1000);
    frames(6);
    // Makes sure the request below arrives in the middle of the fade-out.
    ASSERT_EQ(b->fadeFlg, MySound::FADE_OUT);
    ASSERT_LT(b->soundTran, 0.8);
    double at = pos(b);
    // The 500 ms are not used: the track returns to 0.8 at once and plays on from its position.
    sm->playFadeBGM("B", 500);
    EXPECT_EQ(b->fadeFlg, MySound::FADE_NONE);
    EXPECT_EQ(b->soundTran, 0.8);
    EXPECT_EQ(gain(b), 0.8);
    // Two seconds, twice the length of the cancelled fade-out, so a leftover of it would have
    // ended the track.
    frames(48);
    EXPECT_EQ(sm->nowBGM(), "B");
    EXPECT_EQ(b->playFlg, 1);
    EXPECT_GT(pos(b), at);
}

TEST_F(Fades, AnotherTrackStopsTheFadingOneAtOnce)
{
    sm->playBGM("A");
    frames(2);
    sm->stopFadeBGM(1000);
    frames(3);
    sm->playFadeBGM("B", 0);
    EXPECT_EQ(a->playFlg, 0);
    EXPECT_FALSE(a->loaded());
    EXPECT_EQ(b->playFlg, 1);
    EXPECT_EQ(sm->nowBGM(), "B");
    // With a fade time of 0 the track has its full volume before any frame runs.
    EXPECT_EQ(gain(b), 0.8);
}

TEST_F(Fades, MusicSwitchedOffStartsSilentWithoutAFadeAndSwitchingOnIsHeardAtOnce)
{
    sm->volOffBGM();
    sm->playFadeBGM("A", 1000);
    EXPECT_EQ(a->fadeFlg, MySound::FADE_NONE);
    frames(30);
    EXPECT_EQ(gain(a), 0);
    EXPECT_EQ(a->playFlg, 1);
    sm->volOnBGM();
    EXPECT_EQ(gain(a), 1.0);
}

TEST_F(Fades, AFadeInWaitsWhileMusicIsSwitchedOff)
{
    sm->playFadeBGM("A", 1000);
    frames(6);
    sm->volOffBGM();
    int cnt = a->fadeCnt;
    frames(24);
    // The step counter stands still while music is off; muting, by contrast, lets a fade-in
    // advance.
    EXPECT_EQ(a->fadeCnt, cnt);
    EXPECT_EQ(gain(a), 0);
}

// Were the fade left waiting while music is off, the track would stay current, and switching
// music on later would resume a fade that should have ended.
TEST_F(Fades, AFadeOutAskedForWhileMusicIsOffEndsTheTrackAtOnce)
{
    sm->playBGM("A");
    sm->volOffBGM();
    sm->stopFadeBGM(1000);
    EXPECT_EQ(sm->nowBGM(), "");
    EXPECT_EQ(a->playFlg, 0);
    sm->volOnBGM();
    frames(24);
    EXPECT_FALSE(a->hasChannel());
}

TEST_F(Fades, ATrackSwitchedOffWhileFadingOutFadesSilentlyToItsEnd)
{
    sm->playBGM("A");
    frames(2);
    sm->stopFadeBGM(1000);
    frames(4);
    sm->volOffBGM();
    // 30 frames are 1250 ms, more than the fade needs. Unlike a fade-in, a running fade-out does
    // not wait for music to be switched on.
    frames(30);
    EXPECT_EQ(sm->nowBGM(), "");
    EXPECT_EQ(a->playFlg, 0);
}

TEST_F(Fades, WhileMutedAFadeInAdvancesSilentlyAndUnmutingPlaysTheStepItReached)
{
    sm->mute(true);
    EXPECT_TRUE(sm->isMuted());
    EXPECT_TRUE(sm->isMutedFromSystem());
    sm->playFadeBGM("A", 1000);
    frames(12);
    // Twelve frames are half a second, enough for more than three steps.
    EXPECT_GT(a->fadeCnt, 3);
    EXPECT_EQ(gain(a), 0);
    sm->unMute(true);
    EXPECT_FALSE(sm->isMuted());
    EXPECT_EQ(gain(a), a->soundTran);
    EXPECT_GT(gain(a), 0);
}

TEST_F(Fades, AFadeOutBegunWhileMutedStartsFromSilence)
{
    sm->playBGM("A");
    sm->mute();
    EXPECT_FALSE(sm->isMutedFromSystem());
    sm->stopFadeBGM(1000);
    // The fade starts from the volume heard at that moment, which is 0, so unmuting halfway does
    // not bring the track back.
    EXPECT_EQ(a->fadeVol, 0);
    frames(6);
    sm->unMute();
    EXPECT_EQ(gain(a), 0);
}

TEST_F(Fades, EitherMuteFlagKeepsTheChannelsSilentUntilBothAreCleared)
{
    sm->playBGM("A");
    sm->mute();
    sm->mute(true);
    // Clears only the flag set by mute() without an argument; the one set by mute(true) still
    // holds.
    sm->unMute();
    EXPECT_EQ(gain(a), 0);
    sm->unMute(true);
    EXPECT_EQ(gain(a), 1.0);
}
