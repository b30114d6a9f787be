/*
 * Checks the sound catalogue itself: what it registers, how the saved switches turn effects and
 * music off, and how start offsets, fades and the device pause behave. SetUp gives every asset a
 * 1000 ms sound and connects the catalogue's settings to an in-memory map, so a test sets up a
 * saved state by filling the map and then calls muteSet or applyStartSwitches. Results are read
 * from the entries' fields or from the device, whose clock moves with vs.frames at 24 frames a
 * second.
 */
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {
// A catalogue over short stand-ins for every asset, with an app-wide store of plain integers.
struct Catalogue : ::testing::Test {
    nltest::VirtualStage vs;
    std::unique_ptr<rt::AudioDevice> device = rt::AudioDevice::openSilent();
    std::shared_ptr<nltest::FakeLibrary> lib = std::make_shared<nltest::FakeLibrary>();
    // The settings callbacks reach this map through the fixture, so it outlives the catalogue and
    // can serve a second one in the same test.
    std::map<std::string, std::int32_t> store;
    std::unique_ptr<SoundMaster> cat;

    void SetUp() override
    {
        for (const auto* table : {&SoundMaster::musicTable(), &SoundMaster::effectTable()})
            for (const auto& e : *table)
                lib->sounds[e.asset] = nltest::levelSound(1000, 0.5);
        SoundSettings settings;
        settings.getInt = [this](const std::string& k) {
            auto it = store.find(k);
            // A key that was not stored reads as 0, so an absent switch and one saved as 0 look
            // the same to the catalogue.
            return it == store.end() ? 0 : it->second;
        };
        settings.setInt = [this](const std::string& k, std::int32_t v) { store[k] = v; };
        cat = std::make_unique<SoundMaster>(device.get(), lib, settings);
        cat->sm->isChudan = [] { return false; };
    }
    // Gives null for a number without an entry of its own, as with the two rapid effects; off()
    // must not be handed such a result.
    MySound* se(std::int32_t id) { return cat->sm->getSE(std::to_string(id)); }
    MySound* bgm(std::int32_t id) { return cat->sm->getBGM(std::to_string(id)); }
    bool off(MySound* s) { return s->offFlg == 1; }
};
} // namespace

TEST_F(Catalogue, RegistersFiftyEffectsAndSevenTracksUnderTheirNumbers)
{
    // Fifty is 40 single effects plus five copies of each of the two rapid ones.
    EXPECT_EQ(cat->sm->seCount(), 50u);
    EXPECT_EQ(cat->sm->bgmCount(), 7u);
    struct Row {
        std::int32_t id;
        bool music;
        const char* asset;
        double volume;
        double startMs;
    } rows[] = {
        {SOUND_ID::BGM_MAIN, true, "BGM_MAIN", 1.0, 0},
        {SOUND_ID::BGM_TITLE, true, "BGM_TITLE", 0.7, 700},
        {SOUND_ID::BGM_KIWAMI, true, "BGM_KIWAMI", 1.0, 80},
        {SOUND_ID::BGM_END2, true, "BGM_END2", 1.5, 240},
        {SOUND_ID::BGM_TAIRYO, true, "BGM_TAIRYO", 1.0, 0},
        {SOUND_ID::SYSTEM_BUTTON, false, "SYSTEM_BUTTON", 1.5, 0},
        {SOUND_ID::SYSTEM_GETCOIN, false, "SYSTEM_GETCOIN", 0.3, 0},
        {SOUND_ID::SYSTEM_PICKUP, false, "SYSTEM_PICKUP", 0.7, 0},
        {SOUND_ID::SYSTEM_GOMI1, false, "SYSTEM_GOMI1", 1.5, 200},
        {SOUND_ID::EFFECT_UCHIWA, false, "EFFECT_UCHIWA", 1.3, 0},
        {SOUND_ID::EFFECT_FIRE1, false, "EFFECT_FIRE1", 2.5, 0},
        {SOUND_ID::EFFECT_BURST, false, "EFFECT_BURST", 0.7, 0},
        {SOUND_ID::EFFECT_KYOZETSU, false, "EFFECT_KYOZETSU", 1.0, 0},
    };
    for (const Row& r : rows) {
        MySound* s = r.music ? bgm(r.id) : se(r.id);
        ASSERT_NE(s, nullptr) << r.asset;
        EXPECT_EQ(s->asset(), r.asset);
        EXPECT_DOUBLE_EQ(s->defVol, r.volume) << r.asset;
        EXPECT_DOUBLE_EQ(s->startTime, r.startMs) << r.asset;
        EXPECT_EQ(s->loops, r.music ? 30000 : 1) << r.asset;
    }
}

TEST_F(Catalogue, TheTwoRapidEffectsExistOnlyAsFiveCopiesEach)
{
    for (std::int32_t id : {SOUND_ID::EFFECT_KACHI, SOUND_ID::EFFECT_JUMP}) {
        EXPECT_EQ(se(id), nullptr);
        for (int i = 0; i < 5; ++i) {
            MySound* c = cat->sm->getSE(std::to_string(id) + "_" + std::to_string(i));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->defVol, 1.0);
        }
    }
    // The plain numbers have no entry, so these calls start nothing and the cache stays empty.
    cat->playSE("37");
    cat->playSE("38");
    EXPECT_TRUE(cat->sm->cacheSEArray().empty());
}

TEST_F(Catalogue, SoundNgOneSwitchesBothOffAnythingElseOn)
{
    // The 1 comes first so that the 0 after it has something to switch back on. The value is read
    // afresh at each muteSet.
    for (auto [value, expectOff] : {std::pair{1, true}, {0, false}, {2, false}}) {
        store["soundNg"] = value;
        cat->muteSet();
        EXPECT_EQ(off(se(SOUND_ID::SYSTEM_BUTTON)), expectOff) << value;
        EXPECT_EQ(off(bgm(SOUND_ID::BGM_MAIN)), expectOff) << value;
    }
}

TEST_F(Catalogue, TheOldSwitchIsCopiedOnceThenTheTwoSwitchesAreIndependent)
{
    // With no ini2 stored, the start copies soundNg into seNg and bgmNg and sets ini2 to mark the
    // copy as done.
    store = {{"ini", 1}, {"soundNg", 1}};
    cat->applyStartSwitches();
    EXPECT_EQ(store["ini2"], 1);
    EXPECT_EQ(store["seNg"], 1);
    EXPECT_EQ(store["bgmNg"], 1);
    EXPECT_TRUE(off(se(SOUND_ID::SYSTEM_BUTTON)));
    EXPECT_TRUE(off(bgm(SOUND_ID::BGM_MAIN)));

    // Next start: the player switched effects back on in the settings.
    store["seNg"] = 0;
    // The second catalogue works on the same map. soundNg is still 1, but ini2 is set, so seNg
    // keeps its 0 and is not overwritten by another copy.
    auto next = std::make_unique<SoundMaster>(device.get(), lib, cat->settings);
    next->applyStartSwitches();
    EXPECT_EQ(store["bgmNg"], 1);
    EXPECT_FALSE(off(next->sm->getSE("11")));
    EXPECT_TRUE(off(next->sm->getBGM("2")));
}

TEST_F(Catalogue, SwitchValuesOtherThanZeroAndOneChangeNothing)
{
    // With ini2 set, no copy replaces these values. Effects are switched off beforehand and music
    // is left on, so both unchanged states can be told apart.
    store = {{"ini2", 1}, {"seNg", 7}, {"bgmNg", -1}};
    cat->volOffSE();
    cat->applyStartSwitches();
    EXPECT_TRUE(off(se(SOUND_ID::SYSTEM_BUTTON)));
    EXPECT_FALSE(off(bgm(SOUND_ID::BGM_MAIN)));
}

TEST_F(Catalogue, StartOffsetsHoldOnEveryLap)
{
    cat->playBGM("4");
    vs.frames(24); // 1000 ms: laps of 300 ms from 700 ms
    // 1000 ms is three laps of 300 ms plus 100 ms, and 700 + 100 gives 800.
    EXPECT_NEAR(device->positionMs(bgm(SOUND_ID::BGM_TITLE)->soundChannel()), 800, 0.01);
    cat->playSE("26");
    // No frame has passed since the call, so the position is exactly the start offset.
    EXPECT_DOUBLE_EQ(device->positionMs(se(SOUND_ID::SYSTEM_GOMI1)->soundChannel()), 200);
}

TEST_F(Catalogue, StoppingAllOutputPausesTheDevice)
{
    cat->stopAllOutput();
    EXPECT_TRUE(device->outputPaused());
    cat->startAllOutput();
    EXPECT_FALSE(device->outputPaused());
}

TEST_F(Catalogue, TheDefaultFadesAreOneSecond)
{
    cat->playFadeBGM("2");
    // A fade of 1000 ms has ten steps, so the length is counted in steps of 100 ms.
    EXPECT_EQ(bgm(SOUND_ID::BGM_MAIN)->fadeLen, 10);
    // Thirty frames are 1250 ms, enough for the fade-in to finish before the fade-out is asked
    // for.
    vs.frames(30);
    cat->stopFadeBGM();
    EXPECT_EQ(bgm(SOUND_ID::BGM_MAIN)->fadeLen, 10);
}
