/*
 * Checks the binding to the native advert extension: how status texts become events, which words
 * the nine positions send, and how calls and messages pass through a context. The parser tests
 * hand messages straight to the static convertEvent and need no context. The MaxBinding tests run
 * with a scripted native half, whose recorded calls they read and whose messages they send;
 * listeners hear those messages later, not during the send.
 */
#include "ads/Max.h"
#include "ads/ScriptedMax.h"
#include "platform/DeviceProfile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/services/FrameLoop.h"

#include <gtest/gtest.h>

#include "platform/services/TempFolder.h"

using jp::tarnwick::Max;
using jp::tarnwick::MaxAdViewPosition;
using jp::tarnwick::MaxEvent;

namespace {

// The order of the members is the order of the values in the case table and in fieldsOf(), so all
// three must change together. The defaulted comparison checks all six at once.
struct Fields {
    std::string unit, network, placement, creative, code, message;
    bool operator==(const Fields&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Fields. The
// bars make leading and trailing spaces visible in a failure.
void PrintTo(const Fields& f, std::ostream* os)
{
    *os << "{" << f.unit << "|" << f.network << "|" << f.placement << "|" << f.creative << "|" << f.code << "|"
        << f.message << "}";
}

// The code must not be empty: convertEvent returns null for an empty one, and the result is used
// here unchecked.
Fields fieldsOf(const std::string& level)
{
    rt::StatusEvent msg{"didLoad", level};
    auto e = Max::convertEvent(&msg);
    return {e->adUnitID, e->adNetworkName, e->placement, e->creativeId, e->errorCode, e->errorMessage};
}

TEST(MaxStatusParser, LevelTextsBecomeTheSixFields)
{
    // The text is cut at commas, together with the space around them, and a piece goes to the
    // field whose key it contains, with the key taken out. So "xAdUnitID:u" gives "xu", and a
    // piece with two keys fills two fields, each keeping the other key's text. In "one, two" the
    // second half has no key and is lost.
    struct Case {
        const char* name;
        std::string level;
        Fields want;
    } cases[] = {
        {"all six", "AdUnitID:u1,AdNetworkName:net,Placement:p,CreativeId:c9,ErrorCode:204,ErrorMessage:No Fill",
         {"u1", "net", "p", "c9", "204", "No Fill"}},
        {"space around commas goes", "AdUnitID:u1 ,\t AdNetworkName:net  ,  ErrorCode:3", {"u1", "net", "", "", "3", ""}},
        {"space after a colon and at the ends stays", " AdUnitID: u1,Placement:p ", {"  u1", "", "p ", "", "", ""}},
        {"extra commas change nothing", ",,AdUnitID:u1,,,CreativeId:c,", {"u1", "", "", "c", "", ""}},
        {"a comma inside a message cuts it", "ErrorMessage:one, two,ErrorCode:1", {"", "", "", "", "1", "one"}},
        {"a later piece wins", "AdUnitID:a,AdUnitID:b", {"b", "", "", "", "", ""}},
        {"a key anywhere in a piece", "xAdUnitID:u", {"xu", "", "", "", "", ""}},
        {"two keys in one piece", "AdUnitID:uPlacement:p", {"uPlacement:p", "", "AdUnitID:up", "", "", ""}},
        {"a piece without a key", "hello,AdUnitID:u", {"u", "", "", "", "", ""}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldsOf(c.level), c.want) << c.name;
}

TEST(MaxStatusParser, MessagesWithoutACodeAreDroppedAndAnyCodeIsKept)
{
    EXPECT_EQ(Max::convertEvent(nullptr), nullptr);
    rt::StatusEvent noCode{"", "AdUnitID:u"};
    EXPECT_EQ(Max::convertEvent(&noCode), nullptr);
    rt::StatusEvent odd{"somethingElse", "AdUnitID:u"};
    auto e = Max::convertEvent(&odd);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, "somethingElse");
    EXPECT_EQ(e->adUnitID, "u");
}

TEST(MaxAdViewPositionWords, NineAnchorsInOrder)
{
    // Rows run from top to bottom and each from left to right; the index pairs a position with its
    // word, so both arrays need the same order and length.
    const MaxAdViewPosition* all[] = {&MaxAdViewPosition::TOP_LEFT,    &MaxAdViewPosition::TOP_CENTER,
                                      &MaxAdViewPosition::TOP_RIGHT,   &MaxAdViewPosition::CENTER_LEFT,
                                      &MaxAdViewPosition::CENTERED,    &MaxAdViewPosition::CENTER_RIGHT,
                                      &MaxAdViewPosition::BOTTOM_LEFT, &MaxAdViewPosition::BOTTOM_CENTER,
                                      &MaxAdViewPosition::BOTTOM_RIGHT};
    const char* words[] = {"top_left",    "top_center",  "top_right",     "center_left", "centered",
                           "center_right", "bottom_left", "bottom_center", "bottom_right"};
    for (int i = 0; i < 9; ++i)
        EXPECT_STREQ(all[i]->getPosition(), words[i]);
}

struct MaxBinding : nltest::FrameLoop {
    adstest::ScriptedMaxScope scope;
    // The current profile is shared by the whole process and one test switches it, so the default
    // is put back for whichever test runs next.
    void TearDown() override
    {
        rt::DeviceProfile::setCurrent(rt::DeviceProfile::defaultProfile());
        FrameLoop::TearDown();
    }
};

TEST_F(MaxBinding, CallsPassThroughByNameAndStatusMessagesReachTheirListeners)
{
    Max max;
    ASSERT_TRUE(max.hasContext());
    std::vector<std::string> heard;
    max.addEventListener(MaxEvent::DID_LOAD, [&](const MaxEvent& e) { heard.push_back("load " + e.adUnitID); });
    max.showMRec("mr", 877.5, 540, 1200);
    const auto* call = scope.native->last("TWKMaxShowMRec");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(rt::extensionText(call->args[0]), "mr");
    // std::get throws if the argument holds another type, so these lines also check that the width
    // travels as a double and the position as 32-bit integers.
    EXPECT_EQ(std::get<double>(call->args[1]), 877.5);
    EXPECT_EQ(std::get<std::int32_t>(call->args[2]), 540);
    max.createBanner("bn", MaxAdViewPosition::BOTTOM_CENTER);
    EXPECT_EQ(rt::extensionText(scope.native->last("TWKMaxCreateBanner")->args[1]), "bottom_center");
    scope.native->rewardedLoaded = true;
    EXPECT_TRUE(max.isReadyRewardedAd());

    scope.native->send("didLoad", "is");
    scope.native->send("didHide", "is"); // nobody listens to it
    EXPECT_TRUE(heard.empty());          // not inside the native call
    // Zero frames are enough to deliver what was queued.
    frames(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"load is"}));

    max.dispose();
    EXPECT_FALSE(max.hasContext());
    // The native flag is still true, so this false comes from the disposed context.
    EXPECT_FALSE(max.isReadyRewardedAd());
}

TEST_F(MaxBinding, ADesktopHasNoContext)
{
    // Set before the construction, which looks at the platform: an unsupported one gives an object
    // without a context whose calls answer false, and no native half is built.
    rt::DeviceProfile::setCurrent(*rt::DeviceProfile::named("linux"));
    EXPECT_FALSE(Max::isSupported());
    Max max;
    EXPECT_FALSE(max.hasContext());
    EXPECT_FALSE(max.showInterstitialAd());
    EXPECT_FALSE(max.showRewardedAd());
    EXPECT_FALSE(max.isInitializedSdk());
    EXPECT_EQ(scope.built, 0);
}

TEST_F(MaxBinding, AContextThatCannotOpenFailsTheConstruction)
{
    // The platform is still a supported one here, so a context that cannot be opened is an error
    // and throws, unlike on the desktop.
    rt::ExtensionContext::removeNative(Max::EXTENSION_ID);
    EXPECT_THROW(Max(), std::runtime_error);
}

TEST_F(MaxBinding, TheVersionComesFromTheInstalledDescriptor)
{
    nltest::TempFolder dir;
    // The install folder is a process-wide setting; the old one is kept to be put back at the end.
    std::string installed = rt::Paths::installDir();
    rt::Paths::setInstallDir(dir.path());
    // With no descriptor in the folder the version is empty, not an error.
    EXPECT_EQ(Max::extensionVersion(), "");
    std::string folder = rt::ExtensionContext::getExtensionDirectory(Max::EXTENSION_ID) + "/metadata";
    ASSERT_TRUE(rt::Files::createFolders(folder));
    // Two version elements: the first one wins.
    ASSERT_TRUE(rt::Files::writeText(folder + "/extension.xml", "<extension>\n  <versionNumber>1.4.2</versionNumber>\n"
                                                                "  <versionNumber>9</versionNumber>\n</extension>\n"));
    EXPECT_EQ(Max::extensionVersion(), "1.4.2");
    // A line break between the tag and the number means no version is found.
    ASSERT_TRUE(rt::Files::writeText(folder + "/extension.xml", "<versionNumber>\n1.0</versionNumber>"));
    EXPECT_EQ(Max::extensionVersion(), "");
    rt::Paths::setInstallDir(installed);
}

} // namespace
