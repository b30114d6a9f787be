/*
 * Drives a page view from address to panel: loadURL clears the old page, then takes the content
 * from the service's prepared pages or from the HTTP client, and both ways end in arrived, which
 * fills the panel and sends the events. Posted work carries the load serial of its moment and does
 * nothing once that has moved on, while a network request is cancelled by its id. The caller owns
 * each view; the service keeps weak references so that it can dispose or count those still alive.
 */
#include "platform/services/WebView.h"
#include "platform/MainThreadQueue.h"
#include "platform/services/WebViewPanel.h"

#include <algorithm>
#include <utility>

namespace rt {

WebView::WebView(const Rectangle& nativeRect)
    : viewPort_(nativeRect), panel_(std::make_unique<WebViewPanel>([this](const std::string& href) { followLink(href); }))
{
    panel_->setFrame(nativeRect);
}

WebView::~WebView() { dispose(); }

void WebView::setViewPort(const Rectangle& nativeRect)
{
    viewPort_ = nativeRect;
    panel_->setFrame(nativeRect);
    panel_->resized();
}

void WebView::show()
{
    visible_ = true;
    showPanel();
}

void WebView::hide()
{
    visible_ = false;
    showPanel();
}

// Three conditions meet here, so whichever of them changes must be followed by a call to this. A
// view shown before its page arrives stays undrawn until arrived sets pageShown_.
void WebView::showPanel() { panel_->visible = visible_ && pageShown_ && !disposed_; }

void WebView::loadURL(const std::string& url)
{
    if (disposed_)
        return;
    // Ends the earlier load first, so its answer cannot overwrite the fields cleared below.
    stop();
    location_ = url;
    title_.clear();
    links_.clear();
    pageShown_ = false;
    panel_->showPage("", {});
    showPanel();
    unsigned serial = ++loadSerial_;
    const auto& behaviour = WebViewService::instance().behaviour();
    auto canned = behaviour.pages.find(url);
    if (canned != behaviour.pages.end()) {
        HttpResponse r;
        r.ok = true;
        r.status = 200;
        r.body = canned->second;
        // Posted rather than called, so the caller of loadURL gets control back before any event.
        // request_ stays 0 on this path, so loading() reports false while the page waits in the
        // queue.
        MainThreadQueue::instance().post(
            [this, serial, url, r] {
                if (!disposed_ && loadSerial_ == serial)
                    arrived(url, r);
            },
            *this);
        return;
    }
    if (!WebPage::isWebAddress(url)) {
        failLater("only http and https pages are shown: " + url.substr(0, 80));
        return;
    }
    request_ = HttpClient::instance().get(
        url, behaviour.timeoutMs, [this, url](const HttpResponse& r) { arrived(url, r); }, *this);
}

void WebView::stop()
{
    // Outdates posted pages and posted errors, which have no request id to cancel.
    ++loadSerial_;
    if (request_) {
        HttpClient::instance().cancel(request_);
        request_ = 0;
    }
}

void WebView::arrived(const std::string& url, const HttpResponse& r)
{
    // Cleared before any event goes out, so listeners see loading() false and a stop() from one of
    // them has no finished request to cancel.
    request_ = 0;
    if (disposed_)
        return;
    // An answer can be ok as a transfer and still be an error page: status 404 gives "HTTP 404
    // for" and the address, and the panel stays hidden.
    if (!r.ok || r.status >= 400) {
        Event e(ERROR);
        e.text = !r.ok ? r.error : "HTTP " + std::to_string(r.status) + " for " + url;
        dispatchEvent(e);
        return;
    }
    WebPage::Page page = WebPage::read(r.body, url);
    title_ = std::move(page.title);
    links_ = std::move(page.links);
    location_ = url;
    pageShown_ = true;
    panel_->showPage(title_, links_);
    showPanel();
    WeakRef<WebView> self(this);
    unsigned serial = loadSerial_;
    Event changed(LOCATION_CHANGE);
    changed.text = url;
    dispatchEvent(changed);
    // A listener may have disposed the view or sent it elsewhere.
    if (!self || disposed_ || loadSerial_ != serial)
        return;
    Event complete(COMPLETE);
    complete.text = url;
    dispatchEvent(complete);
}

void WebView::failLater(const std::string& why)
{
    unsigned serial = loadSerial_;
    MainThreadQueue::instance().post(
        [this, serial, why] {
            if (disposed_ || loadSerial_ != serial)
                return;
            Event e(ERROR);
            e.text = why;
            dispatchEvent(e);
        },
        *this);
}

bool WebView::followLink(const std::string& url)
{
    if (disposed_)
        return false;
    WeakRef<WebView> self(this);
    Event e(LOCATION_CHANGING);
    e.text = url;
    e.cancelable = true;
    dispatchEvent(e);
    // self is tested first because a listener may have destroyed the view, and then disposed_ can
    // no longer be read.
    if (!self || disposed_ || e.defaultPrevented)
        return false;
    loadURL(url);
    return true;
}

void WebView::dispose()
{
    // The destructor comes through here too, so a second call must do nothing.
    if (disposed_)
        return;
    stop();
    visible_ = false;
    disposed_ = true;
    showPanel();
    removeAllEventListeners();
}

WebViewService& WebViewService::instance()
{
    static WebViewService s;
    return s;
}

std::unique_ptr<WebView> WebViewService::createWebView(const Rectangle& nativeRect)
{
    std::unique_ptr<WebView> v(new WebView(nativeRect));
    // Drops references to destroyed views on each creation, so the list does not grow with views
    // long gone.
    views_.erase(std::remove_if(views_.begin(), views_.end(), [](const WeakRef<WebView>& w) { return !w; }),
                 views_.end());
    views_.emplace_back(v.get());
    return v;
}

void WebViewService::dispose()
{
    for (auto& w : views_)
        if (WebView* v = w.get())
            v->dispose();
    views_.clear();
}

std::size_t WebViewService::liveViews() const
{
    return std::size_t(std::count_if(views_.begin(), views_.end(),
                                     [](const WeakRef<WebView>& w) { return w && !w->disposed(); }));
}

} // namespace rt
