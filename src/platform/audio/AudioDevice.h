#pragma once
#include "platform/Object.h"
#include "platform/audio/Mixer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rt {

class Clock;
class OptionParser;
class SdlAudioOutput;
class Stage;
class WavWriter;

// The game's sound output: voices over resident sound data with a live gain, a start offset and
// laps, mixed on the speakers (SDL's audio thread), into a WAV recording or into nothing.
// Every call and every notice belongs to the frame thread: the device hands lap and completion
// notices over from its own frame handler, never from the audio thread.
//
// The recording and the silent output are driven by the process clock: before anything changes
// they render exactly the samples that are due by the clock, so under the headless runner's
// virtual clock each stage frame renders its share (2000 frames at 24 fps) and a recording shows
// what played and when. The silent output moves the voices on the same way without a sound.
class AudioDevice : public Object {
public:
    static constexpr int RATE = SoundData::RATE;
    enum class Output { Speakers, Recording, Silent };
    using Listener = std::function<void(const VoiceNotice&)>;

    // The output of this run: the recording asked for with --audio-out (the request is used up),
    // else the speakers when time is real and a sound device opens, else silence. `note` tells
    // why it is not the one asked for; a recording that cannot be made is also reported to the
    // application as a failed output.
    static std::unique_ptr<AudioDevice> open(std::string* note = nullptr);
    static std::unique_ptr<AudioDevice> openRecording(const std::string& path, std::string* error = nullptr);
    static std::unique_ptr<AudioDevice> openSpeakers(std::string* error = nullptr);
    static std::unique_ptr<AudioDevice> openSilent();

    // The --audio-out option of the game binary.
    static void addOptions(OptionParser& parser);
    static void setRecordingPath(std::string path);
    static const std::string& recordingPath();

    ~AudioDevice() override;
    Output output() const { return output_; }

    // Starts a voice; `listener` hears its notices (until it is stopped) while `owner` lives.
    VoiceId play(std::shared_ptr<const SoundData> data, const VoiceStart& start, Listener listener, Owner owner);
    VoiceId play(std::shared_ptr<const SoundData> data, const VoiceStart& start);
    void stop(VoiceId id);
    void stopAll();
    void setGain(VoiceId id, double gain);
    // Milliseconds into the sound data; -1 once the voice was stopped or its notice delivered.
    double positionMs(VoiceId id);
    bool playing(VoiceId id);
    double gain(VoiceId id);

    // Stopping all output: the device pauses; voices keep their places and go on at `resumeOutput`.
    void pauseOutput();
    void resumeOutput();
    bool outputPaused() const { return paused_; }

    // Runs on every stage frame once attached (the device attaches to the current stage when it
    // is built): brings a clock-driven output up to the clock, then delivers the notices.
    void pump();
    void attach(Stage& stage);
    // Frames rendered by a clock-driven output so far.
    std::uint64_t framesRendered() const { return rendered_; }

private:
    explicit AudioDevice(Output o);
    void catchUp();
    void deliver();

    Output output_;
    std::mutex mutex_;
    Mixer mixer_;
    std::unique_ptr<WavWriter> wav_;
    std::unique_ptr<SdlAudioOutput> speakers_;
    const Clock* clock_ = nullptr;
    double originMs_ = 0;
    std::uint64_t rendered_ = 0;
    bool paused_ = false;
    std::vector<std::int16_t> buffer_;
    struct Entry {
        Listener fn;
        Owner owner;
    };
    std::map<VoiceId, Entry> listeners_;
};

} // namespace rt
