#include "platform/OpenUrl.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
struct OpenUrlTest : ::testing::Test {
    std::vector<std::vector<std::string>> launched;
    bool launcherWorks = true;
    void SetUp() override
    {
        setUrlLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return launcherWorks;
        });
    }
    void TearDown() override { setUrlLauncher({}); }
};
} // namespace

TEST_F(OpenUrlTest, WebAndMailAddressesGoToXdgOpenAsOneArgument)
{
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
    EXPECT_TRUE(launched.empty());
}

TEST_F(OpenUrlTest, AFailedLaunchIsReported)
{
    launcherWorks = false;
    EXPECT_FALSE(openUrl("https://example.com/"));
    EXPECT_EQ(launched.size(), 1u);
}
