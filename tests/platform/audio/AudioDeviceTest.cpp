/*
 * Checks the audio device through its recording and silent outputs, both following a virtual clock
 * so that results can be predicted. Tests play constant-level sounds, step the clock, and then
 * look at voice positions, at notices, or at the loudness of time windows in the recorded file.
 * The last tests cover how open() chooses an output: a recording when one was asked for, and
 * silence when it cannot be made.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/runner/OptionParser.h"
#include "platform/audio/WavFile.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace rt;
using nltest::levelSound;
using nltest::rms;

namespace {
// Member order matters: the virtual clock is installed before the device opens, and the device is
// destroyed before the clock and the folder holding its file.
struct Recording : ::testing::Test {
    nltest::TempFolder dir;
    nltest::VirtualStage vs;
    std::string path = dir / "out.wav";
    std::unique_ptr<AudioDevice> device = AudioDevice::openRecording(path);

    WavData read()
    {
        // The file is read while the device still has it open, so the device is brought up to the
        // current time first.
        device->pump();
        std::string why;
        auto w = readWav(path, &why);
        EXPECT_TRUE(w) << why;
        return w ? *w : WavData{};
    }
};

// Later laps start at the same offset as the first, not at the beginning of the sound.
VoiceStart from(double ms, int laps = 1, double gain = 1)
{
    VoiceStart s;
    s.startMs = ms;
    s.lapStartMs = ms;
    s.laps = laps;
    s.gain = gain;
    return s;
}
} // namespace

TEST_F(Recording, EachFrameRendersExactlyItsShareOfTheVirtualClock)
{
    ASSERT_TRUE(device);
    EXPECT_EQ(device->output(), AudioDevice::Output::Recording);
    vs.frames(1);
    // At 24 frames a second, one stage frame is 48000 / 24 = 2000 audio frames; 48 of them make
    // 96000, or two seconds.
    EXPECT_EQ(device->framesRendered(), 2000u);
    vs.frames(47);
    EXPECT_EQ(device->framesRendered(), 96000u);
    WavData w = read();
    EXPECT_EQ(w.rate, 48000);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.frames(), 96000u);
}

TEST_F(Recording, WhatPlaysIsHeardWhenItPlays)
{
    vs.frames(24);
    device->play(levelSound(500, 0.5), from(0));
    // The sound starts after 24 frames, at 1000 ms, and lasts 500 ms. The windows leave 10 ms free
    // at its edges, where the level is still changing.
    vs.frames(48);
    WavData w = read();
    EXPECT_EQ(rms(w, 0, 1000), 0);
    EXPECT_NEAR(rms(w, 1010, 1490), 0.5, 0.01);
    EXPECT_EQ(rms(w, 1510, 3000), 0);
}

TEST_F(Recording, APausedDeviceIsSilentAndItsVoicesWaitInPlace)
{
    VoiceId v = device->play(levelSound(5000, 0.5), from(0));
    vs.frames(24);
    device->pauseOutput();
    double at = device->positionMs(v);
    vs.frames(24);
    EXPECT_DOUBLE_EQ(device->positionMs(v), at);
    device->resumeOutput();
    vs.frames(24);
    WavData w = read();
    EXPECT_GT(rms(w, 100, 1000), 0.4);
    EXPECT_EQ(rms(w, 1000, 2000), 0);
    EXPECT_GT(rms(w, 2010, 3000), 0.4);
    // Three seconds passed on the clock and one of them was paused, so the voice stands at 2000
    // ms.
    EXPECT_NEAR(device->positionMs(v), 2000, 0.1);
}

TEST_F(Recording, ALiveGainChangeIsHeardFromThatFrameOn)
{
    VoiceId v = device->play(levelSound(5000, 0.4), from(0));
    vs.frames(24);
    device->setGain(v, 0);
    vs.frames(24);
    // The gain may exceed 1: 0.4 * 2.5 brings the level to full scale.
    device->setGain(v, 2.5);
    vs.frames(24);
    WavData w = read();
    EXPECT_NEAR(rms(w, 100, 1000), 0.4, 0.01);
    EXPECT_EQ(rms(w, 1010, 2000), 0);
    EXPECT_NEAR(rms(w, 2020, 3000), 1.0, 0.01);
}

TEST_F(Recording, TheProcessClockChangingEndsTheRecordingWhereItWas)
{
    vs.frames(24);
    // With another clock installed, its time says nothing about this recording, so pumping must
    // add no audio to the 24 * 2000 frames already rendered.
    rt::setClock(nullptr);
    device->pump();
    EXPECT_EQ(device->framesRendered(), 48000u);
    rt::setClock(&vs.clock);
}

TEST(AudioDevice, NoticesArriveInTheFramesPumpNotWhilePositionsAreRead)
{
    nltest::VirtualStage vs;
    auto device = AudioDevice::openSilent();
    std::vector<VoiceNotice> heard;
    VoiceId v = device->play(levelSound(100, 0.5), from(0, 2), [&](const VoiceNotice& n) { heard.push_back(n); }, *device);
    // Only the clock moves here, no frame runs. Both 100 ms laps are over by 200 ms, yet the voice
    // stays known and reads as standing at its end until pump() delivers the notices and lets it
    // go.
    vs.clock.advance(300);
    EXPECT_EQ(device->positionMs(v), 100);
    EXPECT_TRUE(heard.empty());
    device->pump();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[0].complete);
    EXPECT_TRUE(heard[1].complete);
    EXPECT_FALSE(device->playing(v));
    EXPECT_EQ(device->positionMs(v), -1);
}

TEST(AudioDevice, StoppedVoicesAndDeadListenersHearNothing)
{
    nltest::VirtualStage vs;
    auto device = AudioDevice::openSilent();
    int heard = 0;
    VoiceId stopped = device->play(levelSound(100, 0.5), from(0), [&](const VoiceNotice&) { ++heard; }, *device);
    device->stop(stopped);
    {
        // The guard dies at the end of this block, before the 100 ms sound can end, so its notice
        // has no listener left.
        LifeGuard guard;
        device->play(levelSound(100, 0.5), from(0), [&](const VoiceNotice&) { ++heard; }, guard);
    }
    vs.frames(24);
    EXPECT_EQ(heard, 0);
}

TEST(AudioDevice, TheSilentOutputMovesVoicesOnWithTheClockAndPauses)
{
    nltest::VirtualStage vs;
    auto device = AudioDevice::openSilent();
    VoiceId v = device->play(levelSound(5000, 0.5), from(700));
    vs.frames(12);
    // The start offset of 700 ms plus 12 frames at 24 a second, which is 500 ms, gives 1200.
    EXPECT_NEAR(device->positionMs(v), 1200, 0.01);
    device->pauseOutput();
    vs.frames(12);
    EXPECT_NEAR(device->positionMs(v), 1200, 0.01);
}

TEST(AudioDevice, OpenRecordsWhatTheOptionAskedForOnceThenFallsBackToSilence)
{
    nltest::TempFolder dir;
    nltest::VirtualStage vs;
    OptionParser parser;
    AudioDevice::addOptions(parser);
    EXPECT_EQ(parser.parse({"--audio-out", dir / "a.wav"}), "");
    // The requested path is used up by this call, so the second open() does not record to the same
    // file while the first device holds it.
    auto first = AudioDevice::open();
    EXPECT_EQ(first->output(), AudioDevice::Output::Recording);
    EXPECT_TRUE(std::filesystem::exists(dir / "a.wav"));
    // Time is virtual here: the speakers are never opened.
    EXPECT_EQ(AudioDevice::open()->output(), AudioDevice::Output::Silent);
}

TEST(AudioDevice, AnUnwritableRecordingIsReportedAndTheGameRunsSilent)
{
    nltest::VirtualStage vs;
    AudioDevice::setRecordingPath("/nonexistent-folder/x/out.wav");
    std::string note;
    auto d = AudioDevice::open(&note);
    // A failed recording still yields a usable device; the failure shows only in the note, which
    // names the path.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->output(), AudioDevice::Output::Silent);
    EXPECT_NE(note.find("/nonexistent-folder/x/out.wav"), std::string::npos);
}

TEST(AudioDevice, AnEmptyRecordingPathIsABadCommandLine)
{
    OptionParser parser;
    AudioDevice::addOptions(parser);
    EXPECT_NE(parser.parse({"--audio-out="}), "");
}
