#pragma once
#include "sound/SoundLibrary.h"

#include <map>
#include <memory>
#include <string>

// The game's own sounds, synthesised the first time an asset is loaded and then kept, as
// shipped sound data would be.
class SynthSoundLibrary : public SoundLibrary {
public:
    std::shared_ptr<const rt::SoundData> load(const std::string& asset) override;
    // How many assets were made so far.
    std::size_t made() const { return made_.size(); }

private:
    std::map<std::string, std::shared_ptr<const rt::SoundData>> made_;
};
