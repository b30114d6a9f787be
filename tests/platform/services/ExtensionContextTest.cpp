/*
 * Tests the bridge between an ExtensionContext and the native object behind it, using a native
 * that echoes its first argument. A call answers straight away, whereas the status message it
 * sends waits in the main-thread queue until a drain hands it to onStatus. Natives are registered
 * by id for the whole process, so each test puts the built-in set back.
 */
#include "platform/Paths.h"
#include "platform/services/ExtensionContext.h"
#include "platform/services/FrameLoop.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

// Answers every call with its first argument and reports the call as a status message.
class EchoNative : public ExtensionNative {
public:
    ExtensionValue call(const std::string& function, const ExtensionArgs& args) override
    {
        sendStatus(function, "args:" + std::to_string(args.size()));
        return args.empty() ? ExtensionValue{} : args[0];
    }
};

struct ExtensionContextTest : nltest::FrameLoop {
    void SetUp() override
    {
        FrameLoop::SetUp();
        ExtensionContext::installNative("test.echo", [] { return std::make_unique<EchoNative>(); });
    }
    void TearDown() override
    {
        ExtensionContext::restoreBuiltInNatives();
        FrameLoop::TearDown();
    }
};

} // namespace

TEST_F(ExtensionContextTest, PlainValuesCrossTheBridgeUnchanged)
{
    auto ctx = ExtensionContext::createExtensionContext("test.echo");
    ASSERT_TRUE(ctx);
    std::vector<ExtensionValue> values{ExtensionValue{}, std::string("寿司"), true, 2.5, std::int32_t(-7)};
    for (const auto& v : values)
        EXPECT_EQ(ctx->call("TWKEcho", {v}), v);
    // The readers don't convert loosely: an int32 3 reads as 3.0, but 2.5 is no int and gives 0
    // instead of 2.
    EXPECT_EQ(extensionNumber(std::int32_t(3)), 3.0);
    EXPECT_EQ(extensionInt(2.5), 0);
    EXPECT_FALSE(extensionBool(std::string("true")));
    EXPECT_EQ(extensionText(true), "");
}

TEST_F(ExtensionContextTest, StatusMessagesArriveOnALaterDrainInOrder)
{
    auto ctx = ExtensionContext::createExtensionContext("test.echo");
    std::vector<std::string> seen;
    ctx->onStatus = [&](const StatusEvent& e) { seen.push_back(e.code + " " + e.level); };
    ctx->call("first", {std::int32_t(1)});
    ctx->call("second");
    // Nothing may run inside call() itself, or a listener could be entered in the middle of the
    // code that made the call.
    EXPECT_TRUE(seen.empty());
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"first args:1", "second args:0"}));
}

TEST_F(ExtensionContextTest, DisposeEndsCallsAndDropsMessagesOnTheirWay)
{
    auto ctx = ExtensionContext::createExtensionContext("test.echo");
    int seen = 0;
    ctx->onStatus = [&](const StatusEvent&) { ++seen; };
    // This message is already queued when dispose() runs and must be dropped by the drain at the
    // end.
    ctx->call("queued");
    ctx->dispose();
    EXPECT_TRUE(ctx->disposed());
    // A live context would echo true, so the null value shows that the native was not asked.
    EXPECT_EQ(ctx->call("late", {true}), ExtensionValue{});

    auto gone = ExtensionContext::createExtensionContext("test.echo");
    gone->onStatus = [&](const StatusEvent&) { ++seen; };
    gone->call("queued");
    // Destroying the context must have the same effect as dispose(): the queued message no longer
    // reaches the listener.
    gone.reset();
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, 0);
}

TEST_F(ExtensionContextTest, OnlyInstalledExtensionsOpen)
{
    EXPECT_FALSE(ExtensionContext::createExtensionContext("jp.example.Unknown"));
    EXPECT_EQ(ExtensionContext::getExtensionDirectory("jp.example.Unknown"), "");
    EXPECT_EQ(ExtensionContext::getExtensionDirectory("jp.tarnwick.Max"), Paths::installDir() + "/extensions/jp.tarnwick.Max");
    auto max = ExtensionContext::createExtensionContext("jp.tarnwick.Max");
    ASSERT_TRUE(max);
    EXPECT_EQ(max->extensionId(), "jp.tarnwick.Max");

    ExtensionContext::removeNative("jp.tarnwick.Tenjin");
    EXPECT_FALSE(ExtensionContext::createExtensionContext("jp.tarnwick.Tenjin"));
    ExtensionContext::restoreBuiltInNatives();
    EXPECT_TRUE(ExtensionContext::createExtensionContext("jp.tarnwick.Tenjin"));
}
