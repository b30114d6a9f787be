#pragma once
#include "platform/EventDispatcher.h"
#include "platform/Geom.h"
#include "platform/Http.h"
#include "platform/services/WebPage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// One web view floating above the stage, placed in native pixels. It fetches its pages with the
// HTTP client, reads their titles and links and reports what a browser view would; on the native
// overlay it draws a panel with the page's title and its links, and a tap on a link follows it.
// Its events arrive on the frame thread, never inside the call that caused them.
class WebViewPanel;

class WebView : public EventDispatcher {
public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* LOCATION_CHANGE = "locationChange"; // event.text: the new address
    // Cancelable; event.text: the address the page wants to go to.
    static constexpr const char* LOCATION_CHANGING = "locationChanging";
    static constexpr const char* ERROR = "error"; // event.text: what failed

    ~WebView() override;

    void loadURL(const std::string& url);
    void stop();
    const std::string& title() const { return title_; }
    const std::string& location() const { return location_; }
    // The links of the page shown, in document order.
    const std::vector<WebPage::Link>& links() const { return links_; }
    bool loading() const { return request_ != 0; }

    const Rectangle& viewPort() const { return viewPort_; }
    void setViewPort(const Rectangle& nativeRect);
    void show();
    void hide();
    bool visible() const { return visible_; }
    // The panel on the overlay; drawn while the view is visible and shows a page.
    const WebViewPanel& panel() const { return *panel_; }

    // The page follows a link (a tap in the page): LOCATION_CHANGING listeners may call it off;
    // otherwise the view goes there. True when it went.
    bool followLink(const std::string& url);

    // Stops and ends the view: no more loads, no more events.
    void dispose();
    bool disposed() const { return disposed_; }

private:
    friend class WebViewService;
    explicit WebView(const Rectangle& nativeRect);
    void arrived(const std::string& url, const HttpResponse& r);
    void failLater(const std::string& why);
    void showPanel();

    Rectangle viewPort_;
    std::unique_ptr<WebViewPanel> panel_;
    std::vector<WebPage::Link> links_;
    bool pageShown_ = false;
    bool visible_ = true;
    bool disposed_ = false;
    std::string title_;
    std::string location_;
    HttpClient::RequestId request_ = 0;
    unsigned loadSerial_ = 0;
};

// Makes the web views and can end them all at once.
class WebViewService {
public:
    struct FakeBehaviour {
        double timeoutMs = 10000;
        // Pages served without the network, by address (a headless run's own-advert pages).
        std::map<std::string, std::string> pages;
    };

    static WebViewService& instance();
    void setBehaviour(FakeBehaviour b) { behaviour_ = std::move(b); }
    const FakeBehaviour& behaviour() const { return behaviour_; }

    // A new view at the rectangle, with the service's default options.
    std::unique_ptr<WebView> createWebView(const Rectangle& nativeRect);
    // Disposes every view still alive.
    void dispose();
    std::size_t liveViews() const;

    // The text of the page's first <title>, entities decoded, white space trimmed; "" without one.
    static std::string titleOf(std::string_view html) { return WebPage::titleOf(html); }

private:
    WebViewService() = default;
    FakeBehaviour behaviour_;
    std::vector<WeakRef<WebView>> views_;
};

} // namespace rt
