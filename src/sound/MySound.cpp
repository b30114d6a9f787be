#include "sound/MySound.h"

#include "platform/Clock.h"
#include "platform/audio/AudioDevice.h"
#include "sound/MySoundManager.h"
#include "sound/SoundLibrary.h"

#include <algorithm>
#include <cmath>

MySound::MySound(MySoundManager& owner, std::string name, std::string asset, double startTime_, int loops_, double defVol_,
                 Kind kind)
    : startTime(startTime_), loops(std::max(1, loops_)), defVol(defVol_), owner_(owner), name_(std::move(name)),
      asset_(std::move(asset)), kind_(kind)
{
}

MySound::~MySound() { closeChannel(); }

void MySound::closeChannel()
{
    if (soundChannel_ && owner_.device())
        owner_.device()->stop(soundChannel_);
    soundChannel_ = 0;
}

double MySound::runningVolume() const
{
    if (offFlg == 1)
        return 0;
    if (fadeFlg != FADE_NONE && !fadeArray.empty())
        return fadeArray[std::size_t(std::clamp(fadeCnt, 0, std::int32_t(fadeArray.size()) - 1))];
    return defVol;
}

void MySound::applyVolume(double v)
{
    soundTran = v;
    refreshSoundTrans();
}

void MySound::refreshSoundTrans()
{
    if (soundChannel_ && owner_.device())
        owner_.device()->setGain(soundChannel_, owner_.isMuted() ? 0 : soundTran);
}

void MySound::markStarted()
{
    lastPlayTime = rt::clock().monotonicMs();
    startSeq = owner_.nextStartSeq();
}

void MySound::_play(double msec)
{
    bool pending = false;
    if (!sound_ && owner_.library()) {
        // A recording is locked to the run's clock: what it holds must not hang on how fast the
        // track is made, so it waits for it (made on the library's worker all the same).
        rt::AudioDevice* d = owner_.device();
        bool wait = kind_ == Kind::Effect || (d && d->output() == rt::AudioDevice::Output::Recording);
        sound_ = wait ? owner_.library()->load(asset_) : owner_.library()->loadWhenReady(asset_, pending);
    }
    // NOTE: a replay stops only the channel; the entry stays loaded and in the effect cache.
    closeChannel();
    waiting_.reset();
    double vol;
    if (offFlg == 1) {
        vol = 0;
    } else {
        if (rePlayFlg == 0)
            nowPos = 0;
        if (msec > 0) {
            vol = 0;
            fadeFlg = FADE_IN;
            fadeCnt = 0;
            fadeVol = defVol;
            fadeLen = std::int32_t(msec / 100);
            fadeArray.assign(std::size_t(fadeLen) + 1, 0.0);
            for (std::int32_t i = 1; i <= fadeLen; ++i)
                fadeArray[std::size_t(i)] = std::min(fadeVol, fadeVol / fadeLen * i);
        } else {
            vol = runningVolume();
        }
    }
    bool resume = rePlayFlg == 1 && chudan_position >= 0;
    loop_cnt = 0;
    rePlayFlg = 0;
    markStarted();
    soundTran = vol;
    rt::VoiceStart s;
    s.startMs = resume ? chudan_position : startTime;
    s.lapStartMs = startTime;
    s.laps = loops;
    if (pending && owner_.device()) {
        waiting_ = s;
        waitingSince_ = rt::clock().monotonicMs();
        playFlg = 1;
        return;
    }
    if (!sound_ || !owner_.device()) {
        // A missing asset (or no device at all) leaves the entry silent and not playing.
        playFlg = 0;
        return;
    }
    openChannel(s);
}

void MySound::openChannel(const rt::VoiceStart& start)
{
    rt::VoiceStart s = start;
    s.gain = owner_.isMuted() ? 0 : soundTran;
    soundChannel_ = owner_.device()->play(sound_, s, [this](const rt::VoiceNotice& n) { onNotice(n); }, guard_);
    playFlg = 1;
}

void MySound::startWhenReady()
{
    if (!waiting_ || !owner_.library())
        return;
    bool pending = false;
    sound_ = owner_.library()->loadWhenReady(asset_, pending);
    if (pending)
        return;
    rt::VoiceStart s = *waiting_;
    waiting_.reset();
    if (!sound_ || !owner_.device()) {
        playFlg = 0;
        return;
    }
    // In step with the start that was asked for: the track plays from where it would be by now
    // (a wait past its end goes round its loop, the laps counted). The volume is the one the
    // entry has by now: switches, mutes and a fade asked for meanwhile hold from here, and a
    // fade steps with the playhead from where it starts.
    double length = sound_->lengthMs();
    double at = s.startMs + std::max(0.0, rt::clock().monotonicMs() - waitingSince_);
    if (at >= length && length > s.lapStartMs) {
        double lap = length - s.lapStartMs;
        double over = std::floor((at - length) / lap) + 1;
        at = s.lapStartMs + std::fmod(at - length, lap);
        s.laps = std::max(1, s.laps - int(std::min(over, double(s.laps - 1))));
    }
    s.startMs = std::min(at, std::max(0.0, length - 1));
    markStarted();
    soundTran = runningVolume();
    openChannel(s);
}

void MySound::onNotice(const rt::VoiceNotice& n)
{
    if (n.id != soundChannel_)
        return;
    ++loop_cnt;
    if (n.complete || loop_cnt >= loops) {
        // Ended by itself: the channel goes, the loaded sound and the cache entry stay.
        closeChannel();
        playFlg = 0;
        return;
    }
    // The device went on with the next lap from the start offset; the lap counts as a start.
    nowPos = 0;
    markStarted();
    applyVolume(runningVolume());
}

void MySound::_stop()
{
    playFlg = 0;
    chudanFlg = 0;
    loop_cnt = 0;
    fadeFlg = FADE_NONE;
    // A track stopped before its data came was still at its start.
    if (waiting_)
        chudan_position = waiting_->startMs;
    waiting_.reset();
    if (soundChannel_ && owner_.device()) {
        double p = owner_.device()->positionMs(soundChannel_);
        if (p >= 0)
            chudan_position = p;
    }
    closeChannel();
    sound_.reset();
    owner_.forgetCached(*this);
}

void MySound::_stop_fade(double msec)
{
    if (!soundChannel_) {
        _stop();
        return;
    }
    fadeFlg = FADE_OUT;
    fadeCnt = 0;
    fadeVol = (owner_.isMuted() || offFlg == 1) ? 0 : soundTran;
    fadeLen = std::int32_t(msec / 100);
    fadeArray.assign(std::size_t(fadeLen) + 1, fadeVol);
    for (std::int32_t i = 1; i <= fadeLen; ++i)
        fadeArray[std::size_t(i)] = std::max(0.0, fadeVol - fadeVol / fadeLen * i);
}

void MySound::_chudan()
{
    if (chudanFlg == 1)
        return;
    if (playFlg == 1) {
        std::int32_t fade = fadeFlg;
        _stop();
        chudanFlg = 1;
        fadeFlg = fade;
    } else {
        _stop();
    }
}

void MySound::_rePlay()
{
    if (chudanFlg == 0)
        return;
    chudanFlg = 0;
    rePlayFlg = 1;
    _play(0);
}

void MySound::sound_loop()
{
    if (!soundChannel_ || !owner_.device())
        return;
    double pos = owner_.device()->positionMs(soundChannel_);
    if (pos < 0)
        return;
    auto p = std::int32_t(std::ceil(pos / 100));
    if (p == nowPos)
        return;
    if (offFlg == 1 && fadeFlg == FADE_IN)
        return;
    nowPos = p;
    ++fadeCnt;
    if (fadeFlg == FADE_OUT) {
        if (fadeCnt >= fadeLen)
            owner_.fadeOutEnded(*this);
        else
            // NOTE: a track switched off while it fades out goes on fading silently.
            applyVolume(offFlg == 1 ? 0 : fadeArray[std::size_t(fadeCnt)]);
    } else if (fadeFlg == FADE_IN) {
        if (fadeCnt >= fadeLen) {
            applyVolume(defVol);
            fadeFlg = FADE_NONE;
        } else {
            applyVolume(fadeArray[std::size_t(fadeCnt)]);
        }
    }
}

void MySound::soundDelete()
{
    if (sound_)
        _stop();
}
