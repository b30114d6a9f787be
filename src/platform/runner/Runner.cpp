/*
 * Runs the game from command line to exit code. run parses and checks the options, then execute
 * prepares device, data folder, script, clock and window, and turns the frame loop: wait, poll the
 * window, play scripted events, run a frame. Headless runs move a virtual clock by counted steps,
 * while windowed runs sleep against the steady clock. The order of the locals in execute matters,
 * because their destruction in reverse order takes the run down.
 */
#include "platform/runner/Runner.h"

#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/FolderLock.h"
#include "platform/Graveyard.h"
#include "platform/LargePageHeap.h"
#include "platform/Paths.h"
#include "platform/Renderer.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"
#include "platform/overlay/NativeOverlay.h"
#include "platform/runner/InputScript.h"
#include "platform/runner/SkippableClock.h"
#include "platform/sdl/SdlWindow.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <thread>

namespace rt {

namespace {
// The signal handler does nothing but set this flag; the frame loop reads it once per turn and
// leaves through the quit path.
std::atomic<bool> g_stop{false};
extern "C" void onStopSignal(int) { g_stop = true; }

// Ctrl+C and a polite kill close the app through its quit path, as closing the window does.
class SignalScope {
public:
    // Clearing the flag keeps a signal from an earlier run in the same process from ending this
    // one at once.
    SignalScope()
    {
        g_stop = false;
        oldInt_ = std::signal(SIGINT, onStopSignal);
        oldTerm_ = std::signal(SIGTERM, onStopSignal);
    }
    ~SignalScope()
    {
        std::signal(SIGINT, oldInt_);
        std::signal(SIGTERM, oldTerm_);
    }

private:
    void (*oldInt_)(int);
    void (*oldTerm_)(int);
};

// Frame times on the virtual clock are counted, not summed: 24 frames at 24 fps make exactly
// 1000 ms, however long the run.
class VirtualTimeline {
public:
    explicit VirtualTimeline(VirtualClock& c) : clock_(c) {}
    // Each time is worked out from base_ and the step count, so rounding does not pile up. A new
    // rate starts a new base at the current time, as the old steps were of another length.
    void nextFrame(double fps)
    {
        if (fps != fps_) {
            base_ = clock_.monotonicMs();
            steps_ = 0;
            fps_ = fps;
        }
        ++steps_;
        moveTo(base_ + double(steps_) * 1000.0 / fps_);
    }
    // Moves the base and keeps the step count, so the frame rhythm goes on: at 24 fps from base 0,
    // 12 frames reach 500 ms, pass(2000) gives 2500, and the next frame lands at about 2541.7.
    void pass(double ms)
    {
        base_ += ms;
        moveTo(base_ + double(steps_) * 1000.0 / fps_);
    }

private:
    void moveTo(double t) { clock_.advance(t - clock_.monotonicMs()); }
    VirtualClock& clock_;
    double fps_ = Stage::DEFAULT_FPS;
    double base_ = 0;
    uint64_t steps_ = 0;
};

// Installs a clock for as long as the scope lives. It has to be declared after the clock it points
// to, so that the global pointer is cleared before that clock is destroyed.
class ClockScope {
public:
    explicit ClockScope(Clock* c) { setClock(c); }
    ~ClockScope() { setClock(nullptr); }
};

// Success is judged by whether the folder is there afterwards, so one that already exists is fine.
// `why` is set on failure alone.
bool makeFolder(const std::string& dir, std::string& why)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (std::filesystem::is_directory(dir))
        return true;
    why = ec ? ec.message() : "not a folder";
    return false;
}

// Every 30 s at the nominal rate, the first time 5 s after the start, when the start's
// passing work (the music made on a worker among it) is done.
constexpr uint64_t HEAP_GIVE_BACK_FRAMES = 720;
// The remainder at which the heap is given back: with 720 above, frames 120, 840, 1560 and so on.
constexpr uint64_t HEAP_GIVE_BACK_FIRST = 120;

std::string framePath(const std::string& dir, uint64_t frame)
{
    // Six digits keep the files in frame order when sorted by name, up to frame 999999. The
    // longest 64-bit number has 20 digits and makes 30 characters, which still fits with the
    // terminator.
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
    return dir + "/" + name;
}

const char* const HELP_TAIL =
    "\nInput script (--input): one event a line, \"FRAME ACTION [ARGS]\", frames counted from 1:\n"
    "  down X Y | move X Y | up X Y   the finger, in stage units (640 x 1120)\n"
    "  wait MS                        time passes with no frames, as while the app is away\n"
    "  deactivate | activate          the platform's notices\n"
    "  # starts a comment; blank lines are skipped.\n"
    "\nIn the window the left mouse button is the finger: press, drag and release.\n"
    "\nExit codes: 0 done, 1 the run could not start (no display, a bad input file, a folder that cannot be\n"
    "made), 2 a bad command line, 3 an output that was asked for (a screenshot, the sound recording)\n"
    "could not be written, 4 the game is already running on the data folder (nothing in it is touched).\n";
} // namespace

// The setters registered here write straight into opts_, so a Runner must stay where it was built.
// Options that features add later come after these and win over the same name.
Runner::Runner() : out(&std::cout), err(&std::cerr) { opts_.addTo(parser_); }

int Runner::run(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return run(args);
}

int Runner::run(const std::vector<std::string>& args)
{
    // Assigned in place, so the setters still point at the right fields, and a second run starts
    // from the defaults.
    opts_ = RunnerOptions();
    std::string problem = parser_.parse(args);
    if (problem.empty())
        problem = opts_.check();
    if (!problem.empty()) {
        *err << program_ << ": " << problem << "\nTry '" << program_ << " --help'.\n";
        return EXIT_USAGE;
    }
    // Comes after the checks, so "--help" beside a bad option still reports the bad one. Nothing
    // on disk has been touched yet.
    if (opts_.help) {
        *out << parser_.usage(program_) << HELP_TAIL;
        return 0;
    }
    // Errors thrown by a frame end up here as well as those of the start. By then execute's locals
    // are gone, so the window is closed and the folder lock released before the message box shows.
    try {
        return execute();
    } catch (const std::exception& e) {
        *err << program_ << ": stopped by an unexpected error: " << e.what() << "\n";
        if (!opts_.headless)
            SdlWindow::showError("Nabelune", std::string("The game had to stop:\n") + e.what());
        return EXIT_START_FAILED;
    }
}

int Runner::execute()
{
    const RunnerOptions& o = opts_;
    // The dereference rests on the --device setter, which takes no name that named() does not
    // know; the default "android" has to be known too.
    DeviceProfile::setCurrent(*DeviceProfile::named(o.device));
    std::string why;
    if (!o.dataDir.empty()) {
        if (!makeFolder(o.dataDir, why)) {
            *err << program_ << ": cannot create the data folder " << o.dataDir << ": " << why << "\n";
            return EXIT_START_FAILED;
        }
        // Has to come before appStorageDir() is asked below, so that the lock goes into the chosen
        // folder.
        Paths::setAppStorageDir(o.dataDir);
    }
    // Declared ahead of the window, the clocks and the stage, so it is released after all of them
    // and no second copy gets in while this one is still closing.
    std::unique_ptr<FolderLock> folderLock;
    if (lockDataFolder) {
        const std::string dir = Paths::appStorageDir();
        if (!makeFolder(dir, why)) {
            *err << program_ << ": cannot create the data folder " << dir << ": " << why << "\n";
            return EXIT_START_FAILED;
        }
        FolderLock::Outcome outcome;
        folderLock = FolderLock::take(dir + "/" + program_ + ".lock", outcome, why);
        if (outcome == FolderLock::Outcome::HeldElsewhere) {
            *err << program_ << ": the game is already running on the data folder " << dir << "\n";
            return EXIT_ALREADY_RUNNING;
        }
        // NOTE: a folder that cannot hold the lock (a read-only one) is no reason not to start;
        // the save's own screen then says what is wrong with it.
        if (!folderLock)
            *err << program_ << ": the data folder cannot be locked, so another copy could run on it: " << why << "\n";
    }
    if (!o.screenshotsDir.empty() && !makeFolder(o.screenshotsDir, why)) {
        *err << program_ << ": cannot create the screenshot folder " << o.screenshotsDir << ": " << why << "\n";
        return EXIT_START_FAILED;
    }
    std::vector<ScriptEvent> events;
    // Read before the window opens, so a bad script ends the run without a window flashing up.
    if (!o.inputFile.empty()) {
        auto script = InputScript::load(o.inputFile, &why);
        if (!script) {
            *err << program_ << ": " << why << "\n";
            return EXIT_START_FAILED;
        }
        events = script->events();
    }

    Application& app = Application::instance();
    app.resetState();
    VirtualClock virtualClock;
    VirtualTimeline timeline(virtualClock);
    SkippableClock windowClock;
    // Both clocks exist, but one is installed: the virtual one stands still until the loop
    // advances it, the window's follows the system.
    ClockScope clockScope(o.headless ? static_cast<Clock*>(&virtualClock) : &windowClock);
    SignalScope signals;
    // Outlives the stage in the block below, whose presenter keeps a plain pointer to it.
    std::unique_ptr<SdlWindow> window;
    if (!o.headless) {
        window = SdlWindow::open("Nabelune", DeviceProfile::current(), &why);
        if (!window) {
            *err << program_ << ": " << why << " (--headless runs without a window)\n";
            return EXIT_START_FAILED;
        }
    }

    Renderer shotRenderer;
    // Set by the first screenshot of the series that cannot be written, so a full disk gives one
    // message instead of one per frame.
    bool seriesStopped = false;
    // Draws the stage anew at stage size, with the native overlay on top, so the picture does not
    // depend on the window's size and works headless. A failure is also noted in the application,
    // which later turns exit code 0 into 3.
    auto saveShot = [&](const Stage& stage, const std::string& path) {
        BitmapData picture(int(Stage::WIDTH), int(Stage::HEIGHT), false, 0xFF000000);
        shotRenderer.render(stage, picture);
        NativeOverlay::instance().render(shotRenderer, picture, {});
        std::string e;
        if (picture.savePNG(path, &e))
            return true;
        *err << program_ << ": screenshot not written: " << e << "\n";
        app.reportOutputFailed();
        return false;
    };

    {
        // The block ends the stage before the graveyard is flushed and the scheduler cleared,
        // while the clock is still installed.
        Stage stage;
        if (window)
            stage.presenter = [w = window.get()](Stage& s) { w->present(s); };
        if (startApp)
            startApp(stage);
        keepHeapOnLargePages();

        // At a frame rate of 0 the loop still turns at the nominal rate: input, timers, drawing.
        auto rate = [&] { return stage.frameRate() > 0 ? stage.frameRate() : Stage::DEFAULT_FPS; };
        auto nextAt = std::chrono::steady_clock::now();
        // Headless runs return without sleeping, so they go as fast as the frames can be worked
        // out.
        auto waitForNextFrame = [&] {
            if (o.headless) {
                timeline.nextFrame(rate());
                return;
            }
            auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double, std::milli>(1000.0 / rate()));
            // The step is added to the last deadline, not to the current time, so a frame that ran
            // a little late is followed by a shorter sleep and the rate holds. At 24 fps a lag of
            // up to about 167 ms, four steps, is caught up this way.
            nextAt += step;
            auto now = std::chrono::steady_clock::now();
            // After a stall the loop starts afresh instead of rushing through the missed frames.
            if (nextAt + 4 * step < now)
                nextAt = now;
            else
                std::this_thread::sleep_until(nextAt);
        };
        size_t nextEvent = 0;
        // Plays what is due up to `frame`, in file order, and leaves nextEvent at the first event
        // still to come. Pointer events are queued on the stage, while waits and notices act at
        // once, before the frame runs.
        auto playEvents = [&](uint64_t frame) {
            for (; nextEvent < events.size() && events[nextEvent].frame <= frame; ++nextEvent) {
                const ScriptEvent& ev = events[nextEvent];
                switch (ev.action) {
                case ScriptEvent::Action::Down:
                    stage.queuePointer(Stage::PointerAction::Down, ev.x, ev.y);
                    break;
                case ScriptEvent::Action::Move:
                    stage.queuePointer(Stage::PointerAction::Move, ev.x, ev.y);
                    break;
                case ScriptEvent::Action::Up:
                    stage.queuePointer(Stage::PointerAction::Up, ev.x, ev.y);
                    break;
                case ScriptEvent::Action::Wait:
                    if (o.headless)
                        timeline.pass(ev.ms);
                    else
                        windowClock.skip(ev.ms);
                    break;
                case ScriptEvent::Action::Deactivate:
                    app.notifyDeactivate();
                    break;
                case ScriptEvent::Action::Activate:
                    app.notifyActivate();
                    break;
                }
            }
        };
        uint64_t frame = 0;
        // Counts first, so frames are numbered from 1 in afterFrame, in the screenshot names and
        // in the script alike.
        auto runOne = [&] {
            ++frame;
            stage.runFrame();
            keepHeapOnLargePages();
            if (frame % HEAP_GIVE_BACK_FRAMES == HEAP_GIVE_BACK_FIRST)
                giveBackFreeHeapMemory();
            if (afterFrame)
                afterFrame(stage, frame);
            // `every` is 0 when the option was not given, which means each frame here and also
            // avoids a division by zero.
            if (!o.screenshotsDir.empty() && !seriesStopped && frame % (o.every ? o.every : 1) == 0)
                seriesStopped = !saveShot(stage, framePath(o.screenshotsDir, frame));
        };

        // Without --frames there is no limit. With "--frames 48" the loop runs 48 frames and the
        // quit path adds number 49; with 0 the quit frame is the sole one.
        while (!(o.frames && frame >= *o.frames)) {
            if (frame > 0)
                waitForNextFrame();
            if (window)
                window->pollEvents(stage);
            // Tested before the events are played, so those of a frame that never runs still count
            // as unplayed below.
            if (g_stop || app.exitRequested() || (window && window->closeRequested()))
                break;
            // `frame` is the last one finished, so the coming one is frame + 1.
            playEvents(frame + 1);
            runOne();
            if (app.exitRequested())
                break;
        }

        // The application may already have been deactivated by the script or the window, or be
        // exiting by itself, so each notice goes out just where it is still due.
        if (app.active())
            app.notifyDeactivate();
        if (!app.exiting())
            app.notifyExiting();
        if (frame > 0)
            waitForNextFrame();
        // Gives the application one frame to act on the notices. Scripted events are not played
        // for it: with "--frames 10" an event on frame 11 is reported as unplayed.
        runOne();

        if (nextEvent < events.size())
            *err << program_ << ": " << events.size() - nextEvent << " scripted event(s) from " << o.inputFile << ":"
                 << events[nextEvent].line << " on were not played: the run ended first\n";
        // Taken after the quit frame, so it shows what that frame left on the stage.
        if (!o.screenshot.empty())
            saveShot(stage, o.screenshot);
        if (beforeExit)
            beforeExit(stage);
    }
    Graveyard::instance().flush();
    Scheduler::instance().clearAll();

    // The application's own non-zero code wins; a failed output replaces nothing but a 0.
    int code = app.exitRequested() ? app.exitCode() : 0;
    if (code == 0 && app.outputFailed())
        code = EXIT_OUTPUT_FAILED;
    return code;
}

} // namespace rt
