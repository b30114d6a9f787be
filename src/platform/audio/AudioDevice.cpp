/*
 * Sends the game's sound to speakers, a WAV recording or nowhere, with one mixer behind all three.
 * With speakers, SDL's thread pulls samples through a callback; otherwise catchUp renders what the
 * clock says is due, before a voice changes and on each stage frame. The mutex guards the mixer
 * between the two threads, while the listener map is used without it and belongs to the frame
 * thread. Notices wait in the mixer until deliver takes them and calls the listeners with the
 * mutex released.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/audio/WavFile.h"
#include "platform/runner/OptionParser.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
std::string g_recordingPath;

// The most frames a recording renders at once, 100 ms at 48000 per second: a gap of 12000 frames
// goes out as 4800, 4800 and 2400.
constexpr std::size_t CHUNK = 4800;
} // namespace

void AudioDevice::addOptions(OptionParser& parser)
{
    parser.addValue("--audio-out", "FILE.wav",
                    "record the game's sound into a WAV file instead of playing it (on the virtual clock when headless)",
                    [](const std::string& v) -> std::string {
                        if (v.empty())
                            return "--audio-out needs a file name";
                        setRecordingPath(v);
                        return "";
                    });
}

void AudioDevice::setRecordingPath(std::string path) { g_recordingPath = std::move(path); }
const std::string& AudioDevice::recordingPath() { return g_recordingPath; }

// This reading of this clock is frame zero for catchUp. Attaching happens before openRecording has
// set wav_, which catchUp uses unchecked, so no stage frame may run in between.
AudioDevice::AudioDevice(Output o) : output_(o), clock_(&clock()), originMs_(clock().monotonicMs())
{
    if (Stage* s = Stage::current())
        attach(*s);
}

AudioDevice::~AudioDevice()
{
    // Closing the speakers waits for SDL's audio thread, which takes the lock: close them first.
    speakers_.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    // Renders the tail since the last frame while wav_ is still open.
    catchUp();
    wav_.reset();
}

std::unique_ptr<AudioDevice> AudioDevice::open(std::string* note)
{
    std::string path;
    // The swap empties the request, so a later open does not start the same file over.
    path.swap(g_recordingPath);
    std::string why;
    if (!path.empty()) {
        if (auto d = openRecording(path, &why))
            return d;
        Application::instance().reportOutputFailed();
        if (note)
            *note = "the sound is not recorded: " + why;
        return openSilent();
    }
    // Speakers play in real time; a run on the virtual clock would race ahead of them.
    if (dynamic_cast<const VirtualClock*>(&clock()))
        return openSilent();
    if (auto d = openSpeakers(&why))
        return d;
    if (note)
        *note = why + "; the game runs silent";
    return openSilent();
}

std::unique_ptr<AudioDevice> AudioDevice::openRecording(const std::string& path, std::string* error)
{
    auto wav = WavWriter::create(path, RATE, Mixer::CHANNELS, error);
    if (!wav)
        return nullptr;
    std::unique_ptr<AudioDevice> d(new AudioDevice(Output::Recording));
    d->wav_ = std::move(wav);
    return d;
}

std::unique_ptr<AudioDevice> AudioDevice::openSpeakers(std::string* error)
{
    std::unique_ptr<AudioDevice> d(new AudioDevice(Output::Speakers));
    AudioDevice* self = d.get();
    d->speakers_ = SdlAudioOutput::open(
        RATE,
        [self](std::int16_t* frames, std::size_t count) {
            // The bare self pointer holds because the destructor closes the speakers before any
            // other member goes.
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->mixer_.render(frames, count);
        },
        error);
    if (!d->speakers_)
        return nullptr;
    return d;
}

std::unique_ptr<AudioDevice> AudioDevice::openSilent() { return std::unique_ptr<AudioDevice>(new AudioDevice(Output::Silent)); }

void AudioDevice::attach(Stage& stage)
{
    stage.addFrameHandler([this] { pump(); }, *this);
}

// The caller must hold mutex_. Nothing is rendered once the process clock is another than at
// construction, as its readings do not compare with originMs_.
void AudioDevice::catchUp()
{
    if (output_ == Output::Speakers || &clock() != clock_)
        return;
    // Counted from the origin, not from the last call, so rounding does not add up: at 24 fps the
    // third frame falls at 125 ms and gives exactly 6000.
    double due = std::floor((clock().monotonicMs() - originMs_) * RATE / 1000.0 + 0.5);
    if (!(due > double(rendered_)))
        return;
    auto todo = std::uint64_t(due) - rendered_;
    // Paused time is counted too, so resuming does not render it in one burst.
    rendered_ += todo;
    if (output_ == Output::Silent) {
        if (!paused_)
            mixer_.render(nullptr, std::size_t(todo));
        return;
    }
    while (todo > 0) {
        std::size_t n = std::size_t(std::min<std::uint64_t>(todo, CHUNK));
        // The zeros matter while paused: silence is written and the file keeps its length in step
        // with the clock.
        buffer_.assign(n * Mixer::CHANNELS, 0);
        if (!paused_)
            mixer_.render(buffer_.data(), n);
        wav_->write(buffer_.data(), n);
        todo -= n;
    }
}

VoiceId AudioDevice::play(std::shared_ptr<const SoundData> data, const VoiceStart& start, Listener listener, Owner owner)
{
    VoiceId id = play(std::move(data), start);
    if (listener)
        listeners_.insert_or_assign(id, Entry{std::move(listener), std::move(owner)});
    return id;
}

VoiceId AudioDevice::play(std::shared_ptr<const SoundData> data, const VoiceStart& start)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Time up to now is rendered without the new voice, so it begins at the sample due now and not
    // at the last frame.
    catchUp();
    return mixer_.start(std::move(data), start);
}

void AudioDevice::stop(VoiceId id)
{
    // Notices of this voice may already wait in the mixer; without a listener, deliver passes over
    // them.
    listeners_.erase(id);
    std::lock_guard<std::mutex> lock(mutex_);
    catchUp();
    mixer_.stop(id);
}

void AudioDevice::stopAll()
{
    listeners_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    catchUp();
    mixer_.stopAll();
}

void AudioDevice::setGain(VoiceId id, double gain)
{
    std::lock_guard<std::mutex> lock(mutex_);
    catchUp();
    mixer_.setGain(id, gain);
}

double AudioDevice::positionMs(VoiceId id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    catchUp();
    return mixer_.positionMs(id);
}

bool AudioDevice::playing(VoiceId id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    catchUp();
    return mixer_.has(id);
}

double AudioDevice::gain(VoiceId id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return mixer_.gain(id);
}

// SDL pauses and resumes its device under the device's own lock, which its audio thread holds
// while it asks us for samples (and so takes our lock): ours is let go before SDL's is taken.
void AudioDevice::pauseOutput()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (paused_)
            return;
        catchUp();
        paused_ = true;
        // Otherwise the rest of a stopped voice's fade would be heard after resuming.
        mixer_.dropReleased();
    }
    if (speakers_)
        speakers_->setPaused(true);
}

void AudioDevice::resumeOutput()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!paused_)
            return;
        // Must run while paused_ is still set, or the voices would skip ahead by the length of the
        // pause.
        catchUp();
        paused_ = false;
    }
    if (speakers_)
        speakers_->setPaused(false);
}

void AudioDevice::pump()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        catchUp();
        if (wav_)
            wav_->flush();
    }
    deliver();
}

void AudioDevice::deliver()
{
    std::vector<VoiceNotice> notices;
    {
        // The lock ends before the listeners run, since they may call play or stop, which take the
        // same non-recursive mutex.
        std::lock_guard<std::mutex> lock(mutex_);
        notices = mixer_.takeNotices();
    }
    for (const VoiceNotice& n : notices) {
        auto it = listeners_.find(n.id);
        if (it == listeners_.end())
            continue;
        if (!it->second.owner.alive()) {
            listeners_.erase(it);
            continue;
        }
        // A copy, because the listener may stop its own voice and so erase the entry that holds
        // the function being run.
        Listener fn = it->second.fn;
        if (n.complete)
            listeners_.erase(it);
        fn(n);
    }
}

} // namespace rt
