/*
 * Forwards the popups' advert calls to the AdManager that Main holds, fetched anew for each call.
 */
#include "popups/PopupAds.h"

#include "ads/AdManager.h"
#include "shell/Main.h"

namespace {
AdManager* facade()
{
    Main* m = Main::getInstance();
    return m ? m->adManager : nullptr;
}

PopupAds*& current()
{
    static PopupAds* p = nullptr;
    return p;
}
} // namespace

bool PopupAds::isReadyRewardedAd()
{
    AdManager* a = facade();
    return a && a->isReadyRewardedAd();
}

void PopupAds::playRewardedAd(const std::string& adEventName, ResultCallback cb)
{
    // Without a manager cb is dropped uncalled, so callers ask isReadyRewardedAd first.
    if (AdManager* a = facade())
        a->playRewardedAd(adEventName, std::move(cb));
}

void PopupAds::showRectan(const rt::DisplayObject& target)
{
    if (AdManager* a = facade())
        a->showRectan(&target);
}

void PopupAds::closeRectan()
{
    if (AdManager* a = facade())
        a->closeRectan();
}

void PopupAds::showFooter()
{
    if (AdManager* a = facade())
        a->showFooter();
}

PopupAds& PopupAds::get()
{
    static PopupAds facadeAds;
    return current() ? *current() : facadeAds;
}

void PopupAds::use(PopupAds* ads) { current() = ads; }
