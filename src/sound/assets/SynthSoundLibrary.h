#pragma once
#include "sound/SoundLibrary.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The game's own sounds, synthesised the first time an asset is loaded and then kept, as
// shipped sound data would be. `prepareInBackground` makes them all ahead on a worker thread,
// so that no first play of a track waits for its synthesis.
class SynthSoundLibrary : public SoundLibrary {
public:
    ~SynthSoundLibrary() override;
    std::shared_ptr<const rt::SoundData> load(const std::string& asset) override;
    void prepareInBackground(std::vector<std::string> assets);
    // Waits until the background work is done (tests and benchmarks).
    void finishPreparing();
    std::size_t made() const;

    static std::shared_ptr<const rt::SoundData> make(const std::string& asset);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const rt::SoundData>> made_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
};
