#include "platform/services/WebView.h"
#include "platform/MainThreadQueue.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool webAddress(const std::string& url)
{
    std::string l = lower(url.substr(0, 8));
    return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

std::string decodeEntities(const std::string& s)
{
    static const std::pair<const char*, const char*> named[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "},
    };
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == '&') {
            for (const auto& [entity, text] : named) {
                std::size_t n = std::char_traits<char>::length(entity);
                if (s.compare(i, n, entity) == 0) {
                    out += text;
                    i += n;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

std::string collapseSpace(const std::string& s)
{
    std::string out;
    bool space = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

} // namespace

WebView::~WebView() { dispose(); }

void WebView::loadURL(const std::string& url)
{
    if (disposed_)
        return;
    stop();
    location_ = url;
    title_.clear();
    unsigned serial = ++loadSerial_;
    const auto& behaviour = WebViewService::instance().behaviour();
    auto canned = behaviour.pages.find(url);
    if (canned != behaviour.pages.end()) {
        HttpResponse r;
        r.ok = true;
        r.status = 200;
        r.body = canned->second;
        MainThreadQueue::instance().post(
            [this, serial, url, r] {
                if (!disposed_ && loadSerial_ == serial)
                    arrived(url, r);
            },
            *this);
        return;
    }
    if (!webAddress(url)) {
        failLater("only http and https pages are shown: " + url.substr(0, 80));
        return;
    }
    request_ = HttpClient::instance().get(
        url, behaviour.timeoutMs, [this, url](const HttpResponse& r) { arrived(url, r); }, *this);
}

void WebView::stop()
{
    ++loadSerial_;
    if (request_) {
        HttpClient::instance().cancel(request_);
        request_ = 0;
    }
}

void WebView::arrived(const std::string& url, const HttpResponse& r)
{
    request_ = 0;
    if (disposed_)
        return;
    if (!r.ok || r.status >= 400) {
        Event e(ERROR);
        e.text = !r.ok ? r.error : "HTTP " + std::to_string(r.status) + " for " + url;
        dispatchEvent(e);
        return;
    }
    title_ = WebViewService::titleOf(r.body);
    location_ = url;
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
    if (!self || disposed_ || e.defaultPrevented)
        return false;
    loadURL(url);
    return true;
}

void WebView::dispose()
{
    if (disposed_)
        return;
    stop();
    visible_ = false;
    disposed_ = true;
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

std::string WebViewService::titleOf(const std::string& html)
{
    std::string l = lower(html);
    std::size_t open = l.find("<title");
    while (open != std::string::npos) {
        char after = open + 6 < l.size() ? l[open + 6] : '\0';
        if (after == '>' || std::isspace(static_cast<unsigned char>(after)))
            break;
        open = l.find("<title", open + 6);
    }
    if (open == std::string::npos)
        return {};
    std::size_t start = l.find('>', open);
    if (start == std::string::npos)
        return {};
    std::size_t end = l.find("</title", start + 1);
    if (end == std::string::npos)
        return {};
    return collapseSpace(decodeEntities(html.substr(start + 1, end - start - 1)));
}

} // namespace rt
