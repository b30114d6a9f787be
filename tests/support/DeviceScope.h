#pragma once
#include "platform/DeviceProfile.h"

namespace nltest {

// Runs the game as on the named device until the scope ends, then as on the default one.
struct DeviceScope {
    explicit DeviceScope(const char* name) { rt::DeviceProfile::setCurrent(*rt::DeviceProfile::named(name)); }
    ~DeviceScope() { rt::DeviceProfile::setCurrent(rt::DeviceProfile::defaultProfile()); }
    DeviceScope(const DeviceScope&) = delete;
    DeviceScope& operator=(const DeviceScope&) = delete;
};

} // namespace nltest
