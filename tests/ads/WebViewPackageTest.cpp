/*
 * Checks how a web view is placed, hidden and listened to through NativeWebViewPackage. The
 * placement test feeds stage rectangles and a described screen to the static toNative and needs no
 * fixture. The others create a package, call setType, which makes the underlying view, and then
 * compare that view's rectangle, visibility and events with what the package was told.
 */
#include "ads/FacadeFixture.h"
#include "ads/NativeWebViewPackage.h"
#include "platform/services/WebView.h"

using adstest::FacadeFixture;
using Screen = NativeWebViewPackage::Screen;

namespace {
// A window size left at 0 means the window fills the resolution, so only a case with a shorter
// window has to pass one.
Screen screen(double resW, double resH, double dispW, double dispH, double dpi, bool android, double winW = 0,
              double winH = 0)
{
    Screen s;
    s.resolutionWidth = resW;
    s.resolutionHeight = resH;
    s.displayWidth = dispW;
    s.displayHeight = dispH;
    s.dpi = dpi;
    s.android = android;
    s.windowWidth = winW ? winW : resW;
    s.windowHeight = winH ? winH : resH;
    return s;
}

// Casting drops any fraction, so this suits rectangles expected in whole pixels; the placement
// test compares doubles instead.
std::string rect(const rt::Rectangle& r)
{
    auto n = [](double v) { return std::to_string(static_cast<long long>(v)); };
    return n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height);
}

struct WebViewPackage : FacadeFixture {};
} // namespace

// In the last row 720 / 640 gives 1.125 pixels per unit, so 80, 431, 480, 400 become 90, 484.875,
// 540, 450. The tall iOS rows scale by width, 1170 / 640 = 1.828125: x is 146.25, but 431 scales
// to about 787.92 and the rest of the expected y is a vertical offset. The wide row scales by
// height, 2048 / 1120, and its offset of 183 is on x.
TEST(WebViewPlacement, TheFullScreenAdvertsRectangleOnEveryKindOfScreen)
{
    struct Case {
        const char* what;
        Screen s;
        rt::Rectangle want;
    } cases[] = {
        {"tall iOS, 460 dpi", screen(1170, 2532, 640, 1270, 460, false), {146.25, 1030.0625, 877.5, 731.25}},
        {"tall iOS, below 400 dpi", screen(1170, 2532, 640, 1270, 326, false), {146.25, 1032.0625, 877.5, 731.25}},
        {"wide iOS", screen(1536, 2048, 840, 1120, 264, false),
         {80 * 2048.0 / 1120 + 183, 431 * 2048.0 / 1120, 480 * 2048.0 / 1120, 400 * 2048.0 / 1120}},
        {"tall Android with a shorter window", screen(1080, 2400, 640, 1270, 420, true, 1080, 2274),
         {135, 919.3125, 810, 675}},
        {"the stage's own aspect", screen(720, 1260, 640, 1120, 320, false), {90, 484.875, 540, 450}},
    };
    for (const auto& c : cases) {
        rt::Rectangle r = NativeWebViewPackage::toNative({80, 431, 480, 400}, c.s);
        // The tolerance is far below a pixel, so fractions such as .0625 must survive the
        // conversion.
        EXPECT_NEAR(r.x, c.want.x, 1e-9) << c.what;
        EXPECT_NEAR(r.y, c.want.y, 1e-9) << c.what;
        EXPECT_NEAR(r.width, c.want.width, 1e-9) << c.what;
        EXPECT_NEAR(r.height, c.want.height, 1e-9) << c.what;
    }
}

TEST_F(WebViewPackage, AParkedViewKeepsItsRectangleAndOnAndroidHidesUntilPlacedAgain)
{
    NativeWebViewPackage w;
    w.setType(NativeWebViewPackage::TYPE_ZENGAMEN);
    ASSERT_NE(w.view(), nullptr);
    EXPECT_TRUE(w.isAndroid);
    EXPECT_FALSE(w.view()->visible()); // made off the screen, hidden on Android
    EXPECT_EQ(w.view()->viewPort().y, -2000);
    w.setViewPort({80, -1000, 480, 400});
    EXPECT_EQ(rect(w.view()->viewPort()), "80,-1000 480x400");
    EXPECT_FALSE(w.view()->visible());
    w.setViewPort({80, 431, 480, 400});
    EXPECT_TRUE(w.view()->visible());
    // The fixture's screen is the stage itself: one native pixel per unit.
    EXPECT_EQ(rect(w.view()->viewPort()), "80,431 480x400");
    w.dispose();
    EXPECT_EQ(w.view(), nullptr);
    // Placing after dispose must be harmless, since there is no view left to move.
    EXPECT_NO_THROW(w.setViewPort({0, 0, 10, 10}));
}

TEST_F(WebViewPackage, OnlyAViewOfTypeAdGivesWayToAScreenAdvert)
{
    ads->useInterAdMC(nullptr, nullptr);
    // Asserted because with no advert on display the loop below would prove nothing about giving
    // way.
    ASSERT_TRUE(ads->_start_interAdMC());
    ASSERT_TRUE(ads->_is_disp_interAdMC());
    for (const char* type : {NativeWebViewPackage::TYPE_AD, NativeWebViewPackage::TYPE_ZENGAMEN,
                             NativeWebViewPackage::TYPE_WALL}) {
        NativeWebViewPackage w;
        w.setType(type);
        // The rectangle is on the screen, so a hidden view cannot be explained by parking.
        w.setViewPort({10, 20, 300, 200});
        // Comparing through std::string compares the text, not the addresses of the constants.
        bool givesWay = std::string(type) == NativeWebViewPackage::TYPE_AD;
        EXPECT_EQ(w.view()->visible(), !givesWay) << type;
    }
}

TEST_F(WebViewPackage, TheGamesEventWordsMapToTheViewsEventsAndOthersToNothing)
{
    NativeWebViewPackage w;
    std::vector<std::string> heard;
    for (const char* word : {NativeWebViewPackage::COMPLETE, NativeWebViewPackage::LOCATION_CHANGE,
                             NativeWebViewPackage::LOCATION_CHANGING, NativeWebViewPackage::ERROR})
        EXPECT_NE(w.addEventListener(word, [&, word](rt::Event&) { heard.push_back(word); }, w), 0u);
    // An unknown word returns 0 in place of a listener id. The same word is dispatched on the view
    // below, so its absence from heard shows that nothing was attached.
    EXPECT_EQ(w.addEventListener("progress", [&](rt::Event&) { heard.push_back("progress"); }, w), 0u);
    for (const char* native : {rt::WebView::COMPLETE, rt::WebView::LOCATION_CHANGE, rt::WebView::LOCATION_CHANGING,
                               rt::WebView::ERROR, "progress"})
        w.view()->dispatchEvent(native);
    EXPECT_EQ(heard, (std::vector<std::string>{"complete", "locationChange", "locationChanging", "error"}));
}
