/*
 * Drives a SoundMaster_capsule over a SoundMaster that plays made-up sounds on a silent device,
 * then reads the outcome from the catalogue's own entries. Requests go in by SOUND_ID, while
 * entries are looked up by that number as text. Time moves when a test calls vs.frames, so
 * requests with no frame between them fall on the same instant. The instance and the listener
 * belong to the class rather than to one object, which the last two tests rely on.
 */
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster.h"
#include "sound/SoundMaster_capsule.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
struct Capsule : ::testing::Test {
    nltest::VirtualStage vs;
    std::unique_ptr<rt::AudioDevice> device = rt::AudioDevice::openSilent();
    std::shared_ptr<nltest::FakeLibrary> lib = std::make_shared<nltest::FakeLibrary>();
    // Declared before the capsule, which is built on a bare pointer to it, so the capsule is
    // destroyed first.
    std::unique_ptr<SoundMaster> cat;
    std::unique_ptr<SoundMaster_capsule> cap;

    void SetUp() override
    {
        for (const auto* table : {&SoundMaster::musicTable(), &SoundMaster::effectTable()})
            for (const auto& e : *table)
                lib->sounds[e.asset] = nltest::levelSound(2000, 0.5);
        cat = std::make_unique<SoundMaster>(device.get(), lib);
        cat->sm->isChudan = [] { return false; };
        cap = std::make_unique<SoundMaster_capsule>(cat.get());
    }
    MySound* entry(const std::string& name) { return cat->sm->getSE(name); }
    double pos(const std::string& name) { return device->positionMs(entry(name)->soundChannel()); }
};
} // namespace

TEST_F(Capsule, SixClicksPlayTheFiveCopiesThenRestartTheFirst)
{
    for (int i = 0; i < 5; ++i) {
        cap->playSE(SOUND_ID::EFFECT_KACHI);
        vs.frames(1);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entry("37_" + std::to_string(i))->playFlg, 1) << i;
    // The first copy has run for five frames by now and its 2000 ms are far from over, so a
    // smaller position means it was restarted.
    double before = pos("37_0");
    cap->playSE(SOUND_ID::EFFECT_KACHI);
    EXPECT_LT(pos("37_0"), before);
    // The count starts over with the copies: after six clicks it reads 1, not 6.
    EXPECT_EQ(cap->kachiCount(), 1);
}

TEST_F(Capsule, ClicksAndJumpsCountSeparately)
{
    for (int i = 0; i < 3; ++i) {
        cap->playSE(SOUND_ID::EFFECT_KACHI);
        cap->playSE(SOUND_ID::EFFECT_JUMP);
    }
    EXPECT_EQ(cap->kachiCount(), 3);
    EXPECT_EQ(cap->jumpCount(), 3);
    EXPECT_EQ(entry("38_2")->playFlg, 1);
    EXPECT_EQ(entry("38_3")->playFlg, 0);
}

TEST_F(Capsule, StoppingTheBareClickNumberStopsNothing)
{
    cap->playSE(SOUND_ID::EFFECT_KACHI);
    // The clicks are registered as 37_0 to 37_4, so a stop for plain 37 finds no entry. The shine
    // has an entry under its own number and does stop.
    cap->stopSE(SOUND_ID::EFFECT_KACHI);
    EXPECT_EQ(entry("37_0")->playFlg, 1);
    cap->playSE(SOUND_ID::EFFECT_SHINE);
    cap->stopSE(SOUND_ID::EFFECT_SHINE);
    EXPECT_EQ(entry("35")->playFlg, 0);
}

TEST_F(Capsule, FiveQuickClicksFillTheCacheAndStopAnotherCachedEffect)
{
    cap->playSE(SOUND_ID::EFFECT_SHINE);
    vs.frames(1);
    for (int i = 0; i < 5; ++i)
        cap->playSE(SOUND_ID::EFFECT_KACHI);
    // The shine and five copies would make six; the cache ends at five, and the shine is the one
    // that was dropped and stopped.
    EXPECT_EQ(cat->sm->cacheSEArray().count("35"), 0u);
    EXPECT_EQ(entry("35")->playFlg, 0);
    EXPECT_EQ(cat->sm->cacheSEArray().size(), 5u);
}

TEST_F(Capsule, ZeroMillisecondsChangeTheMusicAtOnceOtherwiseItFades)
{
    cap->playFadeBGM(SOUND_ID::BGM_TITLE);
    MySound* title = cat->sm->getBGM("4");
    EXPECT_EQ(title->fadeFlg, MySound::FADE_NONE);
    EXPECT_DOUBLE_EQ(title->soundTran, 0.7);
    // The title is already the current track, so asking for it again starts no fade, even with a
    // length given.
    cap->playFadeBGM(SOUND_ID::BGM_TITLE, 1000);
    EXPECT_EQ(title->fadeFlg, MySound::FADE_NONE);
    cap->playFadeBGM(SOUND_ID::BGM_MAIN, 1000);
    EXPECT_EQ(cat->sm->getBGM("2")->fadeFlg, MySound::FADE_IN);
    cap->stopFadeBGM(500);
    EXPECT_EQ(cat->sm->getBGM("2")->fadeFlg, MySound::FADE_OUT);
    cap->stopFadeBGM();
    EXPECT_EQ(cat->sm->nowBGM(), "");
    cap->stopFadeBGM();
    EXPECT_EQ(cat->sm->nowBGM(), "");
}

TEST_F(Capsule, TheFirstOneBuiltIsTheInstance)
{
    EXPECT_EQ(SoundMaster_capsule::getInstance(), cap.get());
    SoundMaster_capsule second(cat.get());
    EXPECT_EQ(SoundMaster_capsule::getInstance(), cap.get());
}

TEST_F(Capsule, OneBuiltWithoutACatalogueTakesTheApplicationObjectsAndItsListenerHearsEveryRequest)
{
    std::vector<std::pair<SoundMaster_capsule::Kind, std::int32_t>> heard;
    SoundMaster_capsule::setListener([&](SoundMaster_capsule::Kind k, std::int32_t id, double) { heard.emplace_back(k, id); });
    {
        SoundMaster_capsule orphan(nullptr); // no application object: silent
        orphan.playSE(SOUND_ID::SYSTEM_BUTTON);
        EXPECT_EQ(entry("11")->playFlg, 0);
    }
    Main main;
    main.soundMaster = cat.get();
    SoundMaster_capsule late(nullptr);
    late.playSE(SOUND_ID::SYSTEM_BUTTON);
    late.playFadeBGM(SOUND_ID::BGM_MAIN);
    EXPECT_EQ(entry("11")->playFlg, 1);
    EXPECT_EQ(cat->sm->nowBGM(), "2");
    // The listener holds a reference to the local list, so it has to be removed before the list
    // goes out of scope.
    SoundMaster_capsule::setListener({});
    using K = SoundMaster_capsule::Kind;
    EXPECT_EQ(heard, (std::vector<std::pair<K, std::int32_t>>{
                         {K::SE, SOUND_ID::SYSTEM_BUTTON}, {K::SE, SOUND_ID::SYSTEM_BUTTON}, {K::BGM, SOUND_ID::BGM_MAIN}}));
}
