/*
 * Checks what happens to music and effects when the app is suspended and resumed. suspend() and
 * resume() raise or lower the chudan flag and then call the engine's pause or replay functions,
 * and the tests compare positions, volumes and fade steps on both sides of the gap. While the flag
 * is up, requests to the engine are ignored and fades rest.
 */
#include "sound/MySoundManager.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

namespace {
struct Suspend : ::testing::Test, nltest::EngineFixture {
    MySound* t = nullptr;
    MySound* fx = nullptr;
    void SetUp() override
    {
        sm->addBGM("T", "long", 700, 30000, 0.7);
        sm->addBGM("B", "long", 0, 30000, 1.0);
        sm->addSE("fx", "long", 0, 1, 1.0);
        sm->addSE("idle", "short", 0, 1, 1.0);
        t = sm->getBGM("T");
        fx = sm->getSE("fx");
    }
    // The flag goes up before the engine calls, so the engine already counts as suspended when it
    // pauses its sounds.
    void suspend()
    {
        chudan = true;
        sm->chudanBGM();
        sm->chudanSEAll();
    }
    void resume()
    {
        // Lowered before the replay calls, since play requests are ignored while it is up.
        chudan = false;
        sm->rePlayBGM();
        sm->rePlaySEAll();
    }
};
} // namespace

TEST_F(Suspend, APausedTrackAndEffectContinueFromTheirPositions)
{
    sm->playBGM("T");
    sm->playSE("fx");
    frames(24);
    suspend();
    EXPECT_EQ(t->chudanFlg, 1);
    EXPECT_FALSE(t->loaded());
    // The track starts at its offset of 700 ms and plays for 24 frames, or 1000 ms, which gives
    // 1700.
    EXPECT_NEAR(t->chudan_position, 1700, 0.01);
    EXPECT_NEAR(fx->chudan_position, 1000, 0.01);
    EXPECT_TRUE(sm->cacheSEArray().empty());
    frames(48);
    resume();
    EXPECT_EQ(t->playFlg, 1);
    EXPECT_NEAR(pos(t), 1700, 0.01);
    EXPECT_NEAR(pos(fx), 1000, 0.01);
    EXPECT_EQ(gain(t), 0.7);
    // Resuming in the middle of a track does not count as a lap.
    EXPECT_EQ(t->loop_cnt, 0);
}

TEST_F(Suspend, WhileSuspendedPlayStopSwitchAndUnloadCallsChangeNothing)
{
    sm->playBGM("T");
    sm->playSE("idle");
    // Half a second, long enough for the idle effect to end by itself before the suspend.
    frames(12);
    suspend();
    sm->playBGM("B");
    sm->playFadeBGM("B", 1000);
    sm->stopBGM();
    sm->stopFadeBGM(1000);
    sm->playSE("fx");
    sm->volOffBGM();
    sm->volOffSE();
    sm->no_play_del_all();
    EXPECT_EQ(sm->nowBGM(), "T");
    // The volOffBGM call made while suspended was dropped, not stored for later.
    EXPECT_EQ(t->offFlg, 0);
    EXPECT_EQ(fx->playFlg, 0);
    EXPECT_EQ(t->chudanFlg, 1);
    // Not playing when the app left, the idle effect was unloaded and is not resumed.
    EXPECT_EQ(sm->getSE("idle")->chudanFlg, 0);
    resume();
    EXPECT_EQ(sm->getSE("idle")->playFlg, 0);
}

TEST_F(Suspend, ATrackPausedMidFadeResumesAtTheStepItReachedAndFinishesTheFade)
{
    sm->playFadeBGM("B", 1000);
    MySound* b = sm->getBGM("B");
    stepsUntil(b, [&] { return b->fadeCnt >= 4; });
    suspend();
    EXPECT_EQ(b->fadeFlg, MySound::FADE_IN);
    frames(24);
    EXPECT_EQ(b->fadeCnt, 4);
    resume();
    // Four steps of 0.1 had been taken, so the volume returns at 0.4 rather than at 0 or 1.0.
    EXPECT_NEAR(gain(b), 0.4, 1e-12);
    stepsUntil(b, [&] { return b->fadeFlg == MySound::FADE_NONE; });
    EXPECT_EQ(gain(b), 1.0);
}

TEST_F(Suspend, OnlyTheCurrentTrackResumes)
{
    sm->playBGM("T");
    frames(2);
    suspend();
    chudan = false;
    // Marks B as paused by hand, to show that the flag alone does not resume a track that is not
    // the current one.
    sm->getBGM("B")->chudanFlg = 1;
    sm->rePlayBGM();
    EXPECT_EQ(t->playFlg, 1);
    EXPECT_EQ(sm->getBGM("B")->playFlg, 0);
}

TEST_F(Suspend, TheFadeStepRestsWhileSuspended)
{
    sm->playBGM("B");
    frames(2);
    sm->stopFadeBGM(1000);
    // Only the flag is raised and chudanBGM is not called, so it is the flag that holds the fade
    // step back.
    chudan = true;
    int cnt = sm->getBGM("B")->fadeCnt;
    frames(24);
    EXPECT_EQ(sm->getBGM("B")->fadeCnt, cnt);
    EXPECT_EQ(sm->nowBGM(), "B");
}
