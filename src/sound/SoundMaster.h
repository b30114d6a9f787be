#pragma once
#include "shell/SoundService.h"
#include "sound/MySoundManager.h"
#include "sound/SoundSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class AudioDevice;
}
class SoundLibrary;

// The sound catalogue: builds the engine, registers every music track and effect under the
// decimal text of its SOUND_ID number with its volume, start offset and laps, and forwards the
// game's calls by name. The shell pauses, resumes and stops sound through it, the start-up and
// the settings switch effects and music on and off.
class SoundMaster : public SoundService {
public:
    struct Entry {
        std::int32_t id;
        const char* asset; // the constant's own name
        double volume;
        double startMs;
    };
    static constexpr int SE_LOOPS = 1;
    static constexpr int BGM_LOOPS = 30000;
    static constexpr int COPIES = 5; // of EFFECT_KACHI and EFFECT_JUMP
    static const std::vector<Entry>& musicTable();
    static const std::vector<Entry>& effectTable();

    // A null library means the game's own synthesised sounds; a null device, silence.
    explicit SoundMaster(rt::AudioDevice* device, std::shared_ptr<SoundLibrary> library = nullptr,
                         SoundSettings settings = {});

    std::unique_ptr<MySoundManager> sm;
    SoundSettings settings;

    // `soundNg` 1 switches music and effects off, anything else on.
    void muteSet();
    // Once (while `ini2` is 0): sets `ini2` to 1 and copies `soundNg` into `seNg` and `bgmNg`.
    // Then `seNg` and `bgmNg` (0 on, 1 off, other values change nothing) set the two switches.
    void applyStartSwitches();

    void playSE(const std::string& name) { sm->playSE(name); }
    void stopSE(const std::string& name) { sm->stopSE(name); }
    void stopSEAll() override { sm->stopSEAll(); }
    void playBGM(const std::string& name) { sm->playBGM(name); }
    void playFadeBGM(const std::string& name, double msec = 1000) { sm->playFadeBGM(name, msec); }
    void stopBGM() override { sm->stopBGM(); }
    void stopFadeBGM(double msec = 1000) { sm->stopFadeBGM(msec); }
    void chudanBGM() override { sm->chudanBGM(); }
    void chudanSEAll() override { sm->chudanSEAll(); }
    void rePlayBGM() override { sm->rePlayBGM(); }
    void rePlaySEAll() override { sm->rePlaySEAll(); }
    void volOffBGM() { sm->volOffBGM(); }
    void volOnBGM() { sm->volOnBGM(); }
    void volOffSE() { sm->volOffSE(); }
    void volOnSE() { sm->volOnSE(); }
    void clearSE(const std::string& name) { sm->clearSE(name); }
    void clearBGM(const std::string& name) { sm->clearBGM(name); }
    void clearSEAll() { sm->clearSEAll(); }
    void clearBGMAll() { sm->clearBGMAll(); }
    // Stops every sound that is not playing now (at a change of scene).
    void no_play_del_all() override
    {
        if (sm)
            sm->no_play_del_all();
    }

    // Makes every asset ahead of its first play on a worker thread (our synthesised sounds only).
    void prepareAssets();

    // All sound output of the platform: a device pause while the app is away.
    void stopAllOutput() override;
    void startAllOutput() override;

private:
    rt::AudioDevice* device_;
    std::shared_ptr<SoundLibrary> library_;
};
