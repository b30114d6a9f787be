/*
 * setViewPort decides whether the view is shown, hidden or parked, and toNative does the
 * arithmetic from a Screen snapshot taken anew for each placement, so a changed display size
 * counts from the next call. toNative reads no global state and can be called with any Screen. The
 * wrapper owns the view until dispose; after that view_ is null, and the methods that use it do
 * nothing or return an empty value.
 */
#include "ads/NativeWebViewPackage.h"

#include "ads/AdManager.h"
#include "platform/DeviceProfile.h"
#include "platform/services/WebView.h"
#include "shell/Main.h"
#include "shell/MainShori.h"

#include <cmath>

namespace {
// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }
} // namespace

NativeWebViewPackage::Screen NativeWebViewPackage::Screen::current()
{
    Screen s;
    s.stageWidth = Main::stageWidth;
    s.stageHeight = Main::stageHeight;
    // Without a Main the display size keeps its defaults, 640 by 1120.
    if (Main* m = Main::getInstance()) {
        s.displayWidth = m->displayWidth;
        s.displayHeight = m->displayHeight;
    }
    s.windowWidth = MainShori::STAGE_WIDTH;
    s.windowHeight = MainShori::STAGE_HEIGHT;
    const rt::DeviceProfile& d = rt::DeviceProfile::current();
    s.resolutionWidth = d.screenWidth;
    s.resolutionHeight = d.screenHeight;
    s.dpi = d.dpi;
    s.android = d.manufacturer.find("Android") != std::string::npos;
    return s;
}

rt::Rectangle NativeWebViewPackage::toNative(const rt::Rectangle& r, const Screen& sc)
{
    const double Ws = sc.stageWidth, Hs = sc.stageHeight, Wd = sc.displayWidth, Hd = sc.displayHeight;
    const double Wr = sc.resolutionWidth, Hr = sc.resolutionHeight;
    // Landscape here means that extra stage is visible at the sides only. The scale then comes
    // from the heights, otherwise from the widths: a 1280 pixel screen showing 640 units gives 2.
    bool landscape = Wd != Ws && Hd == Hs;
    double s = landscape ? Hr / Hd : Wr / Wd;
    rt::Rectangle out{r.x * s, r.y * s, r.width * s, r.height * s};
    // For a 640 by 1120 stage 640 units wide on display, a 1080 by 2400 screen and a window 2300
    // high, the scale is 1.6875 and the stage 1890 pixels high. A y of 100 becomes 255 + 168.75 -
    // 50 = 373.75.
    if (sc.android) {
        // Centre the stage on the screen, then leave out what the app's window does not cover.
        if (landscape)
            out.x = (Wr - (Hr / Hs) * Ws) / 2 + r.x * s - (Wr - sc.windowWidth) / 2;
        else
            out.y = (Hr - (Wr / Ws) * Hs) / 2 + r.y * s - (Hr - sc.windowHeight) / 2;
        return out;
    }
    // Centres the visible area on the screen's height; in landscape the scale makes the two
    // heights equal and this adds 0.
    out.y += (Hr - Hd * s) / 2;
    if (landscape) {
        out.x += roundHalfUp((Wd - Ws) / 2 * s);
    } else {
        // Half of the extra visible height lies above the stage. With 1400 units visible of a 1120
        // stage at scale 2 that is 280 pixels; on a 1280 by 2800 screen below 400 dpi one more
        // stage unit makes it 282, so a y of 100 lands at 482.
        double offset = (Hd - Hs) / 2 * s;
        if (Wr > 0 && Hr / Wr > 2 && sc.dpi < 400)
            offset += s;
        out.y += roundHalfUp(offset);
    }
    return out;
}

// The view starts far above and to the left of the screen, so it stays out of sight until
// setViewPort places it.
NativeWebViewPackage::NativeWebViewPackage()
    : view_(rt::WebViewService::instance().createWebView({-2000, -2000, 600, 500}))
{
    isAndroid = rt::DeviceProfile::current().manufacturer.find("Android") != std::string::npos;
    if (isAndroid)
        view_->hide();
}

NativeWebViewPackage::~NativeWebViewPackage() { dispose(); }

void NativeWebViewPackage::setViewPort(const rt::Rectangle& stageRect)
{
    if (!view_)
        return;
    if (stageRect.y < 0) {
        if (isAndroid)
            view_->hide();
        view_->setViewPort(stageRect);
        return;
    }
    Main* m = Main::getInstance();
    AdManager* ads = m ? m->adManager : nullptr;
    // Only views of type "ad" give way. Nothing here brings them back by itself: the view returns
    // with the next setViewPort call made after the advert has gone.
    if (view_type == TYPE_AD && ads &&
        (ads->_is_disp_interAdMC() || ads->_is_disp_jishaWall() || ads->_is_disp_jishaZengamen())) {
        if (isAndroid) {
            view_->hide();
            return;
        }
        rt::Rectangle parked = stageRect;
        // Still in stage units, so toNative scales it: at scale 2 it is -4000 before the offsets.
        parked.y = -2000;
        view_->setViewPort(toNative(parked, Screen::current()));
        return;
    }
    // Undoes the hiding done by the constructor or by an earlier call.
    if (isAndroid)
        view_->show();
    view_->setViewPort(toNative(stageRect, Screen::current()));
}

void NativeWebViewPackage::loadURL(const std::string& url)
{
    if (view_)
        view_->loadURL(url);
}

void NativeWebViewPackage::stop()
{
    if (view_)
        view_->stop();
}

std::string NativeWebViewPackage::title() const { return view_ ? view_->title() : std::string(); }

std::string NativeWebViewPackage::location() const { return view_ ? view_->location() : std::string(); }

std::string NativeWebViewPackage::serviceEvent(const std::string& type)
{
    if (type == COMPLETE)
        return rt::WebView::COMPLETE;
    if (type == LOCATION_CHANGE)
        return rt::WebView::LOCATION_CHANGE;
    if (type == LOCATION_CHANGING)
        return rt::WebView::LOCATION_CHANGING;
    if (type == ERROR)
        return rt::WebView::ERROR;
    return {};
}

rt::ListenerId NativeWebViewPackage::addEventListener(const std::string& type, rt::Listener handler, rt::Owner owner)
{
    std::string native = serviceEvent(type);
    // Covers both a released view and a word serviceEvent does not know; removeEventListener
    // ignores the 0 returned here.
    if (!view_ || native.empty())
        return 0;
    return view_->addEventListener(native, std::move(handler), std::move(owner));
}

void NativeWebViewPackage::removeEventListener(rt::ListenerId id)
{
    if (view_ && id)
        view_->removeEventListener(id);
}

void NativeWebViewPackage::dispose()
{
    // Makes a second call harmless, as when the destructor follows an explicit dispose.
    if (!view_)
        return;
    view_->hide();
    view_->dispose();
    view_.reset();
}
