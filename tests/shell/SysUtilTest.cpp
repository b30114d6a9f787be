/*
 * Checks the static SysUtil helpers for share texts, links, analytics events and sharing. The
 * helpers take no Main as an argument, yet they reach the services set on the fixture's Main, and
 * links end in the opener installed in SetUp. Tests plug in recorders, call a helper and compare
 * what was recorded.
 */
#include "shell/AnalyticsService.h"
#include "shell/AppConfig.h"
#include "shell/Main.h"
#include "shell/ShareService.h"
#include "shell/SysUtil.h"
#include "shell/UrlOpener.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
struct RecordingAnalytics : AnalyticsService {
    std::vector<std::string> sent;
    void sendEvent(const std::string& n) override { sent.push_back("event:" + n); }
    void sendEventUnique(const std::string& n) override { sent.push_back("unique:" + n); }
};

struct WithMain : ::testing::Test {
    Main main;
    std::vector<std::string> log;
    std::vector<std::string> opened;
    void SetUp() override
    {
        // The opener captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        UrlOpener::set([this](const std::string& u) {
            opened.push_back(u);
            return true;
        });
    }
    void TearDown() override { UrlOpener::set(nullptr); }
};
} // namespace

TEST_F(WithMain, ShareTextsEndWithTheTitleAndTheCommonTail)
{
    const std::string store = AppConfig::instance().androidStoreUrl;
    const std::string tail = "\nApps→" + store + "\n#SUSHI";
    EXPECT_EQ(SysUtil::shareTail(), tail);
    EXPECT_EQ(SysUtil::shareTextTitle(), "Nabelune" + tail);
    // The message gets a line of its own here, while shareTextTitleFirst joins it to the title
    // without a break.
    EXPECT_EQ(SysUtil::shareText("まぐろができた！"), "まぐろができた！\nNabelune" + tail);
    EXPECT_EQ(SysUtil::shareTextTitleFirst("で実績を解除"), "Nabeluneで実績を解除" + tail);
}

TEST_F(WithMain, LinksOpenTheirConfiguredPages)
{
    const AppConfig& c = AppConfig::instance();
    SysUtil::openPrivacyPolicy();
    SysUtil::openTermsOfUse();
    SysUtil::openReview();
    SysUtil::openInstagramFriend();
    // The comparison is in call order, so it also ties each helper to its own address; the review
    // link is the store page.
    EXPECT_EQ(opened, (std::vector<std::string>{c.privacyPolicyUrl, c.termsOfUseUrl, c.androidStoreUrl, c.socialPageUrl}));
}

TEST_F(WithMain, EventNamesCarryAZeroPaddedNumber)
{
    RecordingAnalytics a;
    main.analytics = &a;
    SysUtil::sendEventUnique("Neta", 8);
    SysUtil::sendEventUnique("OpenFever");
    // The width is a minimum: 8 becomes 008, but 1234 keeps its four digits at width 3. Without a
    // number there is no suffix.
    SysUtil::sendEvent("Neta", 1234, 3);
    EXPECT_EQ(a.sent, (std::vector<std::string>{"unique:Neta-008", "unique:OpenFever", "event:Neta-1234"}));
    // Clears the pointer to the local recorder, which Main outlives, and checks that a missing
    // service is tolerated.
    main.analytics = nullptr;
    EXPECT_NO_THROW(SysUtil::sendEventUnique("OpenGacha"));
}

TEST_F(WithMain, OpenShareHandsItsThreeValuesToTheShareServiceAndSwallowsItsErrors)
{
    struct Recording : ShareService {
        // A local struct cannot reach the fixture's members, so it is given a pointer to the log.
        std::vector<std::string>* log;
        bool throws = false;
        void shareStrImage(const std::string& m, std::shared_ptr<rt::BitmapData> p, const std::string& l) override
        {
            // Logged before the throw, so the failing call still shows up as "again|none|", with
            // its default picture and link.
            log->push_back(m + "|" + (p ? "picture" : "none") + "|" + l);
            if (throws)
                throw std::runtime_error("no sheet");
        }
    } share;
    share.log = &log;
    main.share = &share;
    SysUtil::openShare("hi", nullptr, "https://x.example");
    share.throws = true;
    EXPECT_NO_THROW(SysUtil::openShare("again"));
    EXPECT_EQ(log, (std::vector<std::string>{"hi|none|https://x.example", "again|none|"}));
    main.share = nullptr;
    EXPECT_NO_THROW(SysUtil::openShare("nobody"));
}
