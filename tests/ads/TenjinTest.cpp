#include "ads/AppFixture.h"
#include "ads/MyTenjin.h"
#include "ads/Tenjin.h"
#include "shell/AppConfig.h"

using adstest::AppFixture;

namespace {
constexpr double HOUR = 60 * 60 * 1000.0;

struct Attribution : AppFixture {
    std::vector<std::string> debugLog;

    void SetUp() override
    {
        AppFixture::SetUp();
        Tenjin::onDebugLog = [this](const std::string& line) { debugLog.push_back(line); };
        // The tracking question was answered in the system settings: the id comes at once.
        rt::TrackingService::FakeBehaviour b;
        b.status = rt::TrackingAuthorisation::Denied;
        rt::TrackingService::instance().setBehaviour(b);
    }
    void TearDown() override
    {
        AppFixture::TearDown();
        Tenjin::onDebugLog = nullptr;
    }
    // The calls the native half got, as "name(args)".
    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        if (!tenjin)
            return out;
        for (const auto& c : tenjin->calls()) {
            std::string s = c.function + "(";
            for (size_t i = 0; i < c.args.size(); ++i) {
                const auto& a = c.args[i];
                s += (i ? "," : "");
                if (std::holds_alternative<std::int32_t>(a))
                    s += "int " + std::to_string(std::get<std::int32_t>(a));
                else
                    s += rt::extensionText(a);
            }
            out.push_back(s + ")");
        }
        return out;
    }
    const std::string& token() const { return AppConfig::instance().tenjinToken; }
};
} // namespace

TEST_F(Attribution, OnIosTheFirstLaunchRegistersAndTheLaunchesOfTheFirstDayRaiseTheConversionValue)
{
    device("ios");
    const double first = clock.epochMs();
    struct Launch {
        double at;          // from the first launch
        int conversionValue; // stored afterwards
        bool counted;
    } launches[] = {
        {0, 1, true},
        {23 * HOUR, 2, true},
        {24 * HOUR, 3, true},         // exactly a day later still counts
        {24 * HOUR + 1, 3, false},    // a millisecond later does not
        {-HOUR, 3, false},            // a clock set back before the first launch counts nothing
        {21 * 24 * HOUR, 3, false},
    };
    for (const auto& l : launches) {
        SCOPED_TRACE(l.at);
        clock.setEpoch(first + l.at);
        boot();
        std::vector<std::string> want;
        if (l.at == 0)
            want.push_back("TWKTenjinRegisterAppForAdNetworkAttribution()");
        if (l.counted)
            want.push_back("TWKTenjinUpdateConversionValue(int " + std::to_string(l.conversionValue) + ")");
        want.push_back("TWKTenjinInitialize(" + token() + ")");
        EXPECT_EQ(calls(), want);
        EXPECT_EQ(stored("conversionValue"), l.conversionValue);
        EXPECT_EQ(main->so->data["tenjinFirstTime"].toNumber(), first);
    }
}

TEST_F(Attribution, OnAndroidNothingIsStoredAndTheSdkStartsOnceTheIdArrivesEvenAnEmptyOne)
{
    device("android");
    boot();
    EXPECT_EQ(calls(), (std::vector<std::string>{"TWKTenjinInitialize(" + token() + ")"}));
    EXPECT_EQ(main->so->data.count("tenjinFirstTime"), 0u);
    EXPECT_EQ(main->so->data.count("conversionValue"), 0u);
    EXPECT_EQ(*dynamic_cast<MyTenjin&>(*main->mainShori->tenjin).getIDFA(), "");
    EXPECT_TRUE(dynamic_cast<MyTenjin&>(*main->mainShori->tenjin).isCompletedSetup);
}

TEST_F(Attribution, OnIos145WithTheQuestionOpenTheSdkWaitsForTheAnswer)
{
    device("ios");
    rt::TrackingService::FakeBehaviour b;
    b.identifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    rt::TrackingService::instance().setBehaviour(b);
    boot();
    frames(24);
    EXPECT_EQ(calls().size(), 2u); // the launch's registration and count only
    main->sceneController->toScene(*main->scenes.game);
    waitForScene(main->scenes.game);
    ASSERT_EQ(calls().size(), 3u);
    EXPECT_EQ(calls().back(), "TWKTenjinInitialize(" + token() + ")");
    EXPECT_EQ(*dynamic_cast<MyTenjin&>(*main->mainShori->tenjin).getIDFA(), b.identifier);
}

TEST_F(Attribution, AResumeTellsTheSdkOfTheActivationWithoutCountingALaunch)
{
    device("ios");
    boot();
    size_t before = calls().size();
    rt::Application::instance().notifyDeactivate();
    frames(1);
    rt::Application::instance().notifyActivate();
    frames(1);
    ASSERT_EQ(calls().size(), before + 1);
    EXPECT_EQ(calls().back(), "TWKTenjinAppActivated()");
    EXPECT_EQ(stored("conversionValue"), 1);
    EXPECT_EQ(main->chudanFlg, 0);
}

// The token is a setting: the environment can name a deployment's own; a malformed one is ignored
// and never shown.
TEST_F(Attribution, TheEnvironmentCanNameAnotherTokenOfTheSameForm)
{
    const std::string own = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    struct Case {
        const char* value;
        std::string expected;
    };
    const Case cases[] = {{own.c_str(), own}, {"abcdefghijklmnopqrstuvwxyz012345", token()},
                          {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", token()}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\n", token()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ::setenv(MyTenjin::TOKEN_VARIABLE, c.value, 1);
        testing::internal::CaptureStderr();
        device("android");
        freshData();
        boot();
        std::string logged = testing::internal::GetCapturedStderr();
        ::unsetenv(MyTenjin::TOKEN_VARIABLE);
        ASSERT_FALSE(calls().empty());
        EXPECT_EQ(calls().front(), "TWKTenjinInitialize(" + c.expected + ")");
        EXPECT_EQ(logged.find(c.value), std::string::npos);
        EXPECT_EQ(logged.find(MyTenjin::TOKEN_VARIABLE) != std::string::npos, c.expected != own) << logged;
    }
}

TEST_F(Attribution, TheTokenIsNeverLoggedAndAnUnsupportedSystemOnlyLogs)
{
    device("ios");
    boot();
    rt::Application::instance().notifyActivate();
    frames(2);
    ASSERT_FALSE(calls().empty());
    device("linux");
    freshData();
    boot();
    EXPECT_EQ(tenjin, nullptr); // no context was ever opened
    Tenjin::initialize(token());
    Tenjin::sendEventWithValue("Purchase", 3);
    ASSERT_FALSE(debugLog.empty());
    bool sawNativeLog = false, sawIgnored = false;
    for (const auto& line : debugLog) {
        EXPECT_EQ(line.find(token()), std::string::npos) << line;
        sawNativeLog |= line.find("TWKTenjinInitialize: started") != std::string::npos;
        sawIgnored |= line.find("TWKTenjinInitialize ignored") != std::string::npos;
    }
    EXPECT_TRUE(sawNativeLog);
    EXPECT_TRUE(sawIgnored);
}
