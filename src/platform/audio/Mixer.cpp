/*
 * Plays voices by adding their samples into a float buffer and turning the sum into stereo 16-bit
 * frames. A voice moves from sounding to ended, by finishing its laps or by fading out after a
 * stop, and render advances it through these states. Finished voices stay listed until takeNotices
 * collects their last notice; stopped ones leave without one.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// Gain changes glide by this much per frame (a full step from 0 to 1 takes 5 ms), so volume
// steps, starts and stops do not click.
constexpr float GLIDE = 1.0f / 240.0f;

// The negated test sends NaN to 0 along with negative gains; 3 becomes 2.5.
float clampGain(double g)
{
    if (!(g > 0))
        return 0;
    return float(std::min(g, Mixer::GAIN_MAX));
}

// Lands exactly on the target instead of stepping past it, which the equality tests on gain in
// render depend on.
float glide(float g, float target)
{
    if (g < target)
        return std::min(target, g + GLIDE);
    return std::max(target, g - GLIDE);
}
} // namespace

VoiceId Mixer::start(std::shared_ptr<const SoundData> data, const VoiceStart& s)
{
    VoiceId id = next_++;
    // Missing data becomes an empty sound, so the first render of at least one frame completes the
    // voice and its listener still hears of it.
    if (!data)
        data = std::make_shared<SoundData>();
    std::size_t size = data->size();
    Voice v{id, std::move(data), std::min(SoundData::msToFrames(s.startMs), size),
            std::min(SoundData::msToFrames(s.lapStartMs), size), std::max(1, s.laps)};
    // The current gain starts at 0 and glides up to this, so a gain of 1 is reached after about
    // 240 frames.
    v.target = clampGain(s.gain);
    v.asked = s.gain;
    voices_.push_back(std::move(v));
    return id;
}

// Passes over stopped voices, so to callers they are unknown at once, even while they still fade
// out.
Mixer::Voice* Mixer::find(VoiceId id)
{
    for (auto& v : voices_)
        if (v.id == id && !v.released)
            return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

void Mixer::stop(VoiceId id)
{
    if (Voice* v = find(id)) {
        v->released = true;
        v->target = 0;
    }
}

void Mixer::stopAll()
{
    for (auto& v : voices_) {
        v.released = true;
        v.target = 0;
    }
}

void Mixer::setGain(VoiceId id, double gain)
{
    if (Voice* v = find(id)) {
        v->target = clampGain(gain);
        v->asked = gain;
    }
}

double Mixer::positionMs(VoiceId id) const
{
    const Voice* v = find(id);
    return v ? double(v->pos) * 1000.0 / SoundData::RATE : -1;
}

bool Mixer::has(VoiceId id) const
{
    const Voice* v = find(id);
    return v && !v->ended;
}

double Mixer::gain(VoiceId id) const
{
    const Voice* v = find(id);
    return v ? v->asked : -1;
}

bool Mixer::lapEnd(Voice& v)
{
    ++v.lapsDone;
    if (v.released)
        return false;
    // A lap start at or past the end also finishes the voice; otherwise render would loop without
    // taking a sample. With 3 laps the notices carry 1, 2 and 3, the last one complete.
    bool last = v.lapsDone >= v.laps || v.lapStart >= v.data->size();
    notices_.push_back({v.id, last, v.lapsDone});
    if (last) {
        v.ended = true;
        return false;
    }
    v.pos = v.lapStart;
    return true;
}

void Mixer::render(std::int16_t* out, std::size_t frames)
{
    if (out)
        mix_.assign(frames, 0.0f);
    for (auto& v : voices_) {
        if (v.ended)
            continue;
        const auto& s = v.data->samples;
        std::size_t done = 0;
        while (done < frames) {
            // Reached before any sample is taken when the data is empty or the start offset lies
            // at its end.
            if (v.pos >= s.size()) {
                if (!lapEnd(v))
                    break;
                continue;
            }
            // Stops at the block's end or the lap's: with 2000 frames wanted and 1500 samples
            // left, it takes 1500, then 500 from the lap start.
            std::size_t n = std::min(frames - done, s.size() - v.pos);
            if (out) {
                float* m = mix_.data() + done;
                const std::int16_t* src = s.data() + v.pos;
                for (std::size_t k = 0; k < n; ++k) {
                    if (v.gain != v.target)
                        v.gain = glide(v.gain, v.target);
                    m[k] += float(src[k]) * (1.0f / 32768.0f) * v.gain;
                }
            } else {
                // No click can be heard here, so the gain jumps and a stopped voice ends within
                // this call.
                v.gain = v.target;
            }
            v.pos += n;
            done += n;
            if (v.released && v.gain == 0)
                break;
            // Checked now rather than in the next call, so the notice comes with the block that
            // took the last sample.
            if (v.pos >= s.size() && !lapEnd(v))
                break;
        }
        if (v.released && (v.gain == 0 || v.pos >= s.size()))
            v.ended = true;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended && v.released; }),
                  voices_.end());
    if (!out)
        return;
    for (std::size_t i = 0; i < frames; ++i) {
        float x = std::clamp(mix_[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps a full-scale 1.0 inside the 16-bit range.
        auto q = std::int16_t(std::lrint(x * 32767.0f));
        out[2 * i] = q;
        out[2 * i + 1] = q;
    }
}

void Mixer::dropReleased()
{
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.released; }), voices_.end());
}

std::vector<VoiceNotice> Mixer::takeNotices()
{
    std::vector<VoiceNotice> n;
    n.swap(notices_);
    // A voice that ended stays until its owner has heard of it, so its position reads as the end.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }), voices_.end());
    return n;
}

} // namespace rt
