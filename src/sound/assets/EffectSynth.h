#pragma once
#include "platform/audio/SoundData.h"

#include <optional>
#include <string>
#include <vector>

// The game's sound effects, each made from a short recipe of tones, bells and noise.
namespace EffectSynth {
// Nothing for a name that has no recipe.
std::optional<rt::SoundData> make(const std::string& asset);
std::vector<std::string> names();
} // namespace EffectSynth
