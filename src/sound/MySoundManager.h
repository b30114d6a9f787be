#pragma once
#include "platform/Object.h"
#include "platform/audio/AudioDevice.h"
#include "sound/MySound.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rt {
class Stage;
}
class SoundLibrary;

// The sound engine: two registries of named entries (effects and music), the one current music
// track with fades stepped by its playback position, a cache of five loaded effects, the
// player's switches, the interstitial's mute, and the pause that follows the app.
class MySoundManager : public rt::Object {
public:
    static constexpr int cacheSEMax = 5;
    static constexpr double VOLME_0 = 0.0;
    static constexpr double VOLME_10 = 0.1;
    static constexpr double VOLME_20 = 0.2;
    static constexpr double VOLME_30 = 0.3;
    static constexpr double VOLME_40 = 0.4;
    static constexpr double VOLME_50 = 0.5;
    static constexpr double VOLME_60 = 0.6;
    static constexpr double VOLME_70 = 0.7;
    static constexpr double VOLME_80 = 0.8;
    static constexpr double VOLME_90 = 0.9;
    static constexpr double VOLME_100 = 1.0;
    static constexpr double VOLME_110 = 1.1;
    static constexpr double VOLME_120 = 1.2;
    static constexpr double VOLME_130 = 1.3;
    static constexpr double VOLME_140 = 1.4;
    static constexpr double VOLME_150 = 1.5;
    static constexpr double VOLME_160 = 1.6;
    static constexpr double VOLME_170 = 1.7;
    static constexpr double VOLME_180 = 1.8;
    static constexpr double VOLME_190 = 1.9;
    static constexpr double VOLME_200 = 2.0;
    static constexpr double VOLME_210 = 2.1;
    static constexpr double VOLME_220 = 2.2;
    static constexpr double VOLME_230 = 2.3;
    static constexpr double VOLME_240 = 2.4;
    static constexpr double VOLME_250 = 2.5;

    // `device` may be null: every entry is silent then. The engine steps its fades on the current
    // stage's frames from its construction on.
    MySoundManager(rt::AudioDevice* device, std::shared_ptr<SoundLibrary> library);
    ~MySoundManager() override;

    void addSE(const std::string& name, const std::string& asset, double startTime, int loops, double volume);
    void addBGM(const std::string& name, const std::string& asset, double startTime, int loops, double volume);

    void playBGM(const std::string& name);
    void playFadeBGM(const std::string& name, double msec);
    void stopBGM();
    void stopFadeBGM(double msec);
    void playSE(const std::string& name);
    void stopSE(const std::string& name);
    void stopSEAll();

    void volOffBGM();
    void volOnBGM();
    void volOffSE();
    void volOnSE();

    void mute(bool fromSystem = false);
    void unMute(bool fromSystem = false);
    bool isMuted() const { return isMuted_ || isMutedFromSystem_; }
    bool isMutedFromSystem() const { return isMutedFromSystem_; }

    void chudanBGM();
    void chudanSEAll();
    void rePlayBGM();
    void rePlaySEAll();
    void no_play_del_all();

    void clearSE(const std::string& name);
    void clearBGM(const std::string& name);
    void clearSEAll();
    void clearBGMAll();

    // The per-frame step: a track whose data has come starts, and fades step. Runs on every
    // stage frame once attached.
    void frameStep();
    void attach(rt::Stage& stage);

    const std::string& nowBGM() const { return nowBGM_; }
    const std::map<std::string, MySound*>& cacheSEArray() const { return cacheSEArray_; }
    MySound* getSE(const std::string& name) const;
    MySound* getBGM(const std::string& name) const;
    std::size_t seCount() const { return mySoundSEArr_.size(); }
    std::size_t bgmCount() const { return mySoundBGMArr_.size(); }

    // True while the app is suspended (`chudanFlg` of the application object unless replaced).
    std::function<bool()> isChudan;

    // Null when there is none, or once it is gone.
    rt::AudioDevice* device() const { return device_.get(); }
    SoundLibrary* library() const { return library_.get(); }
    std::uint64_t nextStartSeq() { return ++startSeq_; }
    // An entry was stopped: it leaves the effect cache.
    void forgetCached(const MySound& s);
    // The last step of a fade-out of `s`.
    void fadeOutEnded(MySound& s);

private:
    using Registry = std::map<std::string, std::unique_ptr<MySound>>;
    void add(Registry& r, const std::string& name, const std::string& asset, double startTime, int loops, double volume);
    bool refused() const { return isChudan && isChudan(); }
    void stopCurrent();

    rt::WeakRef<rt::AudioDevice> device_;
    std::shared_ptr<SoundLibrary> library_;
    Registry mySoundSEArr_;
    Registry mySoundBGMArr_;
    std::string nowBGM_;
    std::map<std::string, MySound*> cacheSEArray_;
    bool isMuted_ = false;
    bool isMutedFromSystem_ = false;
    std::uint64_t startSeq_ = 0;
};
