#include "platform/services/ExtensionContext.h"
#include "platform/services/FrameLoop.h"
#include "platform/services/TenjinStandIn.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
struct TenjinStandInTest : nltest::FrameLoop {
    std::unique_ptr<ExtensionContext> tenjin;
    std::vector<StatusEvent> events;

    void SetUp() override
    {
        FrameLoop::SetUp();
        TenjinStandIn::resetBehaviour();
        tenjin = ExtensionContext::createExtensionContext(TenjinStandIn::EXTENSION_ID);
        ASSERT_TRUE(tenjin);
        tenjin->onStatus = [this](const StatusEvent& e) { events.push_back(e); };
    }
    void TearDown() override
    {
        // The status handler points into this fixture, so the context that holds it goes first.
        tenjin.reset();
        TenjinStandIn::resetBehaviour();
        FrameLoop::TearDown();
    }
    // The cast is unchecked; it relies on the context having been created with TenjinStandIn's own
    // extension id.
    TenjinStandIn& native() { return *static_cast<TenjinStandIn*>(tenjin->native()); }
};
} // namespace

TEST_F(TenjinStandInTest, EveryCallIsAnsweredWithALogLineAndNothingElse)
{
    // 26 letters and 6 digits make the 32 characters that the log line may mention in place of the
    // token itself.
    const std::string token = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // The cases run in order on one context, so their effects add up and are checked together
    // after the loop.
    struct Case {
        const char* function;
        ExtensionArgs args;
        std::string logHas;
    } cases[] = {
        {"TWKTenjinRegisterAppForAdNetworkAttribution", {}, "TWKTenjinRegisterAppForAdNetworkAttribution"},
        {"TWKTenjinUpdateConversionValue", {std::int32_t(2)}, "TWKTenjinUpdateConversionValue: 2"},
        {"TWKTenjinInitialize", {token}, "token of 32 characters"},
        {"TWKTenjinAppActivated", {}, "TWKTenjinAppActivated"},
        {"TWKTenjinSendEvent", {std::string("Neta-012")}, "Neta-012"},
        {"TWKTenjinSendEventWithValue", {std::string("OpenFever"), std::string("3")}, "OpenFever=3"},
        {"TWKTenjinUpdateConversionValue", {std::string("3")}, "not an integer"},
        {"TWKTenjinSendEvent", {}, "name is missing"},
        {"TWKTenjinSomethingElse", {}, "unknown call TWKTenjinSomethingElse"},
    };
    for (const auto& c : cases) {
        events.clear();
        EXPECT_EQ(tenjin->call(c.function, c.args), ExtensionValue{}) << c.function;
        MainThreadQueue::instance().drain();
        ASSERT_EQ(events.size(), 1u) << c.function;
        EXPECT_EQ(events[0].code, "Log");
        EXPECT_NE(events[0].level.find(c.logHas), std::string::npos) << events[0].level;
        EXPECT_EQ(events[0].level.find(token), std::string::npos) << "the token never reaches a log line";
    }
    EXPECT_TRUE(native().initialized());
    EXPECT_TRUE(native().registeredForAttribution());
    // Still the integer 2 from the second case: the later call with the string "3" is logged as
    // not an integer and changes nothing.
    EXPECT_EQ(native().conversionValue(), 2);
    EXPECT_EQ(native().activations(), 1);
    // The call without a name and the unknown call leave no entry, and an event with a value is
    // kept as name=value.
    EXPECT_EQ(native().events(), (std::vector<std::string>{"Neta-012", "OpenFever=3"}));
}

TEST_F(TenjinStandInTest, LogsCanBeSilenced)
{
    TenjinStandIn::behaviour().sendLogs = false;
    tenjin->call("TWKTenjinAppActivated");
    MainThreadQueue::instance().drain();
    EXPECT_TRUE(events.empty());
    // Silencing stops only the log event; the call itself still counts.
    EXPECT_EQ(native().activations(), 1);
}
