#include "platform/Application.h"
#include "platform/Event.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/WavFile.h"
#include "platform/runner/Runner.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace rt;

namespace {
// The game binary's runner with its --audio-out option, in a temporary folder.
struct AudioOutRun : ::testing::Test {
    nltest::TempFolder dir;
    Runner runner;
    std::ostringstream out, err;
    std::unique_ptr<AudioDevice> device;

    AudioOutRun()
    {
        runner.out = &out;
        runner.err = &err;
        AudioDevice::addOptions(runner.options());
    }
};
} // namespace

// The game binary's path: --audio-out on a headless run records what plays, frame-locked to the
// virtual clock, with the app's pause heard as silence.
TEST_F(AudioOutRun, AHeadlessRunRecordsItsSoundFrameByFrame)
{
    std::ofstream(dir / "in.txt") << "25 deactivate\n49 activate\n";
    runner.startApp = [&](Stage&) {
        device = AudioDevice::open();
        VoiceStart s;
        s.laps = 100;
        device->play(nltest::levelSound(1000, 0.5), s);
        Application::instance().addEventListener(Event::DEACTIVATE, [&](Event&) { device->pauseOutput(); }, *device);
        Application::instance().addEventListener(Event::ACTIVATE, [&](Event&) { device->resumeOutput(); }, *device);
    };
    ASSERT_EQ(runner.run({"--headless", "--frames", "72", "--audio-out", dir / "run.wav", "--input", dir / "in.txt"}), 0)
        << err.str();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->output(), AudioDevice::Output::Recording);
    device.reset();
    auto w = readWav(dir / "run.wav");
    ASSERT_TRUE(w);
    // Frame k runs at (k - 1) / 24 s; the quit path's extra frame ends the run at 72 / 24 s.
    EXPECT_EQ(w->frames(), 72u * 2000u);
    EXPECT_NEAR(nltest::rms(*w, 0, 990), 0.5, 0.01);
    EXPECT_EQ(nltest::rms(*w, 1010, 1990), 0);
    EXPECT_NEAR(nltest::rms(*w, 2010, 2950), 0.5, 0.01);
}

// A recording that cannot be made is told once (by whoever opened the device, from its note), the
// game runs silent and the run ends with the code of an output that could not be written.
TEST_F(AudioOutRun, AnUnwritableRecordingEndsTheRunWithTheOutputCode)
{
    std::string note;
    runner.startApp = [&](Stage&) { device = AudioDevice::open(&note); };
    std::string path = dir / "none/run.wav";
    EXPECT_EQ(runner.run({"--headless", "--frames", "3", "--audio-out", path}), Runner::EXIT_OUTPUT_FAILED);
    EXPECT_EQ(note, "the sound is not recorded: cannot write " + path + ": No such file or directory");
    EXPECT_EQ(err.str(), "");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->output(), AudioDevice::Output::Silent);
    device.reset();
    EXPECT_EQ(runner.run({"--headless", "--frames", "3"}), 0);
}
