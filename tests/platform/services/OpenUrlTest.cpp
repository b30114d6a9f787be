/*
 * Tests openUrl from both ends: what it hands to a launcher, and what the player is told when a
 * link does not open. OpenUrlTest swaps in a launcher that only records its arguments, so the
 * tests on accepted and refused addresses start no program. RealLauncher puts the real launcher
 * back and points PATH at a folder of its own, where a small script plays xdg-open. Notices arrive
 * through the frame-thread queue, so a test drains MainThreadQueue before it looks at
 * StandInNotice.
 */
#include "platform/Files.h"
#include "platform/MainThreadQueue.h"
#include "platform/OpenUrl.h"
#include "platform/services/LoopbackServer.h"
#include "platform/services/StandInNotice.h"
#include "platform/services/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

using namespace rt;

namespace {
struct OpenUrlTest : ::testing::Test {
    // One entry per launch, each the full argument list, so a test can check both how often and
    // with what the launcher was called.
    std::vector<std::vector<std::string>> launched;
    bool launcherWorks = true;
    void SetUp() override
    {
        setUrlLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return launcherWorks;
        });
        StandInNotice::dismiss();
    }
    void TearDown() override
    {
        // The recording launcher holds a pointer to this fixture, so it has to go before the
        // fixture does.
        setUrlLauncher({});
        // Draining comes before dismissing: a notice still waiting in the queue would otherwise
        // turn up in the next test.
        MainThreadQueue::instance().drain();
        StandInNotice::dismiss();
    }
    // What the notice up says, once the frame thread has taken in what was posted to it.
    static std::string notice()
    {
        MainThreadQueue::instance().drain();
        StandInNotice* n = StandInNotice::current();
        // An empty string stands for no notice as well as for a hidden one.
        return n && n->visible ? n->text() : "";
    }
};

// The real launcher, with PATH holding only a folder of the test's own: an xdg-open there that
// ends with a given status, or none.
struct RealLauncher : ::testing::Test {
    nltest::TempFolder bin;
    // Read while the fixture is constructed, before SetUp replaces PATH. The check is needed
    // because a std::string must not be built from the null that getenv gives for an unset
    // variable.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    void SetUp() override
    {
        // An empty function selects the real launcher.
        setUrlLauncher({});
        ::setenv("PATH", bin.path().c_str(), 1);
        StandInNotice::dismiss();
    }
    void TearDown() override
    {
        ::setenv("PATH", oldPath.c_str(), 1);
        MainThreadQueue::instance().drain();
        StandInNotice::dismiss();
    }
    // Writes the script anew on each call, so one test can go through several statuses: 3 gives a
    // script whose only command is "exit 3". The shell is named by its full path and exit is built
    // into it, so the script runs although PATH holds nothing else.
    void xdgOpenEndsWith(int status)
    {
        std::string path = bin / "xdg-open";
        ASSERT_TRUE(Files::writeText(path, "#!/bin/sh\nexit " + std::to_string(status) + "\n"));
        ::chmod(path.c_str(), 0755);
    }
};
} // namespace

TEST_F(OpenUrlTest, WebAndMailAddressesGoToXdgOpenAsOneArgument)
{
    // The scheme is matched whatever its case, and quotes, pipes, backquotes and $(id) have to
    // arrive unchanged inside the single argument, where no shell reads them.
    std::vector<std::string> accepted{
        "https://example.com/privacy",
        "HTTP://example.com/a?b=1&c=$(id);rm",
        "https://example.com/'quoted'\"|`x`",
        "mailto:support@example.com?subject=%E5%AF%BF",
    };
    for (const auto& url : accepted) {
        launched.clear();
        EXPECT_TRUE(openUrl(url)) << url;
        ASSERT_EQ(launched.size(), 1u) << url;
        EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST_F(OpenUrlTest, OtherAddressesAreRefusedWithoutStartingAnything)
{
    // Besides foreign schemes these cover a leading dash, which a program could take for an
    // option, a scheme with no host or no recipient after it, a space, a line break, and a length
    // of 20 + 9000 = 9020 characters.
    std::vector<std::string> refused{
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "line://msg/text/hello",
        "-–help",
        "--help",
        "https://",
        "http:///etc/passwd",
        "https://example.com/a b",
        "https://example.com/\nsecond",
        "mailto:",
        "example.com",
        "https://example.com/" + std::string(9000, 'a'),
    };
    for (const auto& url : refused)
        EXPECT_FALSE(openUrl(url)) << url;
    // Nothing clears the list inside the loop, so this one check covers all the addresses above.
    EXPECT_TRUE(launched.empty());
}

TEST_F(OpenUrlTest, AFailedLaunchIsReported)
{
    launcherWorks = false;
    EXPECT_FALSE(openUrl("https://example.com/"));
    // The launcher was asked once: a failure is reported and not tried again.
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(OpenUrlTest, ALinkThatCannotOpenSaysSo)
{
    // The refused addresses run with a launcher that works, so their failure can only come from
    // the address. Only the last case has a good address and a failing launcher. In the notice a
    // line break shows as "?", and the long address is cut after 20 + 140 = 160 characters.
    struct Case {
        std::string url;
        bool launches;
        std::string shown, why;
    } cases[] = {
        {"line://msg/text/hello", true, "line://msg/text/hello", "Only web and mail addresses open outside the game."},
        {"https://example.com/\nsecond", true, "https://example.com/?second", "Only web and mail"},
        {"https://example.com/" + std::string(9000, 'a'), true, "https://example.com/" + std::string(140, 'a') + "…",
         "Only web and mail"},
        {"https://example.com/privacy", false, "https://example.com/privacy",
         "The browser could not be started (is xdg-open installed?)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        launcherWorks = c.launches;
        StandInNotice::dismiss();
        EXPECT_FALSE(openUrl(c.url));
        std::string said = notice();
        // Searching backwards from position 0 makes this a test of how the text begins. The line
        // break after the address also proves that nothing follows the cut and its "…".
        EXPECT_EQ(said.rfind("Link not opened\n" + c.shown + "\n", 0), 0u) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
    }
    // A link that opens says nothing.
    launcherWorks = true;
    StandInNotice::dismiss();
    EXPECT_TRUE(openUrl("https://example.com/privacy"));
    EXPECT_EQ(notice(), "");
}

TEST_F(RealLauncher, WithoutXdgOpenTheLinkSaysItCannotOpen)
{
    // The folder on PATH is still empty here, so the start itself fails and the call can return
    // false at once.
    EXPECT_FALSE(openUrl("https://example.com/privacy"));
    MainThreadQueue::instance().drain();
    ASSERT_NE(StandInNotice::current(), nullptr);
    EXPECT_NE(StandInNotice::current()->text().find("could not be started"), std::string::npos);
}

// xdg-open starts, and only later says that nothing took the link: the notice comes then.
TEST_F(RealLauncher, WhenNothingTakesTheLinkTheNoticeSaysWhy)
{
    struct Case {
        int status;
        const char* why;
    } cases[] = {{3, "No browser was found"}, {4, "The browser could not open it"}, {1, "xdg-open ended with status 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A notice left from the case before would end the wait below too early.
        StandInNotice::dismiss();
        xdgOpenEndsWith(c.status);
        // True only means that xdg-open was started; its exit status is not part of the answer.
        EXPECT_TRUE(openUrl("https://example.com/privacy"));
        ASSERT_TRUE(nltest::drainUntil([] { return StandInNotice::current() != nullptr; }, 5000));
        const std::string& said = StandInNotice::current()->text();
        EXPECT_NE(said.find("https://example.com/privacy"), std::string::npos) << said;
        EXPECT_NE(said.find(c.why), std::string::npos) << said;
    }
}
