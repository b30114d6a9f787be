#pragma once
#include "platform/EventDispatcher.h"
#include "platform/MovieClip.h"

#include <cstdint>
#include <string>

class AdManager;
class Main;

// The static interstitial: a full-screen frame with a close button around the placeholder over
// which the rectangle advert shows. It comes up at a scene change, on a resume the system caused,
// and after a minute without a touch while its idle trigger is on; all sound is muted while it
// is up. It rests hidden at the bottom of the application object's children and rises to the top
// when shown.
class BaseInterAdMC : public rt::MovieClip {
public:
    static constexpr double DEFAULT_HOUCHI_SEC = 60;

    BaseInterAdMC(Main& main, AdManager& adManager);
    ~BaseInterAdMC() override;

    void setup(rt::DisplayObject* adDummy, rt::DisplayObject* closeButton, double defaultHouchiSec = DEFAULT_HOUCHI_SEC);

    bool isShown() const { return _isShown; }
    void show(const std::string& interAdType);
    void close();
    virtual void changeDispType(const std::string&) {}

    void setHouchi(bool on, double sec = -1);
    bool isEnabledHouchi() const { return _isEnabledHouchi; }
    bool isEnabledChudanFukki() const { return _isEnabledChudanFukki; }
    void setChudanFukki(bool on) { _isEnabledChudanFukki = on; }
    void resetHouchiTime() { houchiFrameCount = 0; }
    void keepTop();
    void onCloseButton();

    std::int32_t houchiFrameCount = 0;
    std::int32_t houchiFrameLimit = 0;

protected:
    Main* main;
    rt::DisplayObject* adDummy = nullptr;
    rt::DisplayObject* closeButton = nullptr;

private:
    void onHouchiFrame();
    void listenHouchi(bool on);

    rt::WeakRef<AdManager> adManager_;
    bool _isShown = false;
    bool _isEnabledHouchi = false;
    bool _isEnabledChudanFukki = false;
    rt::ListenerId clickListener_ = 0, moveListener_ = 0, closeListener_ = 0;
    rt::ListenerId frameHandler_ = 0;
};
