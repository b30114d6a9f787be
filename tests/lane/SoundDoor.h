#pragma once
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTestSupport.h"
#include "shell/Main.h"
#include "sound/MySound.h"
#include "sound/MySoundManager.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundMaster.h"
#include "sound/SoundMaster_capsule.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lanetest {

// The game's one sound door, listened to: the application object holds a sound catalogue (on a
// silent device, every asset a long tone) and the façade over it, as the start-up builds them.
// Every effect that reaches the façade is recorded in order; the engine tells what still sounds.
// Build it once the test's clock is set: a bare application object takes its game clock from it.
class SoundDoor {
public:
    SoundDoor()
    {
        if (!Main::getInstance())
            ownMain_ = std::make_unique<Main>();
        main_ = Main::getInstance();
        keptCatalogue_ = main_->soundMaster;
        keptCapsule_ = main_->soundMaster_capsule;
        catalogue_ = std::make_unique<SoundMaster>(device_.get(), std::make_shared<Tones>());
        capsule_ = std::make_unique<SoundMaster_capsule>(catalogue_.get());
        main_->soundMaster = catalogue_.get();
        main_->soundMaster_capsule = capsule_.get();
        SoundMaster_capsule::setListener([this](SoundMaster_capsule::Kind kind, int32_t id, double) {
            if (kind == SoundMaster_capsule::Kind::SE)
                played.push_back(id);
        });
    }
    ~SoundDoor()
    {
        SoundMaster_capsule::setListener({});
        main_->soundMaster = keptCatalogue_;
        main_->soundMaster_capsule = keptCapsule_;
    }
    SoundDoor(const SoundDoor&) = delete;
    SoundDoor& operator=(const SoundDoor&) = delete;

    int count(int32_t id) const { return static_cast<int>(std::count(played.begin(), played.end(), id)); }
    // The effect is heard now: started and neither stopped nor ended since.
    bool sounding(int32_t id) const
    {
        const MySound* s = catalogue_->sm->getSE(std::to_string(id));
        return s && s->playFlg == 1;
    }
    void clear() { played.clear(); }
    // Silence: every effect stopped, nothing heard yet.
    void reset()
    {
        catalogue_->stopSEAll();
        played.clear();
    }

    std::vector<int32_t> played;

private:
    // Every asset the same ten-second tone, shared.
    struct Tones : SoundLibrary {
        std::shared_ptr<const rt::SoundData> load(const std::string&) override
        {
            static const std::shared_ptr<const rt::SoundData> tone = nltest::levelSound(10000, 0.25);
            return tone;
        }
    };
    std::unique_ptr<rt::AudioDevice> device_ = rt::AudioDevice::openSilent();
    std::unique_ptr<Main> ownMain_;
    Main* main_ = nullptr;
    SoundMaster* keptCatalogue_ = nullptr;
    SoundMaster_capsule* keptCapsule_ = nullptr;
    std::unique_ptr<SoundMaster> catalogue_;
    std::unique_ptr<SoundMaster_capsule> capsule_;
};

} // namespace lanetest
