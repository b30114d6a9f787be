#pragma once
#include "platform/Sprite.h"

#include <cstdint>

class Main;
class PopUpManager;

// The base of every popup: closed popups rest invisible at x 5000; opening and closing fade
// (and optionally slide) over a number of frames of the running frame rate, taking pointer input
// from the opening on and none from the start of the closing. Popups have no frame handler: the
// manager, or a parent popup, calls play_loop once a frame.
class PopUp : public rt::Sprite {
public:
    static constexpr std::int32_t STAT_CLOSED = 0;
    static constexpr std::int32_t STAT_OPENING = 1;
    static constexpr std::int32_t STAT_OPENED = 2;
    static constexpr std::int32_t STAT_CLOSING = 3;
    static constexpr std::int32_t FADE_TYPE_ALL = 0;
    static constexpr std::int32_t FADE_TYPE_OPEN = 1;
    static constexpr std::int32_t FADE_TYPE_CLOSE = 2;
    static constexpr std::int32_t FADE_TYPE_CANCEL = 3;
    static constexpr double PARK_X = 5000;

    PopUp(Main* main, rt::DisplayObjectContainer* parentObj, double openSec = 1, double closeSec = 1,
          std::int32_t fadeType = FADE_TYPE_ALL, std::int32_t stdPosX = 0, std::int32_t stdPosY = 0);
    ~PopUp() override;

    Main* main;
    rt::DisplayObjectContainer* parentObj;
    std::int32_t stat = STAT_CLOSED;

    virtual void _init() {}
    virtual void _remove() {}
    virtual void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0);
    virtual void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0);
    virtual void play_loop();
    bool _isActive() const { return stat == STAT_OPENING || stat == STAT_OPENED; }
    virtual void call_toHaimen() {}
    virtual void toSaizenmen() {}
    void setStdPosition(std::int32_t stdX, std::int32_t stdY);
    void setPopupManager(PopUpManager* m);
    // The manager that registered this popup; none for a child popup built inside another one.
    PopUpManager* popupManager() const { return popupManager_.get(); }

    std::int32_t fadeCnt() const { return fadeCnt_; }
    std::int32_t fadeType() const { return fadeType_; }

protected:
    virtual void call_opened();
    virtual void call_closed();
    double framesFor(double sec) const;
    // The popup and everything in it take pointer input (from `_open` on) or none (from `_close`).
    void takePointer(bool on);

    std::int32_t stdPosX_;
    std::int32_t stdPosY_;
    std::int32_t fadeCnt_ = 0;
    std::int32_t fadeType_;
    double openSec_;
    double closeSec_;
    std::int32_t slideInX_ = 0;
    std::int32_t slideInY_ = 0;
    std::int32_t slideOutX_ = 0;
    std::int32_t slideOutY_ = 0;
    std::int32_t slideFlg_ = 0;
    double slide_dx_ = 0;
    double slide_dy_ = 0;

private:
    rt::WeakRef<PopUpManager> popupManager_;
};
