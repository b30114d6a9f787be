/*
 * Drives MaxStandIn through an ExtensionContext, as a game would. Calls go in by name and answer
 * at once; what happens later comes back as status messages, which the fixture collects in events.
 * Start-up, loads and shows take time, so a test moves the virtual clock on with frames() and then
 * compares the message codes in order. Some tests also look at the pictures put on NativeOverlay
 * and tap them. MaxStandIn::behaviour() is shared by the process and picks failures, early closing
 * or missing ends.
 */
#include "platform/services/ExtensionContext.h"
#include "platform/services/FrameLoop.h"
#include "platform/services/MaxStandIn.h"
#include "platform/overlay/NativeOverlay.h"
#include "platform/runner/OptionParser.h"

#include <gtest/gtest.h>

#include <map>

using namespace rt;

namespace {

// All four unit texts differ, so a message about the wrong unit can't match.
const std::string IS = "0123456789abcdef";
const std::string RV = "fedcba9876543210";
const std::string BN = "00112233aabbccdd";
const std::string MR = "ddccbbaa33221100";

struct MaxStandInTest : nltest::FrameLoop {
    std::unique_ptr<ExtensionContext> max;
    std::vector<StatusEvent> events;

    void SetUp() override
    {
        FrameLoop::SetUp();
        // The behaviour is static and would otherwise carry over from the test before.
        MaxStandIn::resetBehaviour();
        max = ExtensionContext::createExtensionContext(MaxStandIn::EXTENSION_ID);
        ASSERT_TRUE(max);
        max->onStatus = [this](const StatusEvent& e) { events.push_back(e); };
    }
    void TearDown() override
    {
        max.reset();
        MaxStandIn::resetBehaviour();
        FrameLoop::TearDown();
    }
    // The cast holds because SetUp opened the context with MaxStandIn's own id.
    MaxStandIn& native() { return *static_cast<MaxStandIn*>(max->native()); }
    bool ask(const char* f) { return extensionBool(max->call(f)); }
    // frames(200) runs five frames, about 208 ms in all, which is longer than the start-up delay.
    // The messages of the start are cleared so that tests count from an empty list. The ASSERT
    // only leaves this helper, not the test that called it.
    void initialize()
    {
        max->call("TWKMaxInitializeSdk", {false});
        frames(200);
        ASSERT_TRUE(ask("TWKMaxIsInitializedSdk"));
        events.clear();
    }
    std::vector<std::string> codes() const
    {
        std::vector<std::string> c;
        for (const auto& e : events)
            c.push_back(e.code);
        return c;
    }
    // The level text's pairs, split as the binding splits them.
    static std::map<std::string, std::string> pairs(const std::string& level)
    {
        // For "AdUnitID:x,ErrorCode:204", 24 characters long, the comma at 10 ends "AdUnitID:x".
        // No comma follows from 11 on, so end becomes 24 and the second piece is "ErrorCode:204";
        // start is then 25 and the loop ends. A piece without a colon is skipped.
        std::map<std::string, std::string> out;
        std::size_t start = 0;
        while (start <= level.size()) {
            std::size_t end = std::min(level.find(',', start), level.size());
            std::string piece = level.substr(start, end - start);
            std::size_t colon = piece.find(':');
            if (colon != std::string::npos)
                out[piece.substr(0, colon)] = piece.substr(colon + 1);
            start = end + 1;
        }
        return out;
    }
};

} // namespace

TEST_F(MaxStandInTest, InitialisesAfterADelayAndAnswersQueriesFalseBefore)
{
    EXPECT_FALSE(ask("TWKMaxIsInitializedSdk"));
    EXPECT_FALSE(ask("TWKMaxIsReadyInterstitialAd"));
    EXPECT_FALSE(ask("TWKMaxIsReadyRewardedAd"));
    EXPECT_FALSE(ask("TWKMaxShowInterstitialAd"));
    max->call("TWKMaxInitializeSdk", {false});
    EXPECT_FALSE(ask("TWKMaxIsInitializedSdk"));
    frames(200);
    EXPECT_TRUE(ask("TWKMaxIsInitializedSdk"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().code, "didInitializeSdk");
}

TEST_F(MaxStandInTest, InterstitialLoadsShowsAndHides)
{
    initialize();
    max->call("TWKMaxInitInterstitialAd", {IS});
    max->call("TWKMaxLoadInterstitialAd");
    EXPECT_FALSE(ask("TWKMaxIsReadyInterstitialAd"));
    frames(600);
    ASSERT_EQ(codes(), (std::vector<std::string>{"didLoad"}));
    EXPECT_EQ(pairs(events[0].level)["AdUnitID"], IS);
    EXPECT_TRUE(ask("TWKMaxIsReadyInterstitialAd"));

    events.clear();
    EXPECT_TRUE(ask("TWKMaxShowInterstitialAd"));
    // A loaded advert is good for one show and is used up the moment the show starts.
    EXPECT_FALSE(ask("TWKMaxIsReadyInterstitialAd"));
    // The hiding falls between these two waits: the advert is still up after 2 seconds and gone by
    // about 3.1.
    frames(2000);
    EXPECT_EQ(codes(), (std::vector<std::string>{"didDisplay"}));
    frames(1100);
    EXPECT_EQ(codes(), (std::vector<std::string>{"didDisplay", "didHide"}));
    EXPECT_EQ(pairs(events[1].level)["AdUnitID"], IS);
    EXPECT_EQ(native().shownAdverts(), 1);
}

TEST_F(MaxStandInTest, RewardedVideoEndsAsTheBehaviourSays)
{
    // A tap adds didClick and changes nothing else, while closing early takes away both the reward
    // and the completion. didHide comes last in all three.
    struct Case {
        const char* name;
        bool cancel, click;
        std::vector<std::string> codes;
    } cases[] = {
        {"watched", false, false,
         {"didDisplay", "didStartRewardedVideo", "didRewardUser", "didCompleteRewardedVideo", "didHide"}},
        {"closed early", true, false, {"didDisplay", "didStartRewardedVideo", "didHide"}},
        {"tapped", false, true,
         {"didDisplay", "didStartRewardedVideo", "didClick", "didRewardUser", "didCompleteRewardedVideo", "didHide"}},
    };
    initialize();
    max->call("TWKMaxInitRewardedAd", {RV});
    for (const auto& c : cases) {
        MaxStandIn::behaviour().cancelVideo = c.cancel;
        MaxStandIn::behaviour().clickVideo = c.click;
        max->call("TWKMaxLoadRewardedAd");
        frames(600);
        ASSERT_TRUE(ask("TWKMaxIsReadyRewardedAd")) << c.name;
        events.clear();
        EXPECT_TRUE(ask("TWKMaxShowRewardedAd")) << c.name;
        frames(3100);
        EXPECT_EQ(codes(), c.codes) << c.name;
        for (const auto& e : events)
            EXPECT_EQ(pairs(e.level)["AdUnitID"], RV) << c.name << " " << e.code;
    }
}

TEST_F(MaxStandInTest, FailedLoadsAndRefusedShowsAreReported)
{
    initialize();
    max->call("TWKMaxInitInterstitialAd", {IS});
    MaxStandIn::behaviour().failLoads = true;
    max->call("TWKMaxLoadInterstitialAd");
    frames(600);
    ASSERT_EQ(codes(), (std::vector<std::string>{"didFailToLoad"}));
    auto detail = pairs(events[0].level);
    EXPECT_EQ(detail["AdUnitID"], IS);
    EXPECT_EQ(detail["ErrorCode"], "204");

    // A show of an advert that is not loaded still ends, so a game that paused for it resumes.
    events.clear();
    EXPECT_FALSE(ask("TWKMaxShowInterstitialAd"));
    frames(50);
    EXPECT_EQ(codes(), (std::vector<std::string>{"didFailToDisplay"}));

    MaxStandIn::behaviour().failLoads = false;
    MaxStandIn::behaviour().failDisplay = true;
    max->call("TWKMaxLoadInterstitialAd");
    frames(600);
    events.clear();
    // Here the show is accepted and the failure comes only as a message, so the return value alone
    // doesn't tell whether an advert appeared.
    EXPECT_TRUE(ask("TWKMaxShowInterstitialAd"));
    frames(100);
    EXPECT_EQ(codes(), (std::vector<std::string>{"didFailToDisplay"}));
}

TEST_F(MaxStandInTest, LoadsBeforeInitialisationFail)
{
    max->call("TWKMaxInitInterstitialAd", {IS});
    max->call("TWKMaxLoadInterstitialAd");
    // Two frames are enough: this failure isn't held back by the usual loading time.
    frames(50);
    ASSERT_EQ(codes(), (std::vector<std::string>{"didFailToLoad"}));
    EXPECT_EQ(pairs(events[0].level)["AdUnitID"], IS);
}

TEST_F(MaxStandInTest, BannerAndMRecViewsFollowTheirCalls)
{
    initialize();
    max->call("TWKMaxCreateBanner", {BN, std::string("bottom_center")});
    // Hidden before the load has finished; the load must not make the view visible.
    max->call("TWKMaxHideBanner", {BN});
    max->call("TWKMaxCreateMRec", {MR});
    max->call("TWKMaxHideMRec", {MR});
    frames(600);
    EXPECT_EQ(codes(), (std::vector<std::string>{"didLoad", "didLoad"}));
    // A reference to the live map, so the checks below see the changes made by later calls.
    const auto& views = native().views();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views.at(BN).position, "bottom_center");
    EXPECT_TRUE(views.at(BN).loaded);
    EXPECT_FALSE(views.at(BN).visible);

    max->call("TWKMaxShowBanner", {BN});
    // The width comes as a double and the centre as two int32 values; both kinds have to be read
    // as numbers.
    max->call("TWKMaxShowMRec", {MR, 877.5, std::int32_t(540), std::int32_t(1200)});
    EXPECT_TRUE(views.at(BN).visible);
    EXPECT_TRUE(views.at(MR).visible);
    EXPECT_EQ(views.at(MR).width, 877.5);
    EXPECT_EQ(views.at(MR).centerX, 540);
    EXPECT_EQ(views.at(MR).centerY, 1200);
    max->call("TWKMaxDestroyMRec", {MR});
    EXPECT_EQ(views.count(MR), 0u);
}

TEST_F(MaxStandInTest, UnitTextsNeverBreakTheLevelText)
{
    initialize();
    max->call("TWKMaxInitInterstitialAd", {std::string("odd,unit")});
    max->call("TWKMaxLoadInterstitialAd");
    frames(600);
    ASSERT_EQ(events.size(), 1u);
    // The comma separates pairs in the level text. Left in, it would make the binding read the
    // unit as "odd" and skip "unit", which has no colon.
    EXPECT_EQ(pairs(events[0].level)["AdUnitID"], "odd unit");
}

TEST_F(MaxStandInTest, ADisposedContextSendsNothingMore)
{
    initialize();
    max->call("TWKMaxInitRewardedAd", {RV});
    max->call("TWKMaxLoadRewardedAd");
    frames(600);
    ASSERT_TRUE(ask("TWKMaxShowRewardedAd"));
    // Disposed with the video running and its remaining messages still to come; 4000 ms would be
    // enough for all of them.
    max->dispose();
    events.clear();
    frames(4000);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ask("TWKMaxIsInitializedSdk"));
}

namespace {

// A tap in native pixels, through the overlay as a pointer would come.
void tapNative(Point p)
{
    // The overlay takes pointer positions in stage units, so the native pixels are converted
    // first. Down and up at the same spot make a tap.
    Point s = NativeOverlay::nativeToStage().apply(p);
    NativeOverlay::instance().takePointer(Stage::PointerAction::Down, s.x, s.y);
    NativeOverlay::instance().takePointer(Stage::PointerAction::Up, s.x, s.y);
}

} // namespace

TEST_F(MaxStandInTest, BannerAndMRecAreDrawnWhereTheCallsPutThem)
{
    initialize();
    max->call("TWKMaxCreateBanner", {BN, std::string("bottom_center")});
    max->call("TWKMaxCreateMRec", {MR});
    max->call("TWKMaxShowBanner", {BN});
    OverlayView* banner = native().picture(BN);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->visible); // not loaded yet
    frames(600);
    EXPECT_TRUE(banner->visible);
    Rectangle screen = NativeOverlay::screen();
    Rectangle b = banner->frame();
    EXPECT_DOUBLE_EQ(b.bottom(), screen.height);
    EXPECT_NEAR(b.x + b.width / 2, screen.width / 2, 1);

    OverlayView* mrec = native().picture(MR);
    EXPECT_FALSE(mrec->visible);
    max->call("TWKMaxShowMRec", {MR, 877.5, std::int32_t(540), std::int32_t(1200)});
    EXPECT_TRUE(mrec->visible);
    Rectangle m = mrec->frame();
    EXPECT_DOUBLE_EQ(m.width, 877.5);
    // The height follows from the width at 250 to 300: 877.5 * 250 / 300 = 731.25.
    EXPECT_DOUBLE_EQ(m.height, 731.25);
    EXPECT_DOUBLE_EQ(m.x + m.width / 2, 540);
    EXPECT_DOUBLE_EQ(m.y + m.height / 2, 1200);
    max->call("TWKMaxHideMRec", {MR});
    EXPECT_FALSE(mrec->visible);

    // A tap on the banner is a click on its unit.
    events.clear();
    tapNative({b.x + 10, b.y + 10});
    // Runs no frame and moves no time; only the closing drain happens, which delivers the click.
    frames(0);
    EXPECT_EQ(codes(), (std::vector<std::string>{"didClick"}));
    max->call("TWKMaxDestroyBanner", {BN});
    EXPECT_EQ(native().picture(BN), nullptr);
}

TEST_F(MaxStandInTest, AVideoCoversTheScreenWithACountdownAndItsCloseButtonEndsItEarly)
{
    initialize();
    max->call("TWKMaxInitRewardedAd", {RV});
    max->call("TWKMaxLoadRewardedAd");
    frames(600);
    events.clear();
    ASSERT_TRUE(ask("TWKMaxShowRewardedAd"));
    auto* video = native().videoPicture();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->frame().width, NativeOverlay::screen().width);
    EXPECT_EQ(video->frame().height, NativeOverlay::screen().height);
    EXPECT_EQ(NativeOverlay::instance().views().back(), video);
    EXPECT_EQ(video->countdownText(), "3");
    frames(1100);
    EXPECT_EQ(video->countdownText(), "2");
    // A tap beside the close button does nothing; on it the video ends, unrewarded.
    tapNative({10, 1200});
    EXPECT_NE(native().videoPicture(), nullptr);
    // Taken before the tap, because closing removes the picture and video must not be used after
    // that.
    Rectangle c = video->closeButton();
    tapNative({c.x + c.width / 2, c.y + c.height / 2});
    EXPECT_EQ(native().videoPicture(), nullptr);
    // Longer than the rest of the video would have lasted: neither a reward nor a second didHide
    // may follow the early close.
    frames(3000);
    EXPECT_EQ(codes(), (std::vector<std::string>{"didDisplay", "didStartRewardedVideo", "didHide"}));
}

TEST_F(MaxStandInTest, AVideoWhoseEndNeverComesLeavesTheScreenSilently)
{
    MaxStandIn::behaviour().neverEnd = true;
    initialize();
    max->call("TWKMaxInitInterstitialAd", {IS});
    max->call("TWKMaxLoadInterstitialAd");
    frames(600);
    events.clear();
    ASSERT_TRUE(ask("TWKMaxShowInterstitialAd"));
    frames(3100);
    // The screen is freed after the usual time, yet no didHide is sent, so a game waiting for it
    // hears nothing.
    EXPECT_EQ(native().videoPicture(), nullptr);
    EXPECT_EQ(codes(), (std::vector<std::string>{"didDisplay"}));
}

TEST(MaxStandInModes, TheRunnerOptionPicksABehaviour)
{
    // The rows run in this order on one shared behaviour, so each mode also has to clear the flag
    // of the row before: faildisplay must switch failLoads off after nofill.
    struct Case {
        const char* mode;
        bool failLoads, failDisplay, cancel, neverEnd;
    } cases[] = {
        {"fill", false, false, false, false},     {"nofill", true, false, false, false},
        {"faildisplay", false, true, false, false}, {"cancel", false, false, true, false},
        {"neverend", false, false, false, true},
    };
    for (const auto& c : cases) {
        OptionParser p;
        MaxStandIn::addOptions(p);
        EXPECT_EQ(p.parse({"--ads", c.mode}), "") << c.mode;
        const auto& b = MaxStandIn::behaviour();
        EXPECT_EQ(b.failLoads, c.failLoads) << c.mode;
        EXPECT_EQ(b.failDisplay, c.failDisplay) << c.mode;
        EXPECT_EQ(b.cancelVideo, c.cancel) << c.mode;
        EXPECT_EQ(b.neverEnd, c.neverEnd) << c.mode;
    }
    OptionParser p;
    MaxStandIn::addOptions(p);
    EXPECT_NE(p.parse({"--ads", "sometimes"}).find("unknown advert mode"), std::string::npos);
    // This test has no fixture to reset the shared behaviour for the next one.
    MaxStandIn::resetBehaviour();
}
