/*
 * Runs the whole Runner headless, with scripted input and a virtual clock, and checks what the app
 * sees, what is printed and which code comes back. Each test hangs its probes on the startApp
 * hook, calls run with a command line, then reads what the probes gathered. The fixture counts
 * finished frames through afterFrame, and the notices and input events are stamped from that
 * count. A run ends with a quit path that sends deactivate and exiting and then runs one more
 * frame, so the totals are one above the frame budget.
 */
#include "platform/Application.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/DeviceProfile.h"
#include "platform/Paths.h"
#include "platform/Scheduler.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/runner/Runner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace rt;
namespace fs = std::filesystem;

namespace {
// A headless runner in a temporary folder, with what it printed kept.
struct HeadlessRun : ::testing::Test {
    fs::path dir;
    Runner runner;
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string> log;
    // Number of the last finished frame, counted from 1; it stays 0 while the first frame runs.
    uint64_t framesDone = 0;

    void SetUp() override
    {
        runner.afterFrame = [this](Stage&, uint64_t f) { framesDone = f; };
        // The process id and the test name keep runs side by side out of each other's folders.
        dir = fs::temp_directory_path() / ("nl_runner_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        runner.out = &out;
        runner.err = &err;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string script(const std::string& text)
    {
        std::string p = (dir / "in.txt").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the runner opens it. A second call replaces the first script.
        std::ofstream(p) << text;
        return p;
    }
    int run(std::vector<std::string> args)
    {
        // Tests of the bare command line call runner.run themselves, without this flag.
        args.insert(args.begin(), "--headless");
        return runner.run(args);
    }
    // Logs the platform's notices with the number of frames run before they arrived.
    void listenToNotices(Stage& stage)
    {
        // The stage owns these listeners, as Application outlives the run.
        for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE, Event::EXITING})
            Application::instance().addEventListener(
                type, [this](Event& e) { log.push_back(e.type + "@" + std::to_string(framesDone)); }, stage);
    }
};

std::unique_ptr<Sprite> button(double x, double y)
{
    auto s = std::make_unique<Sprite>();
    s->name = "button";
    s->x = x;
    s->y = y;
    s->graphics.beginFill(0x00ff00);
    s->graphics.drawRect(0, 0, 100, 100);
    return s;
}
} // namespace

TEST_F(HeadlessRun, RunsTheFramesOnTheVirtualClockThenTheQuitPath)
{
    std::vector<double> times;
    runner.startApp = [&](Stage& stage) {
        listenToNotices(stage);
        stage.addFrameHandler([&] { times.push_back(rt::clock().monotonicMs()); }, stage);
    };
    EXPECT_EQ(run({"--frames", "48"}), 0) << err.str();
    // Stops here on a wrong count, before times[48] is read.
    ASSERT_EQ(times.size(), 49u) << "48 frames and the last one of the quit path";
    EXPECT_EQ(times[0], 0);
    // Frame times are k * 1000 / 24 ms with the first at 0, so index 24 is one second and index 48
    // two.
    EXPECT_EQ(times[24], 1000);
    EXPECT_EQ(times[48], 2000);
    EXPECT_EQ(framesDone, 49u);
    // Both notices come after the 48 frames asked for and before the 49th.
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate@48", "exiting@48"}));
    double before = rt::clock().monotonicMs();
    // A virtual clock left in place would not move during a real sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(rt::clock().monotonicMs(), before) << "the system clock is back after the run";
}

TEST_F(HeadlessRun, ScriptedTapReachesTheObjectUnderTheFinger)
{
    std::vector<std::string> seen;
    runner.startApp = [&](Stage& stage) {
        Sprite& b = stage.addChild(button(100, 200));
        // Input comes first in a frame, before the frame is counted as done.
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
            b.addEventListener(type, [&, type](Event& e) {
                // afterFrame has not run yet for the current frame, so its number is one more than
                // framesDone.
                seen.push_back(std::string(type) + "@" + std::to_string(framesDone + 1) + " " +
                               std::to_string(int(e.localX)) + "," + std::to_string(int(e.localY)));
            }, b);
    };
    // The button's corner is at 100,200, so 150,250 is 50,50 inside it. The two moves of frame 4
    // arrive as one, at the later position: 170 - 100 and 270 - 200 give 70,70.
    std::string in = script("3 down 150 250\n"
                            "4 move 160 260\n"
                            "4 move 170 270   # merged with the one before\n"
                            "6 up 170 270\n"
                            "8 move 120 220   # no finger: nothing\n");
    EXPECT_EQ(run({"--frames", "10", "--input", in}), 0) << err.str();
    EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown@3 50,50", "mouseMove@4 70,70", "mouseUp@6 70,70", "click@6 70,70"}));
}

TEST_F(HeadlessRun, WaitMovesBothClocksWithoutFrames)
{
    std::vector<std::pair<double, double>> at; // monotonic, epoch per frame
    runner.startApp = [&](Stage& stage) {
        stage.addFrameHandler([&] { at.emplace_back(rt::clock().monotonicMs(), rt::clock().epochMs()); }, stage);
    };
    int fired = 0;
    // Wraps the hook set above: start takes a copy of the old function before the new one replaces
    // it.
    runner.startApp = [&, start = runner.startApp](Stage& stage) {
        start(stage);
        Scheduler::instance().setTimeout([&] { ++fired; }, 60000, stage);
    };
    EXPECT_EQ(run({"--frames", "3", "--input", script("2 wait 60000\n")}), 0) << err.str();
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(at[0].first, 0);
    // The wait is applied before frame 2 runs, so that frame sees the wait plus one frame step,
    // about 60041.67 ms.
    EXPECT_EQ(at[1].first, 60000 + 1000.0 / 24);
    EXPECT_EQ(at[2].first, 60000 + 2000.0 / 24);
    // Epoch times are large, so the double holds less of the fraction; hence the tolerance.
    EXPECT_NEAR(at[1].second - at[0].second, 60000 + 1000.0 / 24, 0.01);
    // The 60000 ms timer was set at time 0 and falls due within that one jump. It fires once.
    EXPECT_EQ(fired, 1) << "the delayed call came due while the app was away";
}

TEST_F(HeadlessRun, ScriptedNoticesReachListenersAndTheFrameRateCanStop)
{
    uint64_t stageFrames = 0;
    runner.startApp = [&](Stage& stage) {
        listenToNotices(stage);
        // As the game does: no frames while away.
        Application::instance().addEventListener(Event::DEACTIVATE, [&](Event&) { stage.setFrameRate(0); }, stage);
        Application::instance().addEventListener(Event::ACTIVATE, [&](Event&) { stage.setFrameRate(24); }, stage);
    };
    // Reads the count while the stage still exists.
    runner.beforeExit = [&](Stage& stage) { stageFrames = stage.frameCount(); };
    EXPECT_EQ(run({"--frames", "10", "--input", script("3 deactivate\n6 activate\n")}), 0) << err.str();
    // A notice scripted for frame 3 arrives before that frame is done, hence @2, and the one for
    // frame 6 gives @5. The quit path then sends its own deactivate at 10.
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate@2", "activate@5", "deactivate@10", "exiting@10"}));
    // Frames 3 to 5 and the quit path's last frame ran at a frame rate of 0.
    EXPECT_EQ(stageFrames, 7u);
}

TEST_F(HeadlessRun, TheAppsExitRequestEndsTheRunThroughTheQuitPath)
{
    runner.startApp = [&](Stage& stage) {
        listenToNotices(stage);
        stage.addFrameHandler([&] {
            // The request is made inside frame 5, which still finishes. The quit path then adds
            // frame 6, and the rest of the 100 are dropped.
            if (stage.frameCount() == 5)
                Application::instance().exit(0);
        }, stage);
    };
    EXPECT_EQ(run({"--frames", "100"}), 0) << err.str();
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate@5", "exiting@5"}));
    EXPECT_EQ(framesDone, 6u);
}

TEST_F(HeadlessRun, ZeroFramesStillRunsTheQuitPathsLastFrame)
{
    int frames = 0;
    runner.startApp = [&](Stage& stage) {
        listenToNotices(stage);
        stage.addFrameHandler([&] { ++frames; }, stage);
    };
    EXPECT_EQ(run({"--frames", "0"}), 0) << err.str();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate@0", "exiting@0"}));
}

TEST_F(HeadlessRun, SetsUpTheDeviceAndTheDataFolder)
{
    // Neither folder exists yet, so the parent has to be created too.
    std::string data = (dir / "deep" / "data").string();
    std::string seenOs;
    // Read from inside the hook, to show that the device is in place before the app starts.
    runner.startApp = [&](Stage&) { seenOs = DeviceProfile::current().os; };
    EXPECT_EQ(run({"--frames", "1", "--device", "ios", "--data-dir", data}), 0) << err.str();
    EXPECT_EQ(seenOs, "iPhone OS 17.2");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(Paths::appStorageDir(), data);
    // The current profile is shared by the whole process, so later tests would otherwise run as
    // the ios device.
    DeviceProfile::setCurrent(DeviceProfile::defaultProfile());
}

TEST_F(HeadlessRun, StartProblemsAreReportedAndNothingRuns)
{
    bool started = false;
    runner.startApp = [&](Stage&) { started = true; };
    // A plain file stands where a parent folder would be needed, so creating the folder below it
    // must fail.
    std::ofstream((dir / "file").string()) << "x";
    EXPECT_EQ(run({"--data-dir", (dir / "file" / "sub").string()}), Runner::EXIT_START_FAILED);
    EXPECT_NE(err.str().find("cannot create the data folder"), std::string::npos) << err.str();
    // The stream keeps its text between runs; without this the next search could match the first
    // run's message.
    err.str("");
    EXPECT_EQ(run({"--input", script("1 down 1 2\n2 jump\n")}), Runner::EXIT_START_FAILED);
    EXPECT_NE(err.str().find("in.txt:2: unknown action 'jump'"), std::string::npos) << err.str();
    EXPECT_FALSE(started);
}

TEST_F(HeadlessRun, ABadCommandLineGivesUsageAdviceAndHelpListsTheOptions)
{
    EXPECT_EQ(runner.run({"--frames"}), Runner::EXIT_USAGE);
    // The whole error stream is compared, so nothing else may be printed there. Help goes to the
    // other stream and returns 0.
    EXPECT_EQ(err.str(), "nabelune: --frames needs a value (N)\nTry 'nabelune --help'.\n");
    EXPECT_EQ(runner.run({"--help"}), 0);
    for (const char* opt : {"--headless", "--frames N", "--data-dir DIR", "--input FILE", "--screenshot FILE.png",
                            "--screenshots DIR", "--every K", "--device NAME", "wait MS", "left mouse button",
                            "Exit codes:", "1 the run could not start", "2 a bad command line",
                            "3 an output that was asked for", "4 the game is already running on the data folder"})
        EXPECT_NE(out.str().find(opt), std::string::npos) << opt;
}

TEST_F(HeadlessRun, ScriptedEventsAfterTheLastFrameAreReported)
{
    // The event for frame 5 lies beyond both frames and the quit path's third, so it is not
    // played. This is reported but does not change the exit code. The line named is that of the
    // first event left over.
    EXPECT_EQ(run({"--frames", "2", "--input", script("1 down 1 1\n5 up 1 1\n")}), 0);
    EXPECT_NE(err.str().find("1 scripted event(s) from"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("in.txt:2 on were not played"), std::string::npos) << err.str();
}

TEST_F(HeadlessRun, AScreenshotThatCannotBeWrittenSaysWhyAndEndsWithTheOutputCode)
{
    // The folder "none" does not exist, and a single screenshot does not create it. A series does
    // create its folder, as the next test shows.
    std::string shot = (dir / "none" / "last.png").string();
    EXPECT_EQ(run({"--frames", "2", "--screenshot", shot}), Runner::EXIT_OUTPUT_FAILED);
    EXPECT_EQ(err.str(), "nabelune: screenshot not written: cannot write PNG " + shot + ": No such file or directory\n");
    EXPECT_FALSE(fs::exists(shot));
    // The next run starts afresh.
    err.str("");
    // The same runner object is used again, so a failure kept from the run before would show in
    // this code.
    EXPECT_EQ(run({"--frames", "2", "--screenshot", (dir / "last.png").string()}), 0) << err.str();
}

TEST_F(HeadlessRun, ScreenshotsAreWrittenOrTheirFailureIsReported)
{
    std::string shot = (dir / "last.png").string();
    std::string shots = (dir / "shots").string();
    int code = run({"--frames", "6", "--screenshot", shot, "--screenshots", shots, "--every", "3"});
    // Finds out whether PNG files can be written here at all; the outcome picks which set of
    // expectations applies.
    BitmapData probe(1, 1);
    bool pngWorks = probe.savePNG((dir / "probe.png").string());
    if (pngWorks) {
        EXPECT_EQ(code, 0) << err.str();
        EXPECT_TRUE(fs::exists(shot));
        // With a step of 3, frames 3 and 6 are kept, and the number in the name is padded to six
        // digits.
        EXPECT_TRUE(fs::exists(fs::path(shots) / "frame_000003.png"));
        EXPECT_TRUE(fs::exists(fs::path(shots) / "frame_000006.png"));
        EXPECT_FALSE(fs::exists(fs::path(shots) / "frame_000004.png"));
    } else {
        EXPECT_EQ(code, Runner::EXIT_OUTPUT_FAILED);
        // One report for the series (it stops at its first failure) and one for the last picture.
        EXPECT_NE(err.str().find("not written: cannot write PNG " + shots + "/frame_000003.png"), std::string::npos)
            << err.str();
        EXPECT_EQ(err.str().find("frame_000006.png"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("not written: cannot write PNG " + shot), std::string::npos) << err.str();
    }
    // Holds in both cases: the folder is made even when no picture can be written into it.
    EXPECT_TRUE(fs::is_directory(shots));
}
