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
    std::string initialize() const { return "TWKTenjinInitialize(" + token() + ")"; }
    int identifierRequests() const { return rt::TrackingService::instance().identifierRequests(); }
    int sdkStarts() const { return max.native ? max.native->count("TWKMaxInitializeSdk") : 0; }
    bool has(const std::string& key) const { return main->so->data.count(key) != 0; }
    // The answers of the consent popup at the title, with a tap as the player gives them.
    void agree()
    {
        ASSERT_NE(consent(), nullptr);
        tap(*consent()->agreeButton);
        frames(2); // the advertising id arrives
    }
    void refuse()
    {
        ASSERT_NE(consent(), nullptr);
        tap(*consent()->disagreeButton);
    }
};
} // namespace

// Nothing that identifies the device or reports the install leaves before the player agreed: no
// launch registration, no conversion value, no advertising id, no attribution SDK and no mediation
// SDK; a refusal keeps it so on the next launch.
TEST_F(Attribution, NothingIdentifyingRunsBeforeConsentNorAfterARefusal)
{
    struct Case {
        const char* device;
        const char* os;
    } cases[] = {{"ios", ""}, {"ios", "iPhone OS 14.4"}, {"android", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.os);
        device(c.device, c.os);
        freshData();
        boot();
        frames(48);
        ASSERT_NE(consent(), nullptr);
        EXPECT_EQ(calls(), std::vector<std::string>{});
        EXPECT_EQ(identifierRequests(), 0);
        EXPECT_EQ(sdkStarts(), 0);
        EXPECT_FALSE(main->mainShori->measurementStarted());
        refuse();
        EXPECT_TRUE(rt::Application::instance().exitRequested());
        frames(24);
        EXPECT_EQ(calls(), std::vector<std::string>{});
        EXPECT_EQ(identifierRequests(), 0);
        boot(); // the next launch, after the refusal
        frames(48);
        ASSERT_NE(consent(), nullptr);
        EXPECT_EQ(calls(), std::vector<std::string>{});
        EXPECT_EQ(identifierRequests(), 0);
        EXPECT_EQ(sdkStarts(), 0);
        EXPECT_FALSE(has("tenjinFirstTime"));
        EXPECT_FALSE(has("conversionValue"));
    }
}

// Agreeing starts what the launch held back, in the start-up's order: on iOS the registration and
// the count of the launch, then the advertising id, which starts the attribution SDK and then the
// mediation SDK. A later launch runs it all at its start, before its title.
TEST_F(Attribution, AgreeingStartsTheLaunchsMeasurementAndLaterLaunchesRunItAtTheStart)
{
    rt::TrackingService::FakeBehaviour decided;
    decided.status = rt::TrackingAuthorisation::Denied;
    for (const char* system : {"ios", "android"}) {
        SCOPED_TRACE(system);
        const bool ios = std::string(system) == "ios";
        device(system);
        freshData();
        rt::TrackingService::instance().setBehaviour(decided);
        boot();
        clock.advance(5 * 60 * 1000.0); // the player reads the popup for five minutes
        const double agreedAt = clock.epochMs();
        agree();
        std::vector<std::string> want;
        if (ios)
            want = {"TWKTenjinRegisterAppForAdNetworkAttribution()", "TWKTenjinUpdateConversionValue(int 1)"};
        want.push_back(initialize());
        EXPECT_EQ(calls(), want);
        EXPECT_EQ(identifierRequests(), 1);
        EXPECT_EQ(sdkStarts(), 1);
        EXPECT_TRUE(main->mainShori->measurementStarted());
        EXPECT_EQ(has("tenjinFirstTime"), ios);
        if (ios) { // the moment of the tap
            EXPECT_NEAR(main->so->data["tenjinFirstTime"].toNumber(), agreedAt, 1000);
        }
        // Agreeing again in the run (a second popup) starts nothing more.
        EXPECT_FALSE(optIn().showConsentDialog());

        clock.advance(60 * 60 * 1000.0);
        rt::TrackingService::instance().setBehaviour(decided);
        boot();
        EXPECT_EQ(consent(), nullptr);
        EXPECT_EQ(identifierRequests(), 1);
        EXPECT_EQ(sdkStarts(), 1);
        want = ios ? std::vector<std::string>{"TWKTenjinUpdateConversionValue(int 2)", initialize()}
                   : std::vector<std::string>{initialize()};
        EXPECT_EQ(calls(), want);
    }
}

// The 24 hours of counted launches follow the first launch with consent; launches before it count
// nothing and register nothing.
TEST_F(Attribution, OnIosTheLaunchesOfTheFirstDayWithConsentRaiseTheConversionValue)
{
    device("ios");
    boot(); // a launch without an answer, 30 hours before the one with consent
    EXPECT_EQ(calls(), std::vector<std::string>{});
    clock.setEpoch(clock.epochMs() + 30 * HOUR);
    boot();
    agree();
    EXPECT_EQ(calls(), (std::vector<std::string>{"TWKTenjinRegisterAppForAdNetworkAttribution()",
                                                 "TWKTenjinUpdateConversionValue(int 1)", initialize()}));
    EXPECT_EQ(stored("conversionValue"), 1);
    const double first = main->so->data["tenjinFirstTime"].toNumber();
    EXPECT_NEAR(first, clock.epochMs(), 1000);
    struct Launch {
        double at;          // from the first launch with consent
        int conversionValue; // stored afterwards
        bool counted;
    } launches[] = {
        {23 * HOUR, 2, true},         // 53 hours after the first launch of all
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
        if (l.counted)
            want.push_back("TWKTenjinUpdateConversionValue(int " + std::to_string(l.conversionValue) + ")");
        want.push_back(initialize());
        EXPECT_EQ(calls(), want);
        EXPECT_EQ(stored("conversionValue"), l.conversionValue);
        EXPECT_EQ(main->so->data["tenjinFirstTime"].toNumber(), first);
    }
}

TEST_F(Attribution, OnAndroidNothingIsStoredAndTheSdkStartsOnceTheIdArrivesEvenAnEmptyOne)
{
    device("android");
    boot();
    agree();
    EXPECT_EQ(calls(), (std::vector<std::string>{initialize()}));
    EXPECT_EQ(main->so->data.count("tenjinFirstTime"), 0u);
    EXPECT_EQ(main->so->data.count("conversionValue"), 0u);
    EXPECT_EQ(*dynamic_cast<MyTenjin&>(*main->mainShori->tenjin).getIDFA(), "");
    EXPECT_TRUE(dynamic_cast<MyTenjin&>(*main->mainShori->tenjin).isCompletedSetup);
}

// On iOS 14.5 and later with the question open, the consent popup follows its answer, and the
// measurement follows the agreement.
TEST_F(Attribution, OnIos145WithTheQuestionOpenTheMeasurementWaitsForTheAnswerAndTheConsent)
{
    device("ios");
    rt::TrackingService::FakeBehaviour b;
    b.identifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    rt::TrackingService::instance().setBehaviour(b);
    boot();
    frames(24);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    main->sceneController->toScene(*main->scenes.game);
    waitForScene(main->scenes.game);
    EXPECT_EQ(rt::TrackingService::instance().questionsAsked(), 1);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    EXPECT_EQ(identifierRequests(), 0);
    agree();
    EXPECT_EQ(calls(), (std::vector<std::string>{"TWKTenjinRegisterAppForAdNetworkAttribution()",
                                                 "TWKTenjinUpdateConversionValue(int 1)", initialize()}));
    EXPECT_EQ(*dynamic_cast<MyTenjin&>(*main->mainShori->tenjin).getIDFA(), b.identifier);
}

TEST_F(Attribution, AResumeTellsTheSdkOfTheActivationWithoutCountingALaunch)
{
    device("ios");
    boot();
    agree();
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
        agree();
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
    agree();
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
