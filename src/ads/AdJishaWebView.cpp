/*
 * Keeps one native web view and turns its events into a result for the owner screen. A load ends
 * in onComplete, onError or the catch in load, which record the outcome in ngFlg and place the
 * view on its rectangle or park it. compFlg is 1 only after a good load, which is how
 * onLocationChanging tells a player's tap from the page's own redirects.
 */
#include "ads/AdJishaWebView.h"

#include "platform/services/WebPage.h"
#include "shell/AppConfig.h"
#include "shell/MyUtil.h"

#include <cctype>

AdJishaWebView::AdJishaWebView(JishaOwner& owner, std::string type, std::string url, double failParkY,
                               bool keepFirstFailure)
    : adUrl(std::move(url)), oya(owner), type_(std::move(type)), failParkY_(failParkY), keepFirstFailure_(keepFirstFailure)
{
}

AdJishaWebView::~AdJishaWebView() { _deleteWebView(); }

bool AdJishaWebView::isFailedTitle(const std::string& title)
{
    for (const char* marker : {"404", "Not", "ページが"})
        if (title.find(marker) != std::string::npos)
            return true;
    return title.empty();
}

bool AdJishaWebView::isClickHostLink(const std::string& target, const std::string& clickHost)
{
    std::string marker;
    for (char c : clickHost)
        marker += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string host = rt::WebPage::hostOf(target);
    if (marker.empty() || host.empty())
        return false;
    // The dot check keeps out hosts that merely end in the same letters: with the marker
    // "ads.example", "x.ads.example" has a dot just before the match and passes, while
    // "badads.example" does not.
    return host == marker ||
           (host.size() > marker.size() && host.compare(host.size() - marker.size(), marker.size(), marker) == 0 &&
            host[host.size() - marker.size() - 1] == '.');
}

void AdJishaWebView::_createWebView()
{
    if (webView_)
        return;
    webView_ = std::make_unique<NativeWebViewPackage>();
    webView_->setType(type_);
    errorListener_ = webView_->addEventListener(NativeWebViewPackage::ERROR, [this](rt::Event&) { onError(); }, *this);
    changingListener_ = webView_->addEventListener(
        NativeWebViewPackage::LOCATION_CHANGING, [this](rt::Event& e) { onLocationChanging(e); }, *this);
    completeListener_ =
        webView_->addEventListener(NativeWebViewPackage::COMPLETE, [this](rt::Event&) { onComplete(); }, *this);
    ngFlg = 99;
    compFlg = 0;
}

void AdJishaWebView::_deleteWebView()
{
    if (!webView_)
        return;
    // The listeners are removed before dispose, so that nothing raised during it reaches this
    // object. A second call returns early.
    webView_->stop();
    webView_->removeEventListener(errorListener_);
    webView_->removeEventListener(changingListener_);
    webView_->removeEventListener(completeListener_);
    errorListener_ = changingListener_ = completeListener_ = 0;
    webView_->dispose();
    webView_.reset();
    ngFlg = 99;
    compFlg = 0;
}

void AdJishaWebView::place()
{
    if (webView_)
        webView_->setViewPort({double(adX), double(adY), double(adW), double(adH)});
}

void AdJishaWebView::park(double y)
{
    if (webView_)
        webView_->setViewPort({double(adX), y, double(adW), double(adH)});
}

void AdJishaWebView::load()
{
    // Cleared first, so that redirects during a reload are not taken for taps. ngFlg keeps its
    // earlier value until a result arrives.
    compFlg = 0;
    if (!webView_)
        return;
    try {
        webView_->loadURL(adUrl);
    } catch (...) {
        oya._error();
        park(failParkY_);
        ngFlg = 1;
    }
}

void AdJishaWebView::onComplete()
{
    // Within this class ngFlg returns to 99 only when the view is created or deleted, so here one
    // failure holds for as long as the view lives.
    if (keepFirstFailure_ && ngFlg == 1) {
        park(failParkY_);
        return;
    }
    if (isFailedTitle(webView_ ? webView_->title() : std::string())) {
        ngFlg = 1;
        park(failParkY_);
        oya._error();
        return;
    }
    ngFlg = 0;
    compFlg = 1;
    if (startFlg == 1) {
        place();
        oya._complete();
    }
}

void AdJishaWebView::onError()
{
    ngFlg = 1;
    park(failParkY_);
    oya._error();
}

void AdJishaWebView::onLocationChanging(rt::Event& e)
{
    const std::string target = e.text;
    if (isClickHostLink(target, AppConfig::instance().jishaClickHost))
        return;
    if (webView_ && webView_->location() == adUrl && target != adUrl && compFlg == 1) {
        // A tap on the loaded page: the page stays and the browser gets the link, but only a web
        // address (the link opener would also start a mail program).
        e.preventDefault();
        // Other schemes are dropped: the navigation is already prevented and nothing is opened.
        if (rt::WebPage::isWebAddress(target))
            MyUtil::webOpen(target);
        return;
    }
}
