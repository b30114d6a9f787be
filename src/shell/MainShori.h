#pragma once
#include "platform/EventDispatcher.h"
#include "shell/BaseClass.h"

#include <functional>
#include <memory>
#include <string>

class MyShare;

// The lifecycle service: platform set-up and the visible area at start-up; suspend and resume of
// the whole application (scene, sound, adverts), the reboot to the title after a long absence,
// and the resume interstitial. Pauses the program makes itself (video adverts, the share sheet)
// never reboot and never show an advert.
class MainShori : public BaseClass {
public:
    static constexpr int rebootMinutes = 15;

    MainShori();
    ~MainShori() override;
    static MainShori* instance();

    void init(bool enableDebugLog = false);
    // The advertising-id lookup has completed (the empty text after a failed one).
    void idfaCompletionCallback(const std::string& idfa);
    void deactivate(bool fromSystem = true);
    void activate(bool fromSystem = true);
    void exit() override;
    void reboot(Main& main);

    bool chudanSystemFlg = false;
    // The share service; its sheet pauses the game as one of the program's own pauses.
    std::unique_ptr<MyShare> share;

    // Screen metrics of the set-up, read by the placement of native views.
    static double STAGE_WIDTH;
    static double STAGE_HEIGHT;
    static double originalDisplayWidth;
    static double originalDisplayHeight;
    static double screenScale;

    // The visible area for a screen of w x h pixels, as the set-up computes it.
    struct VisibleArea {
        int displayWidth;
        int displayHeight;
        double originalDisplayWidth;
        double originalDisplayHeight;
        double screenScale;
    };
    static VisibleArea computeVisibleArea(int screenW, int screenH);

    // Set when the tracking question was shown since the last resume (the consent flow sets it).
    bool dialogDisplayed = false;

private:
    bool shouldReboot() const;
    void offerResumeInterstitial();
    rt::ListenerId onActivate_ = 0, onDeactivate_ = 0, onExiting_ = 0;
    rt::ListenerId silenceWatcher_ = 0;
};
