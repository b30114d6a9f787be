/*
 * Drives the own-app wall's web view: _set fixes the rectangle, _start shows a page that already
 * loaded or begins a load, and _stop only parks the view, so the page survives until the next
 * _start.
 */
#include "ads/AdAppJisha.h"

#include "platform/DisplayObject.h"
#include "shell/AppConfig.h"
#include "shell/OSInfo.h"

AdAppJisha::AdAppJisha(JishaOwner& owner, Main&, const std::string& url)
    : AdJishaWebView(owner, NativeWebViewPackage::TYPE_WALL, url, -2000, false)
{
    _createWebView();
}

std::string AdAppJisha::pageUrl()
{
    const AppConfig& c = AppConfig::instance();
    return OSInfo::isIos() ? c.jishaWallIosUrl : c.jishaWallAndroidUrl;
}

void AdAppJisha::_set(const rt::DisplayObject& placeholder, double mainY)
{
    adX = static_cast<std::int32_t>(placeholder.x);
    adY = static_cast<std::int32_t>(placeholder.y + mainY);
    adW = static_cast<std::int32_t>(placeholder.width());
    adH = static_cast<std::int32_t>(placeholder.height());
}

void AdAppJisha::_start()
{
    startFlg = 1;
    _createWebView();
    if (ngFlg == 0) {
        place();
        oya._complete();
        return;
    }
    load();
}

void AdAppJisha::_stop()
{
    // With startFlg at 0, a load that finishes after the close records its result but does not
    // place the view.
    startFlg = 0;
    park(-2000);
}
