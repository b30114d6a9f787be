#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class OsType : uint32_t { Ios = 0, Android = 1, Others = 2 };

// What the game is told about the device it runs on: the maker and OS texts (the version is the
// third word of the OS text), the screen, the language and the app's version. The desktop build
// plays one of a few fixed devices; Android unless the runner is told otherwise.
struct DeviceProfile {
    std::string name;
    std::string manufacturer;
    std::string os;
    OsType osType = OsType::Others;
    int screenWidth = 0;
    int screenHeight = 0;
    double dpi = 0;
    std::string language;
    std::string appVersion;

    // The third blank-separated word of the OS text, "" when there is none.
    std::string osVersion() const;

    static std::optional<DeviceProfile> named(std::string_view name);
    static const std::vector<std::string>& names();
    static const DeviceProfile& defaultProfile();

    // The profile of this run; the default until the runner picks another.
    static const DeviceProfile& current();
    static void setCurrent(const DeviceProfile& p);
};

} // namespace rt
