/*
 * Offers a fixed table of device profiles and holds one changeable copy as the profile of this
 * run.
 */
#include "platform/DeviceProfile.h"

#include <sstream>

namespace rt {

namespace {
const char* const APP_VERSION = "1.0.0";

// Order matters: the first row is the default profile and also the initial current one.
const std::vector<DeviceProfile>& table()
{
    static const std::vector<DeviceProfile> t = {
        {"android", "Android Handset", "Android OS 13", OsType::Android, 1080, 2400, 420, "ja", APP_VERSION},
        {"ios", "Handset iOS", "iPhone OS 17.2", OsType::Ios, 1170, 2532, 460, "ja", APP_VERSION},
        {"linux", "Linux Desktop", "Linux OS 6.1", OsType::Others, 1080, 1920, 96, "ja", APP_VERSION},
    };
    return t;
}

DeviceProfile& currentProfile()
{
    // A copy, so setCurrent never alters the table. References handed out by current() show the
    // new values after a change.
    static DeviceProfile p = table().front();
    return p;
}
} // namespace

std::string DeviceProfile::osVersion() const
{
    // "iPhone OS 17.2" gives "17.2"; a text with fewer than three words gives an empty string.
    std::istringstream words(os);
    std::string w;
    for (int i = 0; i < 3; ++i)
        if (!(words >> w))
            return "";
    return w;
}

std::optional<DeviceProfile> DeviceProfile::named(std::string_view n)
{
    // The match is exact, including case, and the caller receives a copy.
    for (const auto& p : table())
        if (p.name == n)
            return p;
    return std::nullopt;
}

const std::vector<std::string>& DeviceProfile::names()
{
    static const std::vector<std::string> n = [] {
        std::vector<std::string> v;
        for (const auto& p : table())
            v.push_back(p.name);
        return v;
    }();
    return n;
}

const DeviceProfile& DeviceProfile::defaultProfile() { return table().front(); }
const DeviceProfile& DeviceProfile::current() { return currentProfile(); }
void DeviceProfile::setCurrent(const DeviceProfile& p) { currentProfile() = p; }

} // namespace rt
