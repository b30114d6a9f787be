#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/WavFile.h"
#include "platform/services/TempFolder.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster.h"
#include "sound/SoundMaster_capsule.h"

#include <gtest/gtest.h>

// What the player hears, measured in a recording of the game's own sounds on the virtual clock.
TEST(SoundRecording, TheTitleTrackIsHeardTheSwitchSilencesItAndASuspendIsSilent)
{
    nltest::TempFolder dir;
    nltest::VirtualStage vs;
    auto device = rt::AudioDevice::openRecording(dir / "game.wav");
    ASSERT_TRUE(device);
    SoundMaster cat(device.get());
    bool chudan = false;
    cat.sm->isChudan = [&] { return chudan; };
    SoundMaster_capsule cap(&cat);
    MySound* title = cat.sm->getBGM("4");

    cap.playFadeBGM(SOUND_ID::BGM_TITLE);
    vs.frames(48); // 0 - 2 s: heard
    cat.volOffBGM();
    double offAt = device->positionMs(title->soundChannel());
    vs.frames(48); // 2 - 4 s: switched off, still playing
    EXPECT_NEAR(device->positionMs(title->soundChannel()), offAt + 2000, 0.1);
    cat.volOnBGM();
    vs.frames(48); // 4 - 6 s: heard again
    chudan = true;
    cat.chudanBGM();
    cat.chudanSEAll();
    cat.stopAllOutput();
    vs.frames(48); // 6 - 8 s: the app is away
    chudan = false;
    cat.startAllOutput();
    cat.rePlayBGM();
    cat.rePlaySEAll();
    cap.playSE(SOUND_ID::SYSTEM_BUTTON);
    vs.frames(48); // 8 - 10 s: back, from where it paused
    EXPECT_NEAR(device->positionMs(title->soundChannel()), 700 + 8000, 0.1);

    device->pump();
    auto w = rt::readWav(dir / "game.wav");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->frames(), 10u * 48000u);
    using nltest::rms;
    EXPECT_GT(rms(*w, 0, 2000), 0.02);
    EXPECT_EQ(rms(*w, 2020, 4000), 0);
    EXPECT_GT(rms(*w, 4020, 6000), 0.02);
    EXPECT_EQ(rms(*w, 6000, 8000), 0);
    EXPECT_GT(rms(*w, 8020, 10000), 0.02);
}
