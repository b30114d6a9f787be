/*
 * Boots the real application on a virtual clock, sends it the platform's notices and scene
 * changes, then reads the result back from the sound device, the scene controller and the database
 * files. Each test begins with boot or enterGame, because the helpers reach everything through the
 * running main object. Time moves in two ways: frames lets the application run, while
 * clock.advance only moves the clock, as when the device sleeps. Database checks go through the
 * files, so they see what was really written and not what the application holds in memory.
 */
#include "game/GameSceneFixture.h"
#include "save/SaveFixture.h"

#include "platform/Application.h"
#include "platform/DeviceProfile.h"
#include "platform/audio/AudioDevice.h"
#include "save/MySqlLite.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundMaster_capsule.h"
#include "title/TitleScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The whole application through its life: start-up, the platform's deactivate and activate
// notices, the reboot after a long absence and scene changes, with the real sound catalogue and
// the real database files.
class AppLife : public gametest::GameSceneFixture {
protected:
    // The sound master finds its tracks by the decimal text of the id, so the number is converted
    // first.
    MySound* music(int32_t id) { return main->soundMaster->sm->getBGM(std::to_string(id)); }
    MySound* effect(int32_t id) { return main->soundMaster->sm->getSE(std::to_string(id)); }
    // Asks the output device for the position of the track's channel, which makes it independent
    // of the position the track itself remembers. It needs an open channel, so the tests call
    // madeAndHeard or let frames run first.
    double heardAt(MySound* s) { return main->soundMaster->sm->device()->positionMs(s->soundChannel()); }
    // A track is made on the sound library's worker; its channel opens on the frame after it is.
    void madeAndHeard(MySound* s)
    {
        // Loading through the library here puts the asset in place before the frame that opens the
        // channel, so the test does not depend on how fast the worker is.
        main->soundMaster->sm->library()->load(s->asset());
        frames(1);
    }
    void leave() { rt::Application::instance().notifyDeactivate(); }
    void comeBack() { rt::Application::instance().notifyActivate(); }

    // The main and the backup database share the application's prefix and differ only in the
    // suffix, DB.db or DB_BACKUP.db.
    std::string file(const char* suffix) const { return (dir / (main->appPrefix + suffix)).string(); }
    // The app-wide rows as the database file holds them, read by a connection of its own.
    std::vector<std::string> rowsIn(const std::string& f) const { return savetest::tableRows(f, main->appPrefix); }
    // Compares whole rows, so key, value and the ending after the colon must all match;
    // "install=1:P" is not found by its key alone.
    bool holds(const std::vector<std::string>& rows, const std::string& row) const
    {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    static std::string dateLabel(double epochMs)
    {
        // The clock counts milliseconds and time_t seconds, hence the division. The label uses
        // local time, so the date turns at local midnight. Its ten characters and the terminator
        // fit in the buffer.
        std::time_t t = static_cast<std::time_t>(epochMs / 1000);
        std::tm tm{};
        localtime_r(&t, &tm);
        char buf[16];
        std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
        return buf;
    }
};

TEST_F(AppLife, MusicPausesWithTheAppAndPlaysOnFromWhereItStoodWhenItComesBack)
{
    enterGame();
    ASSERT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_MAIN));
    MySound* track = music(SOUND_ID::BGM_MAIN);
    madeAndHeard(track);
    frames(24);
    ASSERT_EQ(track->playFlg, 1);
    // The position must be read before leaving, because leaving unloads the track and afterwards
    // only chudan_position holds it.
    double at = heardAt(track);
    leave();
    EXPECT_EQ(track->playFlg, 0);
    EXPECT_FALSE(track->loaded());
    EXPECT_NEAR(track->chudan_position, at, 1);
    EXPECT_TRUE(main->soundMaster->sm->device()->outputPaused());
    clock.advance(60000); // a minute away: no frames run
    comeBack();
    EXPECT_EQ(track->playFlg, 1) << "the music stays silent after the app came back";
    // The minute away must not count: the track stands within 1 ms of the old position, not 60000
    // ms further on.
    EXPECT_NEAR(heardAt(track), at, 1);
    EXPECT_FALSE(main->soundMaster->sm->device()->outputPaused());
    frames(24);
    // 24 frames are about one second of playing. The tolerance of 60 ms covers a little more than
    // one frame, which lasts about 42 ms.
    EXPECT_NEAR(heardAt(track), at + 1000, 60);
    EXPECT_EQ(main->sceneController->currentClass(), &GameScene::sceneClass());
}

// The two cases lie on both sides of the limit: 899000 ms is one second short of fifteen minutes
// and resumes everything, while exactly 900000 ms reboots, so the limit itself counts as too long.
TEST_F(AppLife, FifteenMinutesAwayStopEverySoundAndRebootToTheTitle)
{
    struct Case {
        double awayMs;
        bool reboots;
    };
    for (Case c : {Case{899000, false}, Case{900000, true}}) {
        enterGame();
        MySound* track = music(SOUND_ID::BGM_MAIN);
        main->soundMaster_capsule->playSE(SOUND_ID::EFFECT_FALLBOM);
        MySound* fx = effect(SOUND_ID::EFFECT_FALLBOM);
        frames(2);
        ASSERT_EQ(fx->playFlg, 1);
        leave();
        clock.advance(c.awayMs);
        comeBack();
        // Checked before any frame runs, so the decision to reboot has to be taken inside the
        // activate notice itself.
        EXPECT_EQ(main->sceneController->switching(), c.reboots) << c.awayMs;
        EXPECT_EQ(track->playFlg, c.reboots ? 0 : 1) << c.awayMs;
        EXPECT_EQ(fx->playFlg, c.reboots ? 0 : 1) << c.awayMs;
        // On a reboot no music is current until the title starts its own, which is checked after
        // the switch has finished.
        EXPECT_EQ(nowBGM(), c.reboots ? "" : std::to_string(SOUND_ID::BGM_MAIN)) << c.awayMs;
        runUntil([this] { return !main->sceneController->switching(); });
        EXPECT_EQ(main->sceneController->currentClass(), c.reboots ? &TitleScene::sceneClass() : &GameScene::sceneClass());
        if (c.reboots) {
            EXPECT_EQ(nowBGM(), std::to_string(SOUND_ID::BGM_TITLE)) << "the title's own music";
        }
    }
}

TEST_F(AppLife, ASceneChangeUnloadsTheSoundsThatAreNotPlaying)
{
    boot();
    MySound* title = music(SOUND_ID::BGM_TITLE);
    ASSERT_EQ(title->playFlg, 1);
    main->soundMaster_capsule->playSE(SOUND_ID::SYSTEM_BUTTON);
    main->soundMaster_capsule->playSE(SOUND_ID::EFFECT_FALLBOM);
    MySound* done = effect(SOUND_ID::SYSTEM_BUTTON);
    MySound* sounding = effect(SOUND_ID::EFFECT_FALLBOM);
    // Waits until the short button effect has ended by itself while the other effect still sounds,
    // which gives one finished and one playing sound for the same scene change.
    runUntil([&] { return done->playFlg == 0; });
    ASSERT_TRUE(done->loaded()) << "an effect that ended stays loaded until the next scene change";
    ASSERT_EQ(sounding->playFlg, 1);
    // No frame follows before the checks, so the unloading must happen within this call. The title
    // music is still playing at that moment and therefore survives as well.
    main->sceneController->toScene(GameScene::sceneClass());
    EXPECT_FALSE(done->loaded());
    // The finished effect must leave the cache too, not just lose its data.
    EXPECT_EQ(main->soundMaster->sm->cacheSEArray().count(std::to_string(SOUND_ID::SYSTEM_BUTTON)), 0u);
    EXPECT_TRUE(sounding->loaded());
    EXPECT_EQ(sounding->playFlg, 1);
    EXPECT_TRUE(title->loaded());
    EXPECT_EQ(title->playFlg, 1);
}

TEST_F(AppLife, StartUpWritesTheInstallRecordAndEveryStartItsDate)
{
    boot();
    const std::string day1 = dateLabel(clock.epochMs());
    std::vector<std::string> rows = rowsIn(file("DB.db"));
    const std::vector<std::string> written{"install=1:P", "install_date_label=" + day1 + ":P",
                                           "active_label=" + day1 + ":P", "ini=1:P", "ini2=1:P"};
    for (const std::string& row : written)
        EXPECT_TRUE(holds(rows, row)) << row;

    // The second start works on the files the first one left, three days later. The install date
    // has to keep the first day while the active date moves to the new one.
    endApp();
    clock.advance(3 * 86400000.0);
    const std::string day4 = dateLabel(clock.epochMs());
    // Without two different labels the checks below could not tell a kept date from a rewritten
    // one.
    ASSERT_NE(day4, day1);
    boot();
    rows = rowsIn(file("DB.db"));
    EXPECT_TRUE(holds(rows, "install_date_label=" + day1 + ":P")) << "the install date moved";
    EXPECT_TRUE(holds(rows, "active_label=" + day4 + ":P"));
}

TEST_F(AppLife, ThePlatformCodeComesFromTheDeviceMaker)
{
    // The current profile is global, so a copy is taken here and put back at the end; otherwise
    // later tests would run on the last device of the list.
    const rt::DeviceProfile kept = rt::DeviceProfile::current();
    struct Case {
        const char* device;
        uint32_t osType;
    };
    for (Case c : {Case{"ios", Main::OS_TYPE_IOS}, Case{"android", Main::OS_TYPE_ANDROID}, Case{"linux", Main::OS_TYPE_OTHER}}) {
        // The profile has to be in place before the boot whose platform code is checked.
        rt::DeviceProfile::setCurrent(*rt::DeviceProfile::named(c.device));
        boot();
        EXPECT_EQ(main->osType(), c.osType) << c.device;
        endApp();
    }
    rt::DeviceProfile::setCurrent(kept);
}

TEST_F(AppLife, LeavingTheAppWritesTheTimeItLeftToTheFile)
{
    enterGame();
    clock.advance(5000);
    // The cast drops the fraction of a second, as the stored value is in whole seconds. The clock
    // stands still between this line and the notice, so both see the same time.
    const long long left = static_cast<long long>(clock.epochMs() / 1000);
    leave();
    // Read with no frame in between: the time must be in the file by the time the deactivate
    // notice returns.
    EXPECT_TRUE(holds(rowsIn(file("DB.db")), "lastAppData=" + std::to_string(left) + ":P"));
    comeBack();
}

TEST_F(AppLife, EverySceneChangeBacksUpWhatWasWrittenSinceTheLastOne)
{
    boot();
    for (int change = 1; change <= 2; ++change) {
        main->so->data["probe"] = SaveValue(change);
        main->so->flush();
        // The value differs in each round, so a row left in the backup by the first scene change
        // cannot satisfy the second check.
        const std::string row = "probe=" + std::to_string(change) + ":P";
        ASSERT_TRUE(holds(rowsIn(file("DB.db")), row));
        EXPECT_FALSE(holds(rowsIn(file("DB_BACKUP.db")), row)) << change;
        // The first round goes to the game and the second back to the title, so both directions
        // are covered.
        main->sceneController->toScene(change == 1 ? GameScene::sceneClass() : TitleScene::sceneClass());
        runUntil([this] { return main->sceneController->isStarted(); });
        EXPECT_TRUE(holds(rowsIn(file("DB_BACKUP.db")), row)) << "scene change " << change;
    }
}

} // namespace
