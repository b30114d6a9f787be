/*
 * Builds the advert page's address for the running system and drives its web view. _set creates
 * the view and parks it, _start shows or loads it, and _stop parks it again.
 */
#include "ads/AdZengamen.h"

#include "platform/Http.h"
#include "shell/AppConfig.h"
#include "shell/OSInfo.h"

AdZengamen::AdZengamen(JishaOwner& owner, Main&, const std::string& appPrefix)
    : AdJishaWebView(owner, NativeWebViewPackage::TYPE_ZENGAMEN, pageUrl(appPrefix), -1000, true)
{
}

std::string AdZengamen::pageUrl(const std::string& appPrefix)
{
    const AppConfig& c = AppConfig::instance();
    return (OSInfo::isIos() ? c.jishaZengamenIosUrl : c.jishaZengamenAndroidUrl) + "?app_id=" + rt::urlEncode(appPrefix);
}

void AdZengamen::_set(std::int32_t x, std::int32_t y)
{
    adX = x;
    adY = y;
    adW = WIDTH;
    adH = HEIGHT;
    _createWebView();
    park(-1000);
}

void AdZengamen::_start()
{
    _createWebView();
    startFlg = 1;
    // With compFlg at 1 the view is placed and the owner told at once, without another load.
    if (compFlg == 1) {
        place();
        oya._complete();
        return;
    }
    load();
}

void AdZengamen::_stop()
{
    ngFlg = 99;
    compFlg = 0;
    startFlg = 0;
    park(-2000);
}
