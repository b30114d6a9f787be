#pragma once
#include "platform/audio/SoundData.h"

#include <memory>
#include <string>

// Where sound entries get their data: one decoded sound per asset name.
class SoundLibrary {
public:
    virtual ~SoundLibrary() = default;
    // nullptr when the asset is missing or cannot be made; its entries then stay silent.
    virtual std::shared_ptr<const rt::SoundData> load(const std::string& asset) = 0;
};
