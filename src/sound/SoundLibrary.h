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
    // The same without waiting: a sound that takes long to make (a music track) and is not made
    // yet gives nullptr with `pending` set, and is made elsewhere meanwhile; the caller asks
    // again later. A library whose sounds are always at hand answers as load() does.
    virtual std::shared_ptr<const rt::SoundData> loadWhenReady(const std::string& asset, bool& pending)
    {
        pending = false;
        return load(asset);
    }
};
