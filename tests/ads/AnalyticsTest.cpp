/*
 * Checks the event sink through the log it writes. Each test sends events, directly or through
 * SysUtil, and compares what logged reads back. Names are normalised and then judged, unique
 * events are remembered from one sink to the next, and an unwritable log must not disturb the
 * game.
 */
#include "ads/AppFixture.h"
#include "ads/MyAnalytics.h"
#include "platform/Files.h"
#include "shell/SysUtil.h"

#include <filesystem>
#include <sstream>

using adstest::AppFixture;

namespace {
struct Analytics : AppFixture {
    // The events of the log, as text, in order (the time stamps dropped).
    std::vector<std::string> logged() const
    {
        std::string text;
        rt::Files::readText(MyAnalytics::logPath(), text);
        std::vector<std::string> out;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            auto tab = line.find('\t');
            EXPECT_NE(tab, std::string::npos) << line;
            EXPECT_EQ(line.substr(0, tab).find_first_not_of("0123456789"), std::string::npos) << line;
            // A log line is digits, a tab and the event. Without a tab, npos + 1 wraps to 0, so
            // the whole line is kept and the test goes on after the failed check.
            out.push_back(line.substr(tab + 1));
        }
        return out;
    }
};
} // namespace

TEST_F(Analytics, NamesAreNormalisedAndOnlyTheValidFormIsDelivered)
{
    // Underscores become hyphens and validity is judged on that form, so "__" passes as "--". The
    // name with a line break and a tab must be refused, as it would otherwise read as a second log
    // line.
    struct Case {
        std::string name, normalised;
        bool valid;
    } cases[] = {
        {"Stage_Clear_001", "Stage-Clear-001", true},
        {"OpenFever", "OpenFever", true},
        {"RV-FeverAgain", "RV-FeverAgain", true},
        {"__", "--", true},
        {"", "", false},
        {"Neta 001", "Neta 001", false},
        {"IS-SceneChange\n999\t*Fake", "IS-SceneChange\n999\t*Fake", false},
        {"寿司", "寿司", false},
    };
    MyAnalytics sink;
    std::vector<std::string> want;
    for (const auto& c : cases) {
        EXPECT_EQ(MyAnalytics::normalize(c.name), c.normalised);
        EXPECT_EQ(MyAnalytics::isValidName(c.normalised), c.valid) << c.name;
        sink.sendEvent(c.name);
        if (c.valid)
            want.push_back(c.normalised);
    }
    EXPECT_EQ(logged(), want);
}

TEST_F(Analytics, AUniqueEventIsDeliveredOncePerInstallAndAPlainOneEveryTime)
{
    {
        MyAnalytics sink;
        sink.sendEventUnique("OpenGacha");
        sink.sendEventUnique("OpenGacha");
        sink.sendEvent("IS-SceneChange");
        sink.sendEvent("IS-SceneChange");
    }
    MyAnalytics later; // a later run reads what was sent
    later.sendEventUnique("OpenGacha");
    later.sendEventUnique("OpenFever");
    // The first sink already sent OpenGacha, so the later one adds only OpenFever. The leading *
    // marks a unique event.
    EXPECT_EQ(logged(), (std::vector<std::string>{"*OpenGacha", "IS-SceneChange", "IS-SceneChange", "*OpenFever"}));
    EXPECT_EQ(MyAnalyticsEvent::fromString("*OpenGacha").eventName, "OpenGacha");
    EXPECT_TRUE(MyAnalyticsEvent::fromString("Open*Gacha").isUnique);
    // Only the first * is taken out, wherever it stands; a further one stays in the name.
    EXPECT_EQ(MyAnalyticsEvent::fromString("Open*Gacha*").eventName, "OpenGacha*");
    EXPECT_FALSE(MyAnalyticsEvent::fromString("IS-SceneChange").isUnique);
}

TEST_F(Analytics, TheGamesEventsReachTheSinkThroughSysUtilAndNeverStopTheGame)
{
    boot();
    ASSERT_NE(main->analytics, nullptr);
    // The number is appended after a hyphen with three digits, 5 as 005.
    SysUtil::sendEventUnique("Neta", 5);
    SysUtil::sendEventUnique("Neta", 251);
    SysUtil::sendEventUnique("OpenFever");
    SysUtil::sendEvent("RV-DoubleRewardsHouchi");
    EXPECT_EQ(logged(), (std::vector<std::string>{"*Neta-005", "*Neta-251", "*OpenFever", "RV-DoubleRewardsHouchi"}));
    // An unwritable log loses the events and nothing else.
    std::filesystem::remove(MyAnalytics::logPath());
    // A folder at the log's path keeps it from being opened as a file for writing.
    std::filesystem::create_directory(MyAnalytics::logPath());
    EXPECT_NO_THROW(SysUtil::sendEvent("OpenGacha"));
    // The lost event neither suspended the game nor started a scene change.
    EXPECT_EQ(main->chudanFlg, 0);
    EXPECT_FALSE(main->sceneController->switching());
}
