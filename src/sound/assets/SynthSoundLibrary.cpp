#include "sound/assets/SynthSoundLibrary.h"

#include "sound/assets/EffectSynth.h"
#include "sound/assets/MusicSynth.h"

SynthSoundLibrary::~SynthSoundLibrary()
{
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = made_.find(asset);
        if (it != made_.end())
            return it->second;
    }
    // Not made yet (or the worker is still on it): make it here; whichever is first is kept.
    auto d = make(asset);
    if (!d)
        return nullptr; // a name with no recipe: its entries are silent
    std::lock_guard<std::mutex> lock(mutex_);
    return made_.emplace(asset, d).first->second;
}

void SynthSoundLibrary::prepareInBackground(std::vector<std::string> assets)
{
    finishPreparing();
    cancel_ = false;
    worker_ = std::thread([this, assets = std::move(assets)] {
        for (const std::string& a : assets) {
            if (cancel_)
                return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (made_.count(a))
                    continue;
            }
            if (auto d = make(a)) {
                std::lock_guard<std::mutex> lock(mutex_);
                made_.emplace(a, d);
            }
        }
    });
}

void SynthSoundLibrary::finishPreparing()
{
    if (worker_.joinable())
        worker_.join();
}

std::size_t SynthSoundLibrary::made() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return made_.size();
}
