/*
 * Binds the runner's command line options to the fields of RunnerOptions. addTo registers setters
 * that check one value each and store it while the parser reads; check runs after parsing and
 * looks at combinations, since options can come in any order. The setters hold references into the
 * object, so it must stay in place for as long as the parser is used.
 */
#include "platform/runner/RunnerOptions.h"

#include "platform/DeviceProfile.h"
#include "platform/runner/OptionParser.h"

namespace rt {

namespace {
// A refused value leaves the field as it was. An empty field therefore still means that the option
// was not given.
OptionParser::Setter text(std::string& field)
{
    return [&field](const std::string& v) -> std::string {
        if (v.empty())
            return "needs a non-empty value";
        field = v;
        return "";
    };
}

std::string deviceNames()
{
    std::string s;
    for (const auto& n : DeviceProfile::names())
        s += (s.empty() ? "" : ", ") + n;
    return s;
}
} // namespace

void RunnerOptions::addTo(OptionParser& p)
{
    p.addFlag("--headless", "run without a window on a virtual clock, as fast as it goes", [this] { headless = true; });
    // 0 is allowed and differs from a missing option, which leaves `frames` without a value and
    // the run without a limit.
    p.addValue("--frames", "N", "run N frames, then close the app as the window would", [this](const std::string& v) -> std::string {
        uint64_t n = 0;
        if (!OptionParser::parseCount(v, 0, n))
            return "'" + v + "' is not a whole number of frames";
        frames = n;
        return "";
    });
    p.addValue("--data-dir", "DIR", "keep the player's data in DIR, created when missing (default: $XDG_DATA_HOME/nabelune, else ~/.local/share/nabelune)", text(dataDir));
    p.addValue("--input", "FILE", "play the scripted events of FILE (lines: FRAME ACTION [ARGS])", text(inputFile));
    p.addValue("--screenshot", "FILE.png", "save the stage after the last frame as a 640 x 1120 PNG", text(screenshot));
    p.addValue("--screenshots", "DIR", "save the stage into DIR every K frames (see --every)", text(screenshotsDir));
    // The minimum of 1 keeps 0 free as the mark for "not given", which check and the frame loop
    // rely on.
    p.addValue("--every", "K", "the spacing of --screenshots in frames (default 1)", [this](const std::string& v) -> std::string {
        uint64_t k = 0;
        if (!OptionParser::parseCount(v, 1, k))
            return "'" + v + "' is not a whole number of frames above 0";
        every = k;
        return "";
    });
    p.addValue("--device", "NAME", "the device the game runs as: " + deviceNames() + " (default android)",
               [this](const std::string& v) -> std::string {
                   // Refusing unknown names here is what lets the runner dereference the profile
                   // without a test of its own.
                   if (!DeviceProfile::named(v))
                       return "unknown device '" + v + "' (" + deviceNames() + ")";
                   device = v;
                   return "";
               });
    // Just noted; the remaining arguments are still read and can still fail.
    p.addFlag("--help", "show this help and exit", [this] { help = true; });
}

std::string RunnerOptions::check() const
{
    // "--every 5 --screenshots DIR" passes in either order, because both are known by now.
    if (every > 0 && screenshotsDir.empty())
        return "--every needs --screenshots DIR";
    return "";
}

} // namespace rt
