#pragma once
#include "ads/Appjisha.h"
#include "ads/FacadeFixture.h"
#include "ads/JishaScreens.h"
#include "ads/Zengamen.h"
#include "platform/BitmapData.h"
#include "platform/net/HttpWorker.h"
#include "platform/services/LoopbackServer.h"
#include "platform/services/WebView.h"
#include "shell/UrlOpener.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace adstest {

// The own adverts of the façade against a loopback page server: the configured page addresses
// point at it, each page's title is what the test sets, and a page can be held back until the
// test lets it go. Links sent to the system browser are recorded.
struct OwnAdFixture : FacadeFixture {
    nltest::LoopbackServer server;
    AppConfig saved = AppConfig::instance();
    std::vector<std::string> browser;
    std::mutex mutex;
    std::condition_variable released;
    std::string title = "まかないレストラン";
    int status = 200;
    bool holdBack = false;
    std::atomic<int> hits{0};
    rt::Sprite* slot = nullptr;

    void SetUp() override
    {
        FacadeFixture::SetUp();
        rt::WebViewService::FakeBehaviour b;
        b.timeoutMs = 5000;
        rt::WebViewService::instance().setBehaviour(b);
        for (const char* path : {"/zengamen", "/wall"})
            server.server().Get(path, [this](const httplib::Request& req, httplib::Response& res) {
                ++hits;
                std::unique_lock<std::mutex> lock(mutex);
                released.wait(lock, [this] { return !holdBack; });
                res.status = status;
                std::string head = title.empty() ? "" : "<title>" + title + "</title>";
                res.set_content("<html><head>" + head + "</head><body>app_id=" + req.get_param_value("app_id") +
                                    "<a href=\"/more\">more</a></body></html>",
                                "text/html");
            });
        AppConfig& c = AppConfig::instance();
        c.jishaZengamenAndroidUrl = server.url("/zengamen");
        c.jishaWallAndroidUrl = server.url("/wall");
        UrlOpener::set([this](const std::string& u) {
            browser.push_back(u);
            return true;
        });
        installJishaScreens(*ads, *main);
        ads->useJishaZengamen(0.6);
        ads->useJishaWall(std::make_shared<rt::BitmapData>(840, 1280, false, 0xFFFFF1D6),
                          std::make_shared<rt::BitmapData>(72, 72, true, 0xFF5A3420),
                          std::make_shared<rt::BitmapData>(380, 64, true, 0xFFE8663D));
        // A page MRec is up; an own advert hides it and its close or failure shows it again.
        startSdk();
        slot = &main->addChild(std::make_unique<rt::Sprite>());
        slot->graphics.beginFill(0);
        slot->graphics.drawRect(0, 0, 300, 250);
        ads->showRectan(slot);
    }
    void TearDown() override
    {
        release();
        ads->closeAllAdsAndJisha();
        rt::net::shutdownHttpClient();
        rt::WebViewService::instance().setBehaviour({});
        UrlOpener::set(nullptr);
        AppConfig::instance() = saved;
        FacadeFixture::TearDown();
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            holdBack = false;
        }
        released.notify_all();
    }
    void hold()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdBack = true;
    }
    // Waits (in real time, without moving the game's clock) for the pages on their way, then runs
    // one frame.
    void settle(int timeoutMs = 2000)
    {
        nltest::drainUntil([] { return !rt::HttpClient::instance().busy(); }, timeoutMs);
        frame();
    }
    int mrecShows() const { return scope.native->count("TWKMaxShowMRec"); }
    // The screens the façade holds, by the factories' types.
    Zengamen* zengamen() const { return dynamic_cast<Zengamen*>(ads->jishaZengamenScreen()); }
    Appjisha* wall() const { return dynamic_cast<Appjisha*>(ads->jishaWallScreen()); }
    static rt::WebView& view(const AdJishaWebView& c) { return *c.webView()->view(); }
    bool inMain(const rt::DisplayObject* o) const { return o && o->parent() == main; }
};

} // namespace adstest
