/*
 * Looks up the built-in device profiles by name and checks that their type, maker and OS texts
 * agree with each other. It also pins the default profile, the order of the names, and the empty
 * results for an unknown name or an OS text too short to hold a version.
 */
#include "platform/DeviceProfile.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(DeviceProfile, EachDeviceTellsItsPlatformThroughItsTexts)
{
    struct Case {
        const char* name;
        OsType type;
        bool makerSaysIos;
        bool makerSaysAndroid;
        const char* osVersion;
    };
    const Case cases[] = {
        {"android", OsType::Android, false, true, "13"},
        {"ios", OsType::Ios, true, false, "17.2"},
        {"linux", OsType::Others, false, false, "6.1"},
    };
    for (const auto& c : cases) {
        auto p = DeviceProfile::named(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->osType, c.type) << c.name;
        // Compared with a flag rather than just expected, so a maker text naming the wrong
        // platform fails as well as one missing the right name.
        EXPECT_EQ(p->manufacturer.find("iOS") != std::string::npos, c.makerSaysIos) << c.name;
        EXPECT_EQ(p->manufacturer.find("Android") != std::string::npos, c.makerSaysAndroid) << c.name;
        EXPECT_EQ(p->os.find("Windows"), std::string::npos) << c.name;
        EXPECT_EQ(p->osVersion(), c.osVersion) << c.name;
        EXPECT_GT(p->screenWidth, 0);
        EXPECT_GT(p->screenHeight, p->screenWidth) << "portrait";
        EXPECT_GT(p->dpi, 0);
        EXPECT_FALSE(p->language.empty());
        EXPECT_FALSE(p->appVersion.empty());
    }
    EXPECT_EQ(DeviceProfile::names(), (std::vector<std::string>{"android", "ios", "linux"}));
}

TEST(DeviceProfile, TheGameRunsAsAnAndroidHandsetByDefault)
{
    EXPECT_EQ(DeviceProfile::defaultProfile().name, "android");
    EXPECT_EQ(DeviceProfile::defaultProfile().os, "Android OS 13");
    EXPECT_EQ(DeviceProfile::named("ios")->os, "iPhone OS 17.2");
}

TEST(DeviceProfile, UnknownNamesAndShortOsTextsGiveNothing)
{
    EXPECT_FALSE(DeviceProfile::named("windows"));
    EXPECT_FALSE(DeviceProfile::named(""));
    DeviceProfile p;
    // Two words give no version, while the three of "Android OS 13" give "13".
    p.os = "Linux 6";
    EXPECT_EQ(p.osVersion(), "");
}
