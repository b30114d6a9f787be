#pragma once
#include "ads/NativeWebViewPackage.h"

#include <cstdint>
#include <memory>
#include <string>

// What an own-advert controller reports to its screen.
class JishaOwner {
public:
    virtual ~JishaOwner() = default;
    virtual void _complete() = 0;
    virtual void _error() = 0;
};

// The web-view controller the own full-screen advert and the own-app wall share: it owns one
// wrapper with its view, loads the page, tells a failed page by its title, and sends the links the
// player taps on the loaded page to the system browser (http and https only). Links to the outside
// ad network's click host stay in the view. The view is released with the controller.
class AdJishaWebView : public rt::Object {
public:
    ~AdJishaWebView() override;

    // A page whose title is empty or holds "404", "Not" or "ページが" failed.
    static bool isFailedTitle(const std::string& title);
    // The link's host is the click host or one of its subdomains (any case).
    static bool isClickHostLink(const std::string& target, const std::string& clickHost);

    NativeWebViewPackage* webView() const { return webView_.get(); }
    void _deleteWebView();

    std::string adUrl;
    // 99 no result yet, 0 the page loaded well, 1 it failed.
    std::int32_t ngFlg = 99;
    std::int32_t compFlg = 0;
    std::int32_t startFlg = 0;
    std::int32_t adX = 0, adY = 0, adW = 0, adH = 0;

protected:
    // `failParkY`: where a failed view is parked; `keepFirstFailure`: a page that loads after a
    // failure was reported only parks again.
    AdJishaWebView(JishaOwner& oya, std::string type, std::string url, double failParkY, bool keepFirstFailure);

    void _createWebView();
    void place();
    void park(double y);
    // Loads the page; a load that raises reports the failure at once.
    void load();

    JishaOwner& oya;

private:
    void onComplete();
    void onError();
    void onLocationChanging(rt::Event& e);

    std::string type_;
    double failParkY_;
    bool keepFirstFailure_;
    std::unique_ptr<NativeWebViewPackage> webView_;
    rt::ListenerId errorListener_ = 0, changingListener_ = 0, completeListener_ = 0;
};
