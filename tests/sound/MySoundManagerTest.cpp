/*
 * Checks the sound engine's registry, its playback of music and effects, and its cache of loaded
 * effects. Assets are loaded on first play; a played effect stays in a cache of at most five
 * entries until it is evicted, stopped or cleaned up, while one music track at a time is current.
 * The last tests run the engine with no audio device and with one that is destroyed first, where
 * the current track is still tracked but nothing sounds.
 */
#include "sound/MySoundManager.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Engine : ::testing::Test, nltest::EngineFixture {
    void SetUp() override
    {
        // Seven short effects are more than the cache's five places, so tests can overfill it.
        for (int i = 1; i <= 7; ++i)
            sm->addSE("e" + std::to_string(i), "short", 0, 1, 1.0);
        sm->addSE("lasting", "long", 0, 1, 1.5);
        sm->addSE("offset", "second", 100, 1, 1.0);
        sm->addBGM("A", "long", 0, 30000, 1.0);
        sm->addBGM("T", "long", 700, 30000, 0.7);
        sm->addBGM("lapping", "second", 700, 30000, 1.0);
    }
    MySound* se(int i) { return sm->getSE("e" + std::to_string(i)); }
    bool cached(const std::string& name) { return sm->cacheSEArray().count(name) > 0; }
};
} // namespace

TEST_F(Engine, TheFirstRegistrationStandsAndVolumesAreCappedAt2Point5)
{
    sm->addSE("e1", "long", 0, 1, 0.3);
    // A loop count of 0 is raised to 1, and the volume of 3.0 is cut to 2.5.
    sm->addSE("loud", "short", 0, 0, 3.0);
    sm->addSE("", "short", 0, 1, 1.0);
    EXPECT_EQ(se(1)->asset(), "short");
    EXPECT_EQ(se(1)->defVol, 1.0);
    EXPECT_EQ(sm->getSE("loud")->defVol, 2.5);
    EXPECT_EQ(sm->getSE("loud")->loops, 1);
    EXPECT_EQ(sm->getSE(""), nullptr);
    // Nine effects from SetUp plus "loud"; the repeated e1 and the empty name add nothing.
    EXPECT_EQ(sm->seCount(), 10u);
    // Nothing is loaded before it first plays.
    EXPECT_TRUE(lib->loads.empty());
}

TEST_F(Engine, UnregisteredNamesDoNothing)
{
    sm->playBGM("A");
    sm->playBGM("nope");
    sm->playFadeBGM("nope", 500);
    sm->playSE("nope");
    sm->stopSE("nope");
    // An unknown name is turned down before the current track is stopped, so A plays on.
    EXPECT_EQ(sm->nowBGM(), "A");
    EXPECT_EQ(sm->getBGM("A")->playFlg, 1);
    EXPECT_TRUE(sm->cacheSEArray().empty());
}

TEST_F(Engine, MusicAndEffectsStartAtTheirOffsetAndVolume)
{
    sm->playBGM("T");
    sm->playSE("offset");
    EXPECT_DOUBLE_EQ(pos(sm->getBGM("T")), 700);
    EXPECT_DOUBLE_EQ(gain(sm->getBGM("T")), 0.7);
    EXPECT_DOUBLE_EQ(pos(sm->getSE("offset")), 100);
}

TEST_F(Engine, EveryLapOfAMusicTrackBeginsAtItsStartOffset)
{
    MySound* t = sm->getBGM("lapping");
    sm->playBGM("lapping");
    frames(24); // laps of 300 ms: 700 .. 1000
    // 1000 ms of playing is three laps of 300 ms plus 100 ms, which puts the position at 700 + 100
    // = 800.
    EXPECT_EQ(t->loop_cnt, 3);
    EXPECT_EQ(t->playFlg, 1);
    EXPECT_NEAR(pos(t), 800, 0.01);
}

TEST_F(Engine, AnEffectThatEndsByItselfStaysLoadedAndCached)
{
    sm->playSE("e1");
    frames(12);
    // Ending by itself releases only the channel; the loaded sound stays, ready to be played
    // again.
    EXPECT_EQ(se(1)->playFlg, 0);
    EXPECT_FALSE(se(1)->hasChannel());
    EXPECT_TRUE(se(1)->loaded());
    EXPECT_TRUE(cached("e1"));
}

TEST_F(Engine, ASixthEffectStopsTheOneStartedLongestAgoEvenWhileItSounds)
{
    for (int i = 1; i <= 5; ++i) {
        sm->playSE("e" + std::to_string(i));
        // The frame between two starts gives each effect a different age, so e1 is clearly the
        // oldest.
        frames(1);
    }
    // Makes sure that e1 is still sounding, so the eviction below really cuts off a playing
    // effect.
    ASSERT_EQ(se(1)->playFlg, 1);
    sm->playSE("e6");
    EXPECT_EQ(sm->cacheSEArray().size(), 5u);
    EXPECT_FALSE(cached("e1"));
    EXPECT_TRUE(cached("e6"));
    EXPECT_EQ(se(1)->playFlg, 0);
    EXPECT_FALSE(se(1)->loaded());
    EXPECT_FALSE(se(1)->hasChannel());
}

// A replay must not stop the entry the full way: that would take it out of the cache, and
// playing a cached effect again would evict another one.
TEST_F(Engine, ReplayingACachedEffectRestartsOnlyItsChannelAndEvictsNothing)
{
    for (int i = 1; i <= 5; ++i)
        sm->playSE("e" + std::to_string(i));
    frames(2);
    std::size_t loads = lib->loads.size();
    sm->playSE("e3");
    EXPECT_EQ(sm->cacheSEArray().size(), 5u);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(cached("e" + std::to_string(i))) << i;
    // An unchanged load count shows that the replay used the sound already in memory.
    EXPECT_EQ(lib->loads.size(), loads);
    EXPECT_DOUBLE_EQ(pos(se(3)), 0);
}

TEST_F(Engine, AnEffectPlayedAgainWhileSoundingRestartsFromItsOffset)
{
    MySound* s = sm->getSE("offset");
    sm->playSE("offset");
    frames(6);
    // The offset of 100 ms plus six frames, or 250 ms, makes 350.
    EXPECT_NEAR(pos(s), 350, 0.01);
    sm->playSE("offset");
    EXPECT_DOUBLE_EQ(pos(s), 100);
    EXPECT_EQ(s->playFlg, 1);
}

TEST_F(Engine, TheCacheAgesEffectsOnTheMonotonicClockNotTheDeviceClock)
{
    sm->playSE("e1");
    frames(1);
    // The player sets the device clock back an hour.
    vs.clock.setEpoch(vs.clock.epochMs() - 3600000);
    // By the device clock these would now look an hour older than e1, and one of them would be
    // evicted in its place.
    for (int i = 2; i <= 5; ++i)
        sm->playSE("e" + std::to_string(i));
    sm->playSE("e6");
    EXPECT_FALSE(cached("e1"));
    EXPECT_TRUE(cached("e2"));
}

TEST_F(Engine, SwitchingEffectsOffKeepsThemPlayingAtVolumeZero)
{
    MySound* s = sm->getSE("lasting");
    sm->playSE("lasting");
    frames(2);
    sm->volOffSE();
    double at = pos(s);
    frames(12);
    EXPECT_EQ(gain(s), 0);
    EXPECT_EQ(s->playFlg, 1);
    EXPECT_GT(pos(s), at);
    // An effect started while effects are off runs silently and is heard once they are switched
    // on, as the last check shows.
    sm->playSE("e1");
    EXPECT_EQ(gain(se(1)), 0);
    sm->volOnSE();
    EXPECT_EQ(gain(s), 1.5);
    EXPECT_EQ(gain(se(1)), 1.0);
}

TEST_F(Engine, StoppingOneOrAllEffectsUnloadsThemAndEmptiesTheCache)
{
    sm->playSE("e1");
    sm->playSE("e2");
    sm->stopSE("e1");
    EXPECT_FALSE(se(1)->loaded());
    EXPECT_FALSE(cached("e1"));
    // A stop forgets the position, whereas a suspend keeps it for resuming.
    EXPECT_DOUBLE_EQ(se(1)->chudan_position, 0);
    sm->stopSEAll();
    EXPECT_TRUE(sm->cacheSEArray().empty());
    EXPECT_FALSE(se(2)->hasChannel());
}

TEST_F(Engine, NoPlayDelAllUnloadsWhatIsIdleAndLeavesWhatPlays)
{
    sm->playBGM("A");
    sm->playSE("e1");
    sm->playSE("lasting");
    // After half a second e1 has ended but is still loaded, while "lasting" and the music are
    // playing.
    frames(12);
    ASSERT_EQ(se(1)->playFlg, 0);
    sm->no_play_del_all();
    EXPECT_FALSE(se(1)->loaded());
    EXPECT_FALSE(cached("e1"));
    EXPECT_TRUE(cached("lasting"));
    EXPECT_EQ(sm->getSE("lasting")->playFlg, 1);
    EXPECT_EQ(sm->getBGM("A")->playFlg, 1);
    EXPECT_EQ(sm->nowBGM(), "A");
}

TEST_F(Engine, ClearingTheCurrentTrackStopsItAndLeavesNoTrack)
{
    sm->playBGM("A");
    // Clearing goes beyond unloading: the name of the current track is reset too.
    sm->clearBGM("A");
    EXPECT_EQ(sm->nowBGM(), "");
    EXPECT_FALSE(sm->getBGM("A")->loaded());
    sm->playSE("e1");
    sm->clearSEAll();
    EXPECT_FALSE(se(1)->loaded());
}

// A missing asset leaves its entries silent without stopping anything else.
TEST_F(Engine, AMissingAssetMakesItsEntriesSilentAndHarmless)
{
    sm->addBGM("M", "no such asset", 0, 30000, 1.0);
    sm->addSE("m", "no such asset", 0, 1, 1.0);
    sm->playFadeBGM("M", 1000);
    sm->playSE("m");
    sm->playSE("e1");
    frames(24);
    // The track becomes current although it cannot play, so the name and playFlg have to be read
    // separately.
    EXPECT_EQ(sm->nowBGM(), "M");
    EXPECT_EQ(sm->getBGM("M")->playFlg, 0);
    EXPECT_FALSE(sm->getSE("m")->hasChannel());
    // With no channel there is nothing to fade, so the track ends in this call, without a frame
    // being run.
    sm->stopFadeBGM(1000);
    EXPECT_EQ(sm->nowBGM(), "");
    sm->playBGM("A");
    EXPECT_EQ(gain(sm->getBGM("A")), 1.0);
}

// Passing nullptr as the device is a supported way to run the engine: tracks are registered,
// chosen and ended as usual, but no entry gets a channel or a raised playFlg.
TEST(EngineWithoutDevice, NothingSoundsButTheCurrentTrackIsKeptAndEndsAtOnce)
{
    nltest::VirtualStage vs;
    auto lib = std::make_shared<nltest::FakeLibrary>();
    lib->sounds["x"] = nltest::levelSound(100, 0.5);
    MySoundManager sm(nullptr, lib);
    // This test builds the engine without the fixture, so it supplies the suspend query itself.
    sm.isChudan = [] { return false; };
    sm.addBGM("A", "x", 0, 30000, 1.0);
    sm.addBGM("B", "x", 0, 30000, 1.0);
    sm.addSE("e", "x", 0, 1, 1.0);
    sm.playFadeBGM("A", 1000);
    sm.playSE("e");
    vs.frames(10);
    EXPECT_EQ(sm.nowBGM(), "A");
    EXPECT_EQ(sm.getBGM("A")->playFlg, 0);
    EXPECT_FALSE(sm.getBGM("A")->hasChannel());
    EXPECT_EQ(sm.getSE("e")->playFlg, 0);
    sm.playBGM("B");
    EXPECT_EQ(sm.nowBGM(), "B");
    sm.stopFadeBGM(1000); // no channel to fade: the track ends at once
    EXPECT_EQ(sm.nowBGM(), "");
}

TEST(EngineWithoutDevice, ADeviceThatGoesFirstLeavesTheEngineSilentNotDangling)
{
    nltest::VirtualStage vs;
    auto lib = std::make_shared<nltest::FakeLibrary>();
    lib->sounds["x"] = nltest::levelSound(1000, 0.5);
    auto device = rt::AudioDevice::openSilent();
    auto sm = std::make_unique<MySoundManager>(device.get(), lib);
    sm->isChudan = [] { return false; };
    sm->addBGM("A", "x", 0, 30000, 1.0);
    sm->playFadeBGM("A", 1000);
    // The device goes away in the middle of a fade-in. The engine's pointer must become null,
    // because the frames and the stopBGM below still work on the track that was playing.
    device.reset();
    EXPECT_EQ(sm->device(), nullptr);
    vs.frames(5);
    sm->stopBGM();
    EXPECT_EQ(sm->nowBGM(), "");
}
