#pragma once
#include "ads/AdJishaWebView.h"

#include <cstdint>
#include <string>

class Main;

// The own full-screen advert's web-view controller: the makers' advert page for this system, asked
// for with the app prefix, in a 480 x 400 view. A failure reported once stays: a page that loads
// afterwards only parks the view again.
class AdZengamen : public AdJishaWebView {
public:
    static constexpr std::int32_t WIDTH = 480;
    static constexpr std::int32_t HEIGHT = 400;

    AdZengamen(JishaOwner& owner, Main& main, const std::string& appPrefix);

    // The page address for the running system and app prefix.
    static std::string pageUrl(const std::string& appPrefix);

    void _set(std::int32_t x, std::int32_t y);
    void _start();
    void _stop();
};
