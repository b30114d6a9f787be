#pragma once
#include "ads/AdJishaWebView.h"

#include <string>

class Main;
namespace rt {
class DisplayObject;
}

// The own-app wall's web-view controller: the makers' page of their other apps in a view over the
// wall's placeholder. A page that loaded well is shown again at once after a close, without a new
// load; after a failure the next opening loads again.
class AdAppJisha : public AdJishaWebView {
public:
    AdAppJisha(JishaOwner& owner, Main& main, const std::string& adUrl);

    // The page address for the running system.
    static std::string pageUrl();

    // Takes the view's rectangle from the placeholder (whole units, cut toward zero).
    void _set(const rt::DisplayObject& placeholder, double mainY);
    void _start();
    void _stop();
};
