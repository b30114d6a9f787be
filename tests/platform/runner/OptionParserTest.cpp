/*
 * Runs command lines through OptionParser with the options RunnerOptions registers on it, and
 * checks the stored values or the exact error text. The parse helper does what a caller must do in
 * order: register the options, parse the arguments, then check the options against each other. The
 * last test adds an option from outside, to show that other features can extend the same parser.
 */
#include "platform/runner/OptionParser.h"
#include "platform/runner/RunnerOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rt;

namespace {
struct Parsed {
    RunnerOptions opts;
    std::string error;
};

// The check across options runs only after a clean parse, so a parse error is the one reported.
// Callers get the options back even when there is an error.
Parsed parse(const std::vector<std::string>& args)
{
    Parsed p;
    OptionParser parser;
    p.opts.addTo(parser);
    p.error = parser.parse(args);
    if (p.error.empty())
        p.error = p.opts.check();
    return p;
}
} // namespace

TEST(RunnerOptions, DefaultsRunTheAndroidDeviceInAWindowForever)
{
    Parsed p = parse({});
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.opts.headless);
    // No value means no limit, which is different from a budget of 0.
    EXPECT_FALSE(p.opts.frames.has_value());
    EXPECT_EQ(p.opts.device, "android");
    EXPECT_EQ(p.opts.every, 0u);
}

TEST(RunnerOptions, EveryOptionIsTakenInBothSpellings)
{
    // Values are given both as a separate argument and after an equals sign, mixed in one command
    // line.
    Parsed p = parse({"--headless", "--frames", "48", "--data-dir=/tmp/d", "--input", "in.txt", "--screenshot", "s.png",
                      "--screenshots", "shots", "--every=12", "--device", "ios"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.opts.headless);
    EXPECT_EQ(p.opts.frames, 48u);
    EXPECT_EQ(p.opts.dataDir, "/tmp/d");
    EXPECT_EQ(p.opts.inputFile, "in.txt");
    EXPECT_EQ(p.opts.screenshot, "s.png");
    EXPECT_EQ(p.opts.screenshotsDir, "shots");
    EXPECT_EQ(p.opts.every, 12u);
    EXPECT_EQ(p.opts.device, "ios");
}

TEST(RunnerOptions, ZeroFramesIsAValidBudget)
{
    // Comparing the optional with 0u also proves that it holds a value, since an empty one equals
    // no number.
    EXPECT_EQ(parse({"--frames", "0"}).opts.frames, 0u);
}

TEST(RunnerOptions, BadCommandLinesAreNamed)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // A number too large for 64 bits is refused like any other bad text, not wrapped or cut. An
    // option that takes no value refuses one, and an empty value after the equals sign counts as
    // an error.
    const Case cases[] = {
        {{"--fps", "30"}, "unknown option '--fps'"},
        {{"frames"}, "unexpected argument 'frames'"},
        {{"-h"}, "unexpected argument '-h'"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--frames", "-3"}, "--frames: '-3' is not a whole number of frames"},
        {{"--frames", "4x"}, "--frames: '4x' is not a whole number of frames"},
        {{"--frames", "99999999999999999999999"}, "--frames: '99999999999999999999999' is not a whole number of frames"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--every", "0", "--screenshots", "d"}, "--every: '0' is not a whole number of frames above 0"},
        {{"--every", "5"}, "--every needs --screenshots DIR"},
        {{"--device", "windows"}, "--device: unknown device 'windows' (android, ios, linux)"},
        {{"--data-dir="}, "--data-dir: needs a non-empty value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.args).error, c.error) << c.args[0];
}

TEST(OptionParser, AFeatureAddsItsOwnOptionAndHelpLine)
{
    RunnerOptions opts;
    OptionParser parser;
    opts.addTo(parser);
    std::string audioOut;
    // The handler returns an error text, and an empty one accepts the value. It writes to audioOut
    // by reference, so that string must outlive the parse.
    parser.addValue("--audio-out", "FILE.wav", "write the sound output to FILE.wav", [&](const std::string& v) {
        audioOut = v;
        return std::string();
    });
    EXPECT_EQ(parser.parse({"--headless", "--audio-out", "a.wav"}), "");
    EXPECT_EQ(audioOut, "a.wav");
    std::string usage = parser.usage("nabelune");
    auto at = usage.find("  --audio-out FILE.wav ");
    ASSERT_NE(at, std::string::npos) << usage;
    EXPECT_LT(at, usage.find("write the sound output to FILE.wav"));
}
