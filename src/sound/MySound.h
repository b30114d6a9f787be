#pragma once
#include "platform/Object.h"
#include "platform/audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MySoundManager;

// One registered sound: an asset played on at most one channel at a time, with its own volume,
// start offset, lap count and fade. Only the engine calls its operations; the fields are its
// state, read by the engine and by tests.
class MySound {
public:
    // A music track's data may still be in the making when it starts: it then counts as playing
    // and opens its channel once the data is there (see startWhenReady).
    enum class Kind { Effect, Music };
    MySound(MySoundManager& owner, std::string name, std::string asset, double startTime, int loops, double defVol,
            Kind kind = Kind::Effect);
    ~MySound();
    MySound(const MySound&) = delete;
    MySound& operator=(const MySound&) = delete;

    const std::string& name() const { return name_; }
    const std::string& asset() const { return asset_; }
    // Holds its sound, or waits for it to be made.
    bool loaded() const { return sound_ != nullptr || waiting_.has_value(); }
    bool hasChannel() const { return soundChannel_ != 0; }
    rt::VoiceId soundChannel() const { return soundChannel_; }

    const double startTime;
    const int loops;
    const double defVol;

    std::int32_t playFlg = 0;
    std::int32_t offFlg = 0;
    std::int32_t chudanFlg = 0;
    double chudan_position = -1;
    std::int32_t rePlayFlg = 0;
    std::int32_t loop_cnt = 0;
    std::int32_t fadeFlg = 0; // 0 none, 1 fading out, 2 fading in
    std::int32_t fadeCnt = 0;
    std::int32_t fadeLen = 0;
    double fadeVol = 0;
    std::vector<double> fadeArray;
    std::int32_t nowPos = 0;
    // Monotonic milliseconds of the latest start (laps and resumes count); `startSeq` orders
    // starts made in the same millisecond.
    double lastPlayTime = 0;
    std::uint64_t startSeq = 0;
    double soundTran = 0;

    static constexpr std::int32_t FADE_NONE = 0;
    static constexpr std::int32_t FADE_OUT = 1;
    static constexpr std::int32_t FADE_IN = 2;

    void _play(double msec = 0);
    void _stop();
    void _stop_fade(double msec);
    void _chudan();
    void _rePlay();
    void sound_loop();
    void refreshSoundTrans();
    void soundDelete();
    // Started while its data was still being made.
    bool waitingForData() const { return waiting_.has_value(); }
    // The frame step's part for such an entry: once the data is there, the channel opens where
    // the track would be had it started when asked, at the volume the entry has by then.
    void startWhenReady();

    // Records a volume and hands it to the open channel (0 while the engine is muted).
    void applyVolume(double v);
    // The volume a start or a lap begins with: 0 while switched off, the current fade step while
    // fading, else the registered volume.
    double runningVolume() const;

private:
    void onNotice(const rt::VoiceNotice& n);
    void markStarted();
    void closeChannel();
    void openChannel(const rt::VoiceStart& start);

    MySoundManager& owner_;
    std::string name_;
    std::string asset_;
    Kind kind_;
    std::shared_ptr<const rt::SoundData> sound_;
    std::optional<rt::VoiceStart> waiting_;
    double waitingSince_ = 0;
    rt::VoiceId soundChannel_ = 0;
    rt::LifeGuard guard_;
};
