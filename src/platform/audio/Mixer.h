#pragma once
#include "platform/audio/SoundData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

using VoiceId = std::uint64_t;

struct VoiceStart {
    double startMs = 0;    // where the first lap begins
    double lapStartMs = 0; // where every later lap begins
    int laps = 1;          // below 1 counts as 1
    double gain = 1;       // 0 .. 2.5; the mix is clipped to the sample range
};

// What a voice tells its owner: a lap ended and the next began, or the last lap ended.
struct VoiceNotice {
    VoiceId id = 0;
    bool complete = false;
    int lapsDone = 0;
};

// The sample-exact heart of the audio device: voices over resident sound data, mixed into
// interleaved stereo 16-bit frames. Not thread-safe; the device serialises every call.
class Mixer {
public:
    static constexpr double GAIN_MAX = 2.5;
    static constexpr int CHANNELS = 2;

    VoiceId start(std::shared_ptr<const SoundData> data, const VoiceStart& s);
    // The voice fades out over a few milliseconds and is never heard of again.
    void stop(VoiceId id);
    void stopAll();
    void setGain(VoiceId id, double gain);
    // Milliseconds into the sound data; -1 for a voice that was stopped or never was.
    double positionMs(VoiceId id) const;
    bool has(VoiceId id) const;
    // The gain last given to the voice; -1 for an unknown voice.
    double gain(VoiceId id) const;

    // Mixes `frames` stereo frames into `out`; with `out` null time passes without a sound.
    void render(std::int16_t* out, std::size_t frames);
    // Drops voices that are only fading out after a stop (a paused device plays nothing more).
    void dropReleased();
    std::vector<VoiceNotice> takeNotices();
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const SoundData> data;
        std::size_t pos;
        std::size_t lapStart;
        int laps;
        int lapsDone = 0;
        float gain = 0;
        float target = 0;
        double asked = 0; // the gain as set, before it is held to 0 .. 2.5
        bool released = false;
        bool ended = false;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    // True when the voice goes on after reaching the end of its data.
    bool lapEnd(Voice& v);

    std::vector<Voice> voices_;
    std::vector<VoiceNotice> notices_;
    std::vector<float> mix_;
    VoiceId next_ = 1;
};

} // namespace rt
