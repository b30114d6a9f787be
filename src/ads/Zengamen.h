#pragma once
#include "ads/AdManager.h"
#include "ads/AdZengamen.h"
#include "ads/JishaClip.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <memory>
#include <string>

class Main;

// The own full-screen advert: a dimmed background and a loading animation while the makers' page
// loads, then the page inside a frame with a close button. A page that fails (or does not load
// within 3000 ms) never shows. Outcomes go to the application object's hooks; once the advert
// façade drops the screen, its web view is released and nothing of it reports again.
class Zengamen : public JishaScreen, public JishaOwner {
public:
    static constexpr const char* SYMBOL = "Zengamen";
    static constexpr double TIMEOUT_MS = 3000;
    static constexpr std::int32_t STAT_NEW = 0, STAT_SHOWN = 2, STAT_FAILED = 9;
    static constexpr std::int32_t AD_X = 80, AD_Y = 431;

    // `variant` 0 or 1 shows the frame's first look, anything else its second. The API host and
    // the numeric app id are not used.
    Zengamen(Main& main, const std::string& apiHost, std::uint32_t appID, const std::string& appPrefix, int variant);
    ~Zengamen() override;

    void set_alpha(double alpha = 0.6);
    void _start() override;
    void stop() override { call_zengamen_stop(0); }
    bool isStarted() const override { return adZengamen->startFlg == 1; }
    void _complete() override;
    void _error() override;
    void call_zengamen_stop(int flag);
    void _remove();

    std::unique_ptr<AdZengamen> adZengamen;
    std::int32_t stat = STAT_NEW;
    std::int32_t timerFlg = 0;
    std::string vNo;

    rt::MovieClip* clip() const { return clip_.get(); }
    rt::DisplayObject* haikei = nullptr;
    rt::MovieClip* ad_waku = nullptr;
    rt::DisplayObject* close_btn = nullptr;
    rt::MovieClip* loading = nullptr;

private:
    void onTimeout();
    void disarm();
    void park();

    Main& main_;
    JishaClip clip_;
    rt::TimerId timer_ = 0;
    rt::ListenerId closeListener_ = 0;
};
