#pragma once
#include "sound/SoundLibrary.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The game's own sounds, synthesised the first time an asset is loaded and then kept, as
// shipped sound data would be. The tracks, which take tens of milliseconds each, are only ever
// made on the worker thread: `prepareInBackground` makes them all ahead, and a track asked for
// before its turn goes first. An effect not made yet is made where it is asked for (it takes a
// fraction of a millisecond).
class SynthSoundLibrary : public SoundLibrary {
public:
    ~SynthSoundLibrary() override;
    // A track not made yet is waited for.
    std::shared_ptr<const rt::SoundData> load(const std::string& asset) override;
    std::shared_ptr<const rt::SoundData> loadWhenReady(const std::string& asset, bool& pending) override;
    void prepareInBackground(std::vector<std::string> assets);
    // Waits until the background work is done (tests and benchmarks).
    void finishPreparing();
    std::size_t made() const;

    static std::shared_ptr<const rt::SoundData> make(const std::string& asset);

private:
    // Puts a track first in the worker's queue (starting the worker when it is idle); the lock
    // is held.
    void wantFirst(const std::string& asset);
    void startWorker();
    void work();

    mutable std::mutex mutex_;
    std::condition_variable madeOne_;
    std::map<std::string, std::shared_ptr<const rt::SoundData>> made_;
    // Assets the worker has yet to make, those asked for first.
    std::deque<std::string> urgent_, queue_;
    // Assets nothing can make (no recipe), so that nobody waits for them.
    std::set<std::string> missing_;
    bool working_ = false;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
};
