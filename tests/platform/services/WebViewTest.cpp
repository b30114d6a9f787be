/*
 * Runs web views against a loopback HTTP server and checks their events, title, location and
 * overlay panel. A load answers later through the main thread queue, so a test calls loadURL,
 * pumps the queue with settled() and then compares seen, the event types recorded by the fixture's
 * listeners. Canned pages from the fake behaviour need only one drain. The service is shared by
 * the tests, so the fixture sets its behaviour before a test and resets it afterwards.
 */
#include "platform/MainThreadQueue.h"
#include "platform/net/HttpWorker.h"
#include "platform/services/LoopbackServer.h"
#include "platform/services/WebView.h"
#include "platform/services/WebViewPanel.h"

#include <gtest/gtest.h>

using namespace rt;
using nltest::drainUntil;

namespace {
struct WebViewTest : ::testing::Test {
    nltest::LoopbackServer loopback;
    std::unique_ptr<WebView> view;
    std::vector<std::string> seen;

    void SetUp() override
    {
        MainThreadQueue::instance().drain();
        WebViewService::FakeBehaviour b;
        b.timeoutMs = 2000;
        WebViewService::instance().setBehaviour(b);
        loopback.server().Get("/ad", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><head><TITLE lang=ja>寿司 &amp; more</TITLE></head><body>ad</body></html>",
                            "text/html");
        });
        loopback.server().Get("/other", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<title>Other</title>", "text/html");
        });
        view = WebViewService::instance().createWebView({-2000, -2000, 600, 500});
        for (const char* type : {WebView::COMPLETE, WebView::LOCATION_CHANGE, WebView::ERROR})
            view->addEventListener(type, [this](Event& e) { seen.push_back(e.type); }, *view);
    }
    void TearDown() override
    {
        // The view goes first, so nothing can report to seen any more. The HTTP client is stopped
        // while the loopback server still exists, since members are destroyed after TearDown, and
        // the last drain clears what the loads left queued.
        view.reset();
        net::shutdownHttpClient();
        WebViewService::instance().setBehaviour({});
        MainThreadQueue::instance().drain();
    }
    // Waiting for an event alone would stop too early, as LOCATION_CHANGE comes before COMPLETE.
    // An old event also satisfies the check, so seen has to be cleared before a further load.
    bool settled()
    {
        return drainUntil([this] { return !view->loading() && !seen.empty(); });
    }
};
} // namespace

TEST_F(WebViewTest, ALoadedPageReportsItsLocationThenCompletion)
{
    view->loadURL(loopback.url("/ad"));
    // The location is the new address as soon as loadURL returns, before the page has answered.
    EXPECT_EQ(view->location(), loopback.url("/ad"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(seen, (std::vector<std::string>{WebView::LOCATION_CHANGE, WebView::COMPLETE}));
    EXPECT_EQ(view->title(), "寿司 & more");
    EXPECT_EQ(view->viewPort().x, -2000);
}

TEST_F(WebViewTest, PagesThatCannotBeShownEndInAnError)
{
    // Four kinds of failure: a path the server does not know, a port where the connection is
    // refused, and two schemes that are not web addresses.
    std::vector<std::string> urls{loopback.url("/missing"), "http://127.0.0.1:1/refused", "file:///etc/passwd",
                                  "javascript:alert(1)"};
    for (const auto& url : urls) {
        seen.clear();
        std::string why;
        // This listener writes to a variable of one pass of the loop, so it is removed by its id
        // before the pass ends.
        auto id = view->addEventListener(WebView::ERROR, [&](Event& e) { why = e.text; }, *view);
        view->loadURL(url);
        // Even an address that can be refused at once must not report from inside loadURL; the
        // error arrives through the queue.
        EXPECT_TRUE(seen.empty()) << url;
        ASSERT_TRUE(settled()) << url;
        EXPECT_EQ(seen, (std::vector<std::string>{WebView::ERROR})) << url;
        EXPECT_FALSE(why.empty()) << url;
        EXPECT_EQ(view->title(), "") << url;
        view->removeEventListener(id);
    }
}

TEST_F(WebViewTest, ALinkTheListenerCancelsIsNotFollowed)
{
    view->loadURL(loopback.url("/ad"));
    ASSERT_TRUE(settled());
    std::string target;
    bool cancel = true;
    // The event is sent from within followLink, whose result depends on whether the listener
    // prevented it. A cancelled link leaves location and page as they were.
    view->addEventListener(WebView::LOCATION_CHANGING, [&](Event& e) {
        target = e.text;
        if (cancel)
            e.preventDefault();
    }, *view);
    EXPECT_FALSE(view->followLink("https://store.example.com/app"));
    EXPECT_EQ(target, "https://store.example.com/app");
    EXPECT_EQ(view->location(), loopback.url("/ad"));
    EXPECT_FALSE(view->loading());

    cancel = false;
    seen.clear();
    EXPECT_TRUE(view->followLink(loopback.url("/other")));
    ASSERT_TRUE(settled());
    EXPECT_EQ(view->title(), "Other");
    EXPECT_EQ(view->location(), loopback.url("/other"));
}

TEST_F(WebViewTest, ADisposedViewReportsNothing)
{
    loopback.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // The answer takes 50 ms and the test later sleeps for 100, so it comes in after the views
        // are disposed of.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        res.set_content("<title>late</title>", "text/html");
    });
    auto second = WebViewService::instance().createWebView({0, 0, 100, 100});
    view->loadURL(loopback.url("/slow"));
    // Both views have something pending at dispose(): one a request in progress, the other an
    // address that cannot be loaded.
    second->loadURL("ftp://example.com/");
    EXPECT_EQ(WebViewService::instance().liveViews(), 2u);
    WebViewService::instance().dispose();
    EXPECT_EQ(WebViewService::instance().liveViews(), 0u);
    EXPECT_TRUE(view->disposed());
    EXPECT_FALSE(view->visible());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MainThreadQueue::instance().drain();
    // Loading into a disposed view is ignored and sends no event, and followLink returns false.
    view->loadURL(loopback.url("/ad"));
    EXPECT_FALSE(view->followLink(loopback.url("/ad")));
    MainThreadQueue::instance().drain();
    EXPECT_TRUE(seen.empty());
}

TEST_F(WebViewTest, CannedPagesAreServedWithoutTheNetwork)
{
    WebViewService::FakeBehaviour b;
    // Pages are keyed by their full address. No worker is involved, so a single drain delivers
    // both events.
    b.pages["https://ads.example.com/zengamen"] = "<title>Own advert</title>";
    WebViewService::instance().setBehaviour(b);
    view->loadURL("https://ads.example.com/zengamen");
    EXPECT_TRUE(seen.empty());
    MainThreadQueue::instance().drain();
    EXPECT_EQ(seen, (std::vector<std::string>{WebView::LOCATION_CHANGE, WebView::COMPLETE}));
    EXPECT_EQ(view->title(), "Own advert");
}

TEST_F(WebViewTest, TheOverlayPanelShowsTheLoadedPageAndATapOnALinkFollowsIt)
{
    loopback.server().Get("/links", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<title>Apps</title><a href=\"/other\">Other</a><a href=\"https://store.example/x\">Store</a>",
                        "text/html");
    });
    const WebViewPanel& panel = view->panel();
    EXPECT_FALSE(panel.visible); // nothing loaded yet
    // The fixture places the view at -2000; here it moves to the corner, where the panel is to be
    // tapped.
    view->setViewPort({0, 0, 600, 500});
    view->loadURL(loopback.url("/links"));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(panel.frame().width, 600);
    ASSERT_EQ(panel.rows().size(), 2u);
    EXPECT_EQ(panel.rows()[1].href, "https://store.example/x");
    EXPECT_EQ(view->links().size(), 2u);
    view->hide();
    EXPECT_FALSE(panel.visible);
    view->show();

    // A press and a release on the second row, through the overlay, ask to go there.
    std::vector<std::string> asked;
    // Cancelling keeps the present page and its rows in place, so the row area copied below stays
    // right for the second tap.
    view->addEventListener(WebView::LOCATION_CHANGING, [&](Event& e) {
        asked.push_back(e.text);
        e.preventDefault();
    }, *view);
    Rectangle row = panel.rows()[1].area;
    // Offsets are measured from the second row's top left corner in native coordinates and
    // converted, because takePointer expects stage coordinates. The overlay must take both press
    // and release even when they make no tap.
    auto tap = [&](double x1, double y1, double x2, double y2) {
        Point down = NativeOverlay::nativeToStage().apply({row.x + x1, row.y + y1});
        Point up = NativeOverlay::nativeToStage().apply({row.x + x2, row.y + y2});
        EXPECT_TRUE(NativeOverlay::instance().takePointer(Stage::PointerAction::Down, down.x, down.y));
        EXPECT_TRUE(NativeOverlay::instance().takePointer(Stage::PointerAction::Up, up.x, up.y));
    };
    tap(20, row.height / 2, 30, row.height / 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"https://store.example/x"}));
    tap(20, row.height / 2, 20, -row.height / 2); // released on the row above: no tap
    EXPECT_EQ(asked.size(), 1u);

    // A page that fails shows nothing.
    seen.clear();
    view->loadURL(loopback.url("/missing"));
    // The panel is hidden as soon as another load begins, not only once it has failed.
    EXPECT_FALSE(panel.visible);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(panel.visible);
    EXPECT_TRUE(view->links().empty());
}

TEST(WebViewTitle, IsTheFirstTitleElementsText)
{
    // A tag that merely begins with "title" does not match, white space is trimmed and collapsed,
    // unknown entities stay as written, and a title without its end tag counts as none.
    struct Case {
        std::string html, title;
    } cases[] = {
        {"", ""},
        {"<html><body>no title</body></html>", ""},
        {"<title>A</title><title>B</title>", "A"},
        {"<TITLE>\n  Two\n  lines </TITLE>", "Two lines"},
        {"<titlebar>x</titlebar><title id=\"t\">Real</title>", "Real"},
        {"<title>&lt;b&gt; &quot;q&quot; &#39;s&#39; &unknown;</title>", "<b> \"q\" 's' &unknown;"},
        {"<title>never closed", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebViewService::titleOf(c.html), c.title) << c.html;
}
