#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {

// The machine's speakers through SDL: a stereo 16-bit stream whose samples `fill` provides on
// SDL's audio thread. The only place outside the window that speaks to SDL.
class SdlAudioOutput {
public:
    using Fill = std::function<void(std::int16_t* frames, std::size_t count)>;
    // nullptr (and `error`) when there is no sound device.
    static std::unique_ptr<SdlAudioOutput> open(int rate, Fill fill, std::string* error);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void setPaused(bool paused);

private:
    SdlAudioOutput() = default;
    static void callback(void* self, std::uint8_t* stream, int len);
    std::uint32_t device_ = 0;
    Fill fill_;
};

} // namespace rt
