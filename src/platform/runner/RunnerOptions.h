#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rt {

class OptionParser;

// The runner's own options, as the command line set them.
struct RunnerOptions {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::string dataDir;
    std::string inputFile;
    std::string screenshot;
    std::string screenshotsDir;
    uint64_t every = 0;
    std::string device = "android";
    bool help = false;

    void addTo(OptionParser& parser);
    // Problems between options (a value alone is checked as it is read); "" when none.
    std::string check() const;
};

} // namespace rt
