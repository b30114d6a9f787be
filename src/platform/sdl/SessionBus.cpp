/*
 * For as long as its object lives, this fills the D-Bus address variable with a value that names
 * no usable bus, provided the session shows neither an address nor a bus socket.
 */
#include "platform/sdl/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace rt {

namespace {
constexpr const char* ADDRESS = "DBUS_SESSION_BUS_ADDRESS";

bool sessionHasBus()
{
    const char* address = std::getenv(ADDRESS);
    if (address && *address)
        return true;
    // A systemd session's bus, which the library finds without an address.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}
} // namespace

NoOwnSessionBus::NoOwnSessionBus()
{
    if (!sessionHasBus())
        set_ = setenv(ADDRESS, "disabled:", 1) == 0;
}

NoOwnSessionBus::~NoOwnSessionBus()
{
    // set_ stays false when a bus was found or setenv failed, so an address found at construction
    // is left alone.
    if (set_)
        unsetenv(ADDRESS);
}

} // namespace rt
