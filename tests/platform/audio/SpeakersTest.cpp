#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace rt;

namespace {

// SDL's dummy driver stands in for a sound card: its audio thread pulls samples in real time.
std::unique_ptr<AudioDevice> openDummySpeakers(std::string* why)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = AudioDevice::openSpeakers(why);
    ::unsetenv("SDL_AUDIODRIVER");
    return device;
}

} // namespace

TEST(Speakers, NoticesFromTheAudioThreadReachTheListenerOnTheFrameThread)
{
    std::string why;
    auto device = openDummySpeakers(&why);
    if (!device)
        GTEST_SKIP() << why;
    EXPECT_EQ(device->output(), AudioDevice::Output::Speakers);
    std::thread::id heardOn;
    int heard = 0;
    VoiceStart s;
    VoiceId v = device->play(nltest::levelSound(30, 0.5), s, [&](const VoiceNotice& n) {
        heardOn = std::this_thread::get_id();
        heard += n.complete;
    }, *device);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device->playing(v) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(device->playing(v)) << "the audio thread never ran";
    EXPECT_EQ(heard, 0);
    device->pump();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardOn, std::this_thread::get_id());
}

TEST(Speakers, APausedDeviceHoldsItsVoicesWhereTheyAre)
{
    std::string why;
    auto device = openDummySpeakers(&why);
    if (!device)
        GTEST_SKIP() << why;
    VoiceStart s;
    VoiceId v = device->play(nltest::levelSound(10000, 0.5), s);
    device->pauseOutput();
    double at = device->positionMs(v);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_DOUBLE_EQ(device->positionMs(v), at);
    device->resumeOutput();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device->positionMs(v) == at && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(device->positionMs(v), at);
}

// SDL holds the device's own lock while it asks for samples, and pausing takes that lock too:
// pausing and resuming while the audio thread mixes must never wait on each other.
TEST(Speakers, PausingWhileTheAudioThreadMixesNeverLocksUp)
{
    std::string why;
    auto device = openDummySpeakers(&why);
    if (!device)
        GTEST_SKIP() << why;
    VoiceStart s;
    for (int i = 0; i < 8; ++i)
        device->play(nltest::levelSound(10000, 0.1), s);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until) {
        device->pauseOutput();
        device->resumeOutput();
    }
    SUCCEED();
}

// Where no device opens, SDL's audio stays up; the next try must still read which driver to use.
TEST(Speakers, ATryAfterNoDeviceOpenedUsesTheDriverAskedThen)
{
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/sound.raw", 1);
    std::string why;
    auto none = AudioDevice::openSpeakers(&why);
    ::unsetenv("SDL_AUDIODRIVER");
    if (why.find("no sound device") == std::string::npos) {
        ::unsetenv("SDL_DISKAUDIOFILE");
        GTEST_SKIP() << "the disk driver did not fail to open as planned: " << why;
    }
    EXPECT_EQ(none, nullptr);
    // Still the same unwritable file: only the driver asked for now can open.
    auto device = openDummySpeakers(&why);
    ::unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(device, nullptr) << why;
    EXPECT_EQ(device->output(), AudioDevice::Output::Speakers);
}
