/*
 * Renders sounds on demand and keeps each result in a shared map. Effects are made on the calling
 * thread, tracks by a single worker that empties the urgent queue before the ordinary one. One
 * mutex guards the maps, the queues and the worker's state, but is released while a sound is
 * rendered, so finished sounds stay available meanwhile.
 */
#include "sound/assets/SynthSoundLibrary.h"

#include "sound/assets/EffectSynth.h"
#include "sound/assets/MusicSynth.h"

#include <algorithm>

SynthSoundLibrary::~SynthSoundLibrary()
{
    // Set before joining, so that the worker stops after its current asset instead of working
    // through the queues.
    cancel_ = true;
    finishPreparing();
}

std::shared_ptr<const rt::SoundData> SynthSoundLibrary::make(const std::string& asset)
{
    if (auto fx = EffectSynth::make(asset))
        return std::make_shared<const rt::SoundData>(std::move(*fx));
    if (auto song = MusicSynth::song(asset))
        return std::make_shared<const rt::SoundData>(MusicSynth::render(*song));
    return nullptr;
}

std::shared_ptr<const rt::SoundData> SynthSoundLibrary::load(const std::string& asset)
{
    if (MusicSynth::song(asset)) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!made_.count(asset))
            wantFirst(asset);
        // The wait also ends for an asset that cannot be made or on cancellation; the lookup below
        // then finds nothing and null is returned.
        madeOne_.wait(lock, [&] { return made_.count(asset) || missing_.count(asset) || cancel_; });
        auto it = made_.find(asset);
        return it == made_.end() ? nullptr : it->second;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = made_.find(asset);
        if (it != made_.end())
            return it->second;
    }
    // An effect not made yet (or the worker is still on it): made here; whichever is first is kept.
    auto d = make(asset);
    if (!d)
        return nullptr; // a name with no recipe: its entries are silent
    std::lock_guard<std::mutex> lock(mutex_);
    // emplace leaves an existing entry alone, so threads that made the same effect at once all get
    // the one kept.
    return made_.emplace(asset, d).first->second;
}

// Never waits for a track: null with pending set means ask again later, null without it means
// there is no such sound.
std::shared_ptr<const rt::SoundData> SynthSoundLibrary::loadWhenReady(const std::string& asset, bool& pending)
{
    pending = false;
    if (!MusicSynth::song(asset))
        return load(asset);
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = made_.find(asset); it != made_.end())
        return it->second;
    if (missing_.count(asset))
        return nullptr;
    wantFirst(asset);
    pending = true;
    return nullptr;
}

void SynthSoundLibrary::wantFirst(const std::string& asset)
{
    // Joins the end of the urgent queue, so earlier requests keep their turn. A copy left in
    // queue_ is skipped by the worker once the track is made.
    if (std::find(urgent_.begin(), urgent_.end(), asset) == urgent_.end())
        urgent_.push_back(asset);
    startWorker();
}

void SynthSoundLibrary::prepareInBackground(std::vector<std::string> assets)
{
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_ = false;
    queue_.insert(queue_.end(), assets.begin(), assets.end());
    startWorker();
}

// Call with the lock held. Joining under it cannot deadlock, because a worker clears working_ in
// its last locked section. The join is needed: assigning to a joinable thread ends the program.
void SynthSoundLibrary::startWorker()
{
    if (working_)
        return;
    // A worker that ran out of work has left its loop; it only has to be joined.
    if (worker_.joinable())
        worker_.join();
    working_ = true;
    worker_ = std::thread([this] { work(); });
}

void SynthSoundLibrary::work()
{
    for (;;) {
        std::string asset;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            std::deque<std::string>& from = urgent_.empty() ? queue_ : urgent_;
            if (cancel_ || from.empty()) {
                // Cleared under the same lock that saw the queues empty, so a new request is
                // either seen by this worker or starts another.
                working_ = false;
                madeOne_.notify_all();
                return;
            }
            asset = from.front();
            from.pop_front();
            if (made_.count(asset) || missing_.count(asset))
                continue;
        }
        auto d = make(asset);
        std::lock_guard<std::mutex> lock(mutex_);
        if (d)
            made_.emplace(asset, d);
        else
            missing_.insert(asset);
        madeOne_.notify_all();
    }
}

void SynthSoundLibrary::finishPreparing()
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The handle is taken under the lock but joined outside it, since the worker needs the
        // lock to finish.
        worker = std::move(worker_);
    }
    if (worker.joinable())
        worker.join();
}

std::size_t SynthSoundLibrary::made() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return made_.size();
}
