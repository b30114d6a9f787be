#include "sound/assets/SynthSoundLibrary.h"

#include "sound/assets/EffectSynth.h"
#include "sound/assets/MusicSynth.h"

std::shared_ptr<const rt::SoundData> SynthSoundLibrary::load(const std::string& asset)
{
    auto it = made_.find(asset);
    if (it != made_.end())
        return it->second;
    std::shared_ptr<const rt::SoundData> d;
    if (auto fx = EffectSynth::make(asset))
        d = std::make_shared<const rt::SoundData>(std::move(*fx));
    else if (auto song = MusicSynth::song(asset))
        d = std::make_shared<const rt::SoundData>(MusicSynth::render(*song));
    // A name with no recipe stays unknown (and is asked again): its entries are silent.
    if (d)
        made_[asset] = d;
    return d;
}
