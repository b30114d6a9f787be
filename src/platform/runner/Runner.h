#pragma once
#include "platform/runner/OptionParser.h"
#include "platform/runner/RunnerOptions.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace rt {

class Stage;

// The game binary's main loop: reads the command line, sets up the device, the data folder and
// the clock, opens the window (or runs headless), lets `startApp` build the application on the
// stage and runs frames until the window closes, the frame budget is spent or the app asks to
// end. Every way out goes through the quit path: "deactivate", "exiting", one last frame.
//
// Exit codes: 0 done (or the app's own code), 1 the run could not start, 2 a bad command line,
// 3 an output that was asked for (a screenshot, the sound recording) could not be written, 4 another
// copy already runs on the data folder (with `lockDataFolder`).
class Runner {
public:
    Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Features add their own options here before `run`.
    OptionParser& options() { return parser_; }
    const RunnerOptions& settings() const { return opts_; }

    // Builds the application on the fresh stage, once, before the first frame.
    std::function<void(Stage&)> startApp;
    // After every frame the runner ran (the quit path's last frame included), with its number.
    std::function<void(Stage&, uint64_t frame)> afterFrame;
    // After the last frame, while the stage still lives.
    std::function<void(Stage&)> beforeExit;
    // The data folder is locked for the whole run, before anything in it is opened: a second copy
    // on the same folder says so and ends at once, touching nothing.
    bool lockDataFolder = false;

    int run(int argc, char** argv);
    int run(const std::vector<std::string>& args);

    std::ostream* out;
    std::ostream* err;

    static constexpr int EXIT_START_FAILED = 1;
    static constexpr int EXIT_USAGE = 2;
    static constexpr int EXIT_OUTPUT_FAILED = 3;
    static constexpr int EXIT_ALREADY_RUNNING = 4;

private:
    int execute();
    std::string program_ = "nabelune";
    OptionParser parser_;
    RunnerOptions opts_;
};

} // namespace rt
