#include "sound/MySoundManager.h"
#include "platform/services/TempFolder.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// A library whose tracks are made elsewhere and come when a test says so; a load that would
// wait for one is recorded.
struct SlowLibrary : nltest::FakeLibrary {
    std::set<std::string> inTheMaking;
    std::vector<std::string> waitedFor;
    std::shared_ptr<const rt::SoundData> load(const std::string& asset) override
    {
        if (inTheMaking.count(asset))
            waitedFor.push_back(asset);
        return FakeLibrary::load(asset);
    }
    std::shared_ptr<const rt::SoundData> loadWhenReady(const std::string& asset, bool& pending) override
    {
        pending = inTheMaking.count(asset) > 0;
        return pending ? nullptr : FakeLibrary::load(asset);
    }
};

struct Waiting : ::testing::Test, nltest::EngineFixture {
    std::shared_ptr<SlowLibrary> slow = std::make_shared<SlowLibrary>();
    void SetUp() override
    {
        slow->sounds = lib->sounds;
        slow->inTheMaking = {"long"};
        sm = std::make_unique<MySoundManager>(device.get(), slow);
        sm->isChudan = [this] { return chudan; };
        sm->addBGM("T", "long", 700, 30000, 0.7);
        sm->addBGM("B", "second", 0, 30000, 1.0);
        sm->addSE("fx", "long", 0, 1, 1.0);
    }
    MySound* track() { return sm->getBGM("T"); }
};

} // namespace

TEST_F(Waiting, ATrackInTheMakingPlaysFromWhereItWouldBeOnceItComes)
{
    sm->playFadeBGM("T", 1000);
    EXPECT_EQ(track()->playFlg, 1);
    EXPECT_EQ(sm->nowBGM(), "T");
    EXPECT_FALSE(track()->hasChannel());
    frames(12); // half a second, the frames going on without the track
    EXPECT_FALSE(track()->hasChannel());
    EXPECT_EQ(track()->fadeCnt, 0) << "a fade waits for its track";
    EXPECT_TRUE(slow->waitedFor.empty());

    slow->inTheMaking.clear();
    frames(1);
    ASSERT_TRUE(track()->hasChannel());
    // Asked for 13 frames ago at 700 ms in; it sounds from where it would be by now, and its
    // fade-in starts with it: the first of its ten steps on this frame.
    EXPECT_NEAR(pos(track()), 700 + 13 * 1000.0 / 24, 1);
    EXPECT_EQ(track()->fadeCnt, 1);
    EXPECT_NEAR(gain(track()), 0.07, 1e-9);
    auto steps = stepsUntil(track(), [&] { return track()->fadeFlg == MySound::FADE_NONE; });
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_DOUBLE_EQ(steps.back(), 0.7);
}

TEST_F(Waiting, WhatHappensToATrackBeforeItComesHoldsWhenItDoes)
{
    struct Case {
        const char* what;
        std::function<void(Waiting&)> meanwhile;
        bool heard;
        double gain, recorded;
        double pos; // -1: not checked
    };
    const Case cases[] = {
        {"another track asked for", [](Waiting& w) { w.sm->playBGM("B"); }, false, 0, 0, -1},
        {"stopped", [](Waiting& w) { w.sm->stopBGM(); }, false, 0, 0, -1},
        {"faded out", [](Waiting& w) { w.sm->stopFadeBGM(1000); }, false, 0, 0, -1},
        {"music switched off", [](Waiting& w) { w.sm->volOffBGM(); }, true, 0, 0, -1},
        {"switched off and on", [](Waiting& w) { w.sm->volOffBGM(), w.sm->volOnBGM(); }, true, 0.7, 0.7, -1},
        {"muted", [](Waiting& w) { w.sm->mute(true); }, true, 0, 0.7, -1},
        // Paused with the app before it ever sounded, it comes back from its start offset.
        {"paused and resumed",
         [](Waiting& w) {
             w.chudan = true;
             w.sm->chudanBGM();
             w.chudan = false;
             w.sm->rePlayBGM();
         },
         true, 0.7, 0.7, 700 + 1000.0 / 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sm->playBGM("T");
        frames(2);
        c.meanwhile(*this);
        slow->inTheMaking.clear();
        frames(1);
        EXPECT_EQ(track()->hasChannel(), c.heard);
        if (c.heard) {
            EXPECT_DOUBLE_EQ(gain(track()), c.gain);
            EXPECT_DOUBLE_EQ(track()->soundTran, c.recorded);
            if (c.pos >= 0) {
                EXPECT_NEAR(pos(track()), c.pos, 1);
            }
        }
    }
}

TEST_F(Waiting, ARecordingAndAnEffectWaitForTheirSound)
{
    sm->playSE("fx");
    EXPECT_TRUE(sm->getSE("fx")->hasChannel());
    nltest::TempFolder dir;
    auto recording = rt::AudioDevice::openRecording(dir / "waiting.wav");
    ASSERT_TRUE(recording);
    MySoundManager rec(recording.get(), slow);
    rec.addBGM("T", "long", 700, 30000, 0.7);
    rec.playBGM("T");
    EXPECT_TRUE(rec.getBGM("T")->hasChannel());
    EXPECT_EQ(slow->waitedFor, (std::vector<std::string>{"long", "long"}));
}
