/*
 * Checks the MyUtil helpers for random integers, trimming, number texts, opening links and
 * choosing a store page. Several depend on process-wide state: the random source, the link opener
 * and the AppConfig instance. Tests that change one of these put it back at the end, or later
 * tests would run with it.
 */
#include "platform/Random.h"
#include "shell/AppConfig.h"
#include "shell/MyUtil.h"
#include "shell/UrlOpener.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

TEST(MyUtilRandom, CoversBothBoundsAndNothingElse)
{
    // A fixed seed keeps the run repeatable. 20000 draws over 360 values average about 55 each,
    // enough for every value to turn up.
    rt::SeededRandom seeded(7);
    rt::setRandom(&seeded);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int v = MyUtil::xGetRandom(1, 360);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 360);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 360u);
    seen.clear();
    for (int i = 0; i < 5000; ++i)
        seen.insert(MyUtil::xGetRandom(-30, 30));
    // A std::set is sorted, so its first and last elements are the smallest and largest draws.
    EXPECT_EQ(*seen.begin(), -30);
    EXPECT_EQ(*seen.rbegin(), 30);
    EXPECT_EQ(MyUtil::xGetRandom(5, 5), 5);
    // The source is a local object, so the global pointer must let go of it before the test
    // returns.
    rt::setRandom(nullptr);
}

TEST(MyUtilText, TrimKeepsTabs)
{
    EXPECT_EQ(MyUtil::trim("\tabc \r\n"), "\tabc");
    EXPECT_EQ(MyUtil::trim(" \r\n \n"), "");
    EXPECT_EQ(MyUtil::trim("  a b  "), "a b");
}

TEST(MyUtilText, NumberFormatGroupsRunsOfDigits)
{
    EXPECT_EQ(MyUtil::numberFormat(999), "999");
    EXPECT_EQ(MyUtil::numberFormat(1000), "1,000");
    EXPECT_EQ(MyUtil::numberFormat(1000000), "1,000,000");
    EXPECT_EQ(MyUtil::numberFormat(1234567), "1,234,567");
    // The minus sign does not take part in the grouping.
    EXPECT_EQ(MyUtil::numberFormat(-1234), "-1,234");
    EXPECT_EQ(MyUtil::numberToString(0.5), "0.5");
    EXPECT_EQ(MyUtil::numberToString(1e21), "1e+21");
}

struct OpenedLinks : ::testing::Test {
    std::vector<std::string> opened;
    void SetUp() override
    {
        // The lambda captures this, so TearDown must remove it before the fixture goes away.
        UrlOpener::set([this](const std::string& u) {
            opened.push_back(u);
            return true;
        });
    }
    void TearDown() override { UrlOpener::set(nullptr); }
};

TEST_F(OpenedLinks, OnlyWebAddressesArePassedOn)
{
    MyUtil::webOpen("https://example.org/a");
    MyUtil::webOpen("HTTP://example.org/b");
    MyUtil::webOpen("file:///etc/passwd");
    MyUtil::webOpen("javascript:alert(1)");
    // A scheme with no host is dropped, and so is the next address, for its line break.
    MyUtil::webOpen("https://");
    MyUtil::webOpen("https://example.org/\nrm");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/a", "HTTP://example.org/b"}));
}

TEST_F(OpenedLinks, AFailingOpenerIsSwallowed)
{
    // Replaces the recording opener. The exception ends inside UrlOpener::open, which reports it
    // as false.
    UrlOpener::set([](const std::string&) -> bool { throw std::runtime_error("no browser"); });
    EXPECT_NO_THROW(MyUtil::webOpen("https://example.org"));
    EXPECT_FALSE(UrlOpener::open("https://example.org"));
}

TEST(MyUtilShareUrl, StorePageFollowsTheDeviceMaker)
{
    AppConfig& c = AppConfig::instance();
    std::string saved = c.manufacturer;
    c.manufacturer = "Apple iOS";
    EXPECT_EQ(MyUtil::getShareUrl(), c.iosStoreUrl);
    c.manufacturer = "Android Linux";
    EXPECT_EQ(MyUtil::getShareUrl(), c.androidStoreUrl);
    c.manufacturer = saved;
    // Relies on the saved maker not selecting the iOS page.
    EXPECT_EQ(MyUtil::getShareUrl(), c.androidStoreUrl);
}
