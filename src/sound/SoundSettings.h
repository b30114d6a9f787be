#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The catalogue's door to the app-wide store: integer keys read as the store casts them (an
// absent key reads 0) and written without a flush. Unset, every key reads 0 and writes go nowhere.
struct SoundSettings {
    std::function<std::int32_t(const std::string& key)> getInt;
    std::function<void(const std::string& key, std::int32_t value)> setInt;

    std::int32_t get(const std::string& key) const { return getInt ? getInt(key) : 0; }
    void set(const std::string& key, std::int32_t value) const
    {
        if (setInt)
            setInt(key, value);
    }
};
