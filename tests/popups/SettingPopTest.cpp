/*
 * Exercises the settings popup in a small scene of its own, with a real sound catalogue whose
 * switches are kept in the app-wide store main->so. Tests open the popup, press its parts by path,
 * and compare the clips, the stored values and the recorded sounds. The sound switches live in
 * main->so, while track, look and background live in States, so persistence is checked through
 * restart for the former and restartGame for the latter. PopTestScene::built tells whether closing
 * the popup built the scene anew.
 */
#include "PopupFixture.h"

#include "platform/Bitmap.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/SettingPop.h"
#include "save/DataIkouPop.h"
#include "sound/MySound.h"
#include "sound/SoundMaster.h"

using namespace poptest;

namespace {
// The fixture owns the catalogue and lends it to main as a plain pointer. pop is filled in while
// the scene is built, so it must be read afresh after a scene change and not kept in a local copy.
struct Settings : PopupFixture {
    SettingPop* pop = nullptr;
    std::unique_ptr<SoundMaster> sound;

    void SetUp() override
    {
        PopupFixture::SetUp();
        // As after the first run: the old single switch has been copied once already.
        main->so->data["ini2"] = SaveValue(1);
        main->so->flush();
        sound = makeSound();
        main->soundMaster = sound.get();
        // The scene comes last, so that the popup is registered with the store and the catalogue
        // already in place.
        enterScene();
    }
    void TearDown() override
    {
        // main holds only a borrowed pointer; it is cleared before the catalogue is destroyed, so
        // the base TearDown cannot reach a dead object.
        main->soundMaster = nullptr;
        sound.reset();
        PopupFixture::TearDown();
    }
    void enterScene()
    {
        enter([this](PopTestScene& s) { pop = s.popupManager->regist<SettingPop>(0); });
    }
    // The sound catalogue on a silent device, reading and writing the switches in the app-wide store.
    std::unique_ptr<SoundMaster> makeSound()
    {
        SoundSettings settings;
        // Both functions look up main->so at each call instead of keeping the store, so they
        // follow when a test points main at another one.
        settings.getInt = [this](const std::string& k) {
            auto it = main->so->data.find(k);
            // A missing key reads as 0, which means the sound is not switched off.
            return it == main->so->data.end() ? 0 : it->second.toInt();
        };
        settings.setInt = [this](const std::string& k, int32_t v) { main->so->data[k] = SaveValue(v); };
        return std::make_unique<SoundMaster>(nullptr, nullptr, settings);
    }
    void open()
    {
        popups().openPopUp<SettingPop>();
        frame(12);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(pop->stat, PopUp::STAT_OPENED);
    }
    void close()
    {
        tapAndStep(*pop->findPart("close_btn"));
        frame(8);
    }
    rt::MovieClip& clip(const std::string& path) { return pop->part<rt::MovieClip>(path); }
    std::string text(const std::string& path) { return pop->part<rt::TextField>(path).text(); }
    // The path must name an existing part. The two steps let the popup handle the tap before the
    // caller checks anything.
    void press(const std::string& path)
    {
        tap(*pop->findPart(path));
        frame(2);
    }
    int stored(const std::string& key)
    {
        auto it = main->so->data.find(key);
        return it == main->so->data.end() ? 0 : it->second.toInt();
    }
    bool effectsOff(SoundMaster& s) { return s.sm->getSE(std::to_string(SOUND_ID::SYSTEM_BUTTON))->offFlg == 1; }
    bool musicOff(SoundMaster& s) { return s.sm->getBGM(std::to_string(SOUND_ID::BGM_MAIN))->offFlg == 1; }
};
} // namespace

TEST_F(Settings, TheSwitchesActAtOnceAndOnlyTheEffectsSwitchOnIsHeard)
{
    open();
    press("_in.se_btn");
    EXPECT_EQ(stored("seNg"), 1);
    EXPECT_TRUE(effectsOff(*sound));
    EXPECT_EQ(clip("_in.se_btn").currentFrameLabel(), "FRAME_OFF");
    // Counts each switching off, of effects or music: 1 after the effects, 2 after the music, and
    // still 2 once the effects are on again.
    EXPECT_EQ(manager->soundOffCnt, 1);
    press("_in.bgm_btn");
    EXPECT_EQ(stored("bgmNg"), 1);
    EXPECT_TRUE(musicOff(*sound));
    EXPECT_EQ(manager->soundOffCnt, 2);
    press("_in.se_btn");
    EXPECT_EQ(stored("seNg"), 0);
    EXPECT_FALSE(effectsOff(*sound));
    EXPECT_EQ(clip("_in.se_btn").currentFrameLabel(), "FRAME_ON");
    EXPECT_EQ(manager->soundOffCnt, 2);
    // Every press asks for the click; with effects off it plays at volume 0.
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 3);
}

TEST_F(Settings, TheSwitchesSurviveARestart)
{
    open();
    press("_in.se_btn");
    press("_in.bgm_btn");
    close();
    MySqlLite& so = restart();
    // The settings functions read through main->so, so it must point at the store of the new run
    // before the next catalogue is asked.
    main->so = &so;
    auto next = makeSound();
    next->applyStartSwitches();
    EXPECT_TRUE(effectsOff(*next));
    EXPECT_TRUE(musicOff(*next));
    open();
    EXPECT_EQ(clip("_in.se_btn").currentFrameLabel(), "FRAME_OFF");
    EXPECT_EQ(clip("_in.bgm_btn").currentFrameLabel(), "FRAME_OFF");
}

TEST_F(Settings, ASwitchPressedWhileOpeningDoesNothing)
{
    popups().openPopUp<SettingPop>();
    // Pressed right after openPopUp, while the popup is still opening. The 12 steps that follow
    // let it finish, so a tap that was merely delayed would show up as well.
    press("_in.se_btn");
    frame(12);
    EXPECT_EQ(stored("seNg"), 0);
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 0);
}

TEST_F(Settings, TheTrackArrowsWrapOverTheUnlockedTracksAndPlayEachWithAFade)
{
    // Tracks 0 to 2 are there from the start, the ending adds 3, a final clear 4 and 5, a festival
    // 6. Locked ones are skipped: with the last two unlocks, right from 2 gives 4, 5, 6 and then
    // wraps to 0; with the festival alone, left from 0 gives 6 and then 2.
    struct Case {
        const char* name;
        std::function<void(States&)> unlock;
        int start;
        const char* arrow;
        std::vector<int> expect;
    } cases[] = {
        {"only the first three, right", [](States&) {}, 1, "_in.bgm_right_btn", {2, 0, 1}},
        {"only the first three, left", [](States&) {}, 0, "_in.bgm_left_btn", {2, 1, 0}},
        {"after the ending", [](States& s) { s.endDispFlg(1); }, 2, "_in.bgm_right_btn", {3, 0}},
        {"after a final clear and a festival", [](States& s) { s.kiwamiClearCnt(1); s.log_tairyousaiCnt(1); }, 2,
         "_in.bgm_right_btn", {4, 5, 6, 0}},
        {"after a festival only, left", [](States& s) { s.log_tairyousaiCnt(1); }, 0, "_in.bgm_left_btn", {6, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        States& s = st();
        // All cases share one player, so the unlocks of the case before are taken back first.
        s.endDispFlg(0);
        s.kiwamiClearCnt(0);
        s.log_tairyousaiCnt(0);
        c.unlock(s);
        s.settingBgmNo(c.start);
        sceneController->toScene(PopTestScene::cls()); // the unlocks are read when the scene is built
        frame(30);
        open();
        // Opening the popup already plays the current track with the 500 fade, before any arrow is
        // pressed.
        EXPECT_EQ(sounds.bgm.back(), (std::pair<int32_t, double>{SettingPop::BGM_IDs[c.start], 500}));
        sounds.se.clear();
        for (int want : c.expect) {
            press(c.arrow);
            EXPECT_EQ(s.settingBgmNo(), want);
            EXPECT_EQ(sounds.bgm.back(), (std::pair<int32_t, double>{SettingPop::BGM_IDs[want], 500}));
            EXPECT_EQ(text("_in.bgmTitle_text"), SettingPop::BGM_TITLES[want]);
        }
        EXPECT_TRUE(sounds.se.empty()) << "the arrows make no click";
        close();
    }
}

TEST_F(Settings, AChangedTrackIsKeptWithoutRebuildingTheScene)
{
    open();
    press("_in.bgm_right_btn");
    close();
    // The 1 is the scene entered by SetUp, so the closing added none.
    EXPECT_EQ(PopTestScene::built, 1);
    restartGame();
    EXPECT_EQ(st().settingBgmNo(), 1);
}

TEST_F(Settings, TheBackgroundRowUnlocksWithTheNewestSushiAndStaysCentred)
{
    // The row holds the unlocked backgrounds plus the next locked one, spaced 104 apart around
    // 320, so n icons begin at 320 - 52 * (n - 1): 268 for two, 216 for three, 112 for five. Sushi
    // 49 is one short of the 50 that would unlock the next. At 83 everything is unlocked and no
    // locked icon follows.
    struct Case {
        int newest;
        int releaseLv;
        std::vector<double> xs; // the icons shown
        int lockedNo;           // 0: none
    } cases[] = {{1, 0, {268, 372}, 36}, {49, 1, {216, 320, 424}, 50}, {83, 4, {112, 216, 320, 424, 528}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newest);
        // The stored level never falls, so it is reset to let each case show what its sushi number
        // alone gives.
        st().settingHaikeiReleaseLv(0);
        st().newestSushiNo(c.newest);
        open();
        EXPECT_EQ(st().settingHaikeiReleaseLv(), c.releaseLv);
        for (int i = 0; i < SettingPop::HAIKEI_NUM; ++i) {
            SCOPED_TRACE(i);
            auto& icon = pop->part<rt::DisplayObjectContainer>("_in.haikei_icon" + std::to_string(i));
            auto& toggle = *pop->findPart("_in.haikeiToguru" + std::to_string(i));
            bool inRow = i < static_cast<int>(c.xs.size());
            EXPECT_EQ(icon.visible, inRow);
            if (!inRow)
                continue;
            EXPECT_DOUBLE_EQ(icon.x, c.xs[i]);
            EXPECT_DOUBLE_EQ(toggle.x, c.xs[i]);
            // With level 4 this would be icon 5, which lies outside the row, so no icon counts as
            // locked and lockedNo is not read.
            bool locked = i == c.releaseLv + 1;
            EXPECT_EQ(toggle.visible, !locked);
            auto& sushi = rt::child<rt::DisplayObjectContainer>(icon, "sushi_mc");
            EXPECT_EQ(sushi.visible, locked);
            EXPECT_EQ(rt::child<rt::DisplayObjectContainer>(icon, "_in").numChildren(), locked ? 0 : 1);
            if (locked) {
                EXPECT_EQ(sushi.numChildren(), 1);
                EXPECT_EQ(rt::child<rt::TextField>(icon, "sushiNo_text").text(), std::to_string(c.lockedNo));
            }
        }
        close();
    }
    restartGame();
    EXPECT_EQ(st().settingHaikeiReleaseLv(), 4) << "saved";
}

TEST_F(Settings, TheBackgroundUnlockNeverFalls)
{
    st().settingHaikeiReleaseLv(3);
    // Sushi 40 alone would give level 1, since 36 is reached and 50 is not; the stored 3 must win.
    st().newestSushiNo(40);
    open();
    EXPECT_EQ(st().settingHaikeiReleaseLv(), 3);
    EXPECT_TRUE(pop->findPart("_in.haikeiToguru3")->visible);
}

TEST_F(Settings, ALookChangedAndChangedBackNeitherRebuildsNorCounts)
{
    open();
    press("_in.gomiToguru2");
    EXPECT_EQ(st().settingGomibakoNo(), 2);
    // The press steps two frames, which takes the chosen clip from frame 1 to 3, while the
    // deselected one stays on frame 1.
    EXPECT_EQ(clip("_in.skin2").currentFrame(), 3) << "the chosen look plays";
    EXPECT_EQ(clip("_in.skin0").currentFrame(), 1);
    press("_in.gomiToguru0");
    EXPECT_EQ(sounds.count(SOUND_ID::SYSTEM_BUTTON), 2);
    close();
    frame(30);
    // The look is stored at each press, but what matters at closing is the difference from the
    // opening: 0, 2, 0 is no change.
    EXPECT_EQ(PopTestScene::built, 1);
    EXPECT_EQ(st().log_settingGomibakoCnt(), 0u);
}

TEST_F(Settings, AChangedLookOrBackgroundIsCountedSavedAndRebuildsTheScene)
{
    st().newestSushiNo(60);
    open();
    press("_in.gomiToguru1");
    press("_in.haikeiToguru2");
    EXPECT_EQ(st().settingHaikeiNo(), 2);
    close();
    frame(30);
    // Two settings changed, yet the closing rebuilds only once: one scene from SetUp and one more.
    // Each setting still gets its own count.
    EXPECT_EQ(PopTestScene::built, 2);
    EXPECT_EQ(st().log_settingGomibakoCnt(), 1u);
    EXPECT_EQ(st().log_settingHaikeiCnt(), 1u);
    restartGame();
    EXPECT_EQ(st().settingGomibakoNo(), 1);
    EXPECT_EQ(st().settingHaikeiNo(), 2);
}

TEST_F(Settings, TheDataTransferButtonOpensTheTransferScreens)
{
    open();
    press("_in.dataikou_btn");
    ASSERT_TRUE(DataIkouPop::exists());
    EXPECT_EQ(DataIkouPop::instance().showFlg, 1);
    // The transfer screens hang on main itself and not on the scene that holds the popup.
    EXPECT_EQ(DataIkouPop::instance().clip().parent(), main);
    EXPECT_TRUE(DataIkouPop::instance().part("top_in").visible);
}
