#pragma once
#include <functional>
#include <string>

namespace rt {
class DisplayObject;
}

// The advert calls of the main game's popups (and of the scene's rewarded offers): the rewarded
// video, the page MRec and the bottom banner. They go to the application's AdManager; a test
// puts a scripted stand-in in its place with `use`.
class PopupAds {
public:
    using ResultCallback = std::function<void(const std::string& result)>;
    virtual ~PopupAds() = default;

    virtual bool isReadyRewardedAd();
    virtual void playRewardedAd(const std::string& adEventName, ResultCallback cb);
    // The page MRec centred on the target's stage bounds, at the target's width.
    virtual void showRectan(const rt::DisplayObject& target);
    virtual void closeRectan();
    virtual void showFooter();

    // The one in use: the façade's, unless a test put another in place (null puts it back).
    static PopupAds& get();
    static void use(PopupAds* ads);
};
