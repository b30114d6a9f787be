/*
 * Works out each folder on first use and keeps it in a static string that the setters overwrite.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace rt {

namespace {
std::string& install()
{
    static std::string d = [] {
        // With an error code the lookup does not throw; a failure falls back to the current
        // folder.
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string(".") : exe.parent_path().string();
    }();
    return d;
}
std::string& assets()
{
    // An installed game keeps its assets beside the binary; a build tree reads the sources'.
    static std::string d = [] {
        std::error_code ec;
        // The install folder is read once, on first use, so setInstallDir affects this choice only
        // if called earlier.
        std::string beside = install() + "/assets";
        return std::filesystem::is_directory(beside + "/symbols", ec) ? beside : std::string(NL_SOURCE_DIR "/assets");
    }();
    return d;
}
std::string& storage()
{
    static std::string d = [] {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // An empty XDG_DATA_HOME counts as unset. HOME=/home/u then gives a base of
        // /home/u/.local/share.
        std::string base = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.local/share";
        return base + "/nabelune";
    }();
    return d;
}
} // namespace

const std::string& Paths::assetsDir() { return assets(); }
void Paths::setAssetsDir(const std::string& d) { assets() = d; }
const std::string& Paths::installDir() { return install(); }
void Paths::setInstallDir(const std::string& d) { install() = d; }
const std::string& Paths::appStorageDir() { return storage(); }
void Paths::setAppStorageDir(const std::string& d) { storage() = d; }

} // namespace rt
