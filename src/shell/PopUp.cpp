/*
 * Moves a popup through closed, opening, opened and closing by counting frames. _open and _close
 * set the state, report to the manager and prepare the slide step; play_loop then advances the
 * fade and slide until the frame count is reached, and call_opened or call_closed settles the
 * final state and reports again. The manager is held weakly, and a popup without one goes through
 * the same states with no reports.
 */
#include "shell/PopUp.h"

#include "shell/IntConv.h"
#include "shell/Main.h"
#include "shell/PopUpManager.h"

PopUp::PopUp(Main* m, rt::DisplayObjectContainer* parent, double openSec, double closeSec, std::int32_t fadeType,
             std::int32_t stdPosX, std::int32_t stdPosY)
    : main(m), parentObj(parent), stdPosX_(stdPosX), stdPosY_(stdPosY), fadeType_(fadeType), openSec_(openSec),
      closeSec_(closeSec)
{
    visible = false;
    x = PARK_X;
}

PopUp::~PopUp() = default;

double PopUp::framesFor(double sec) const
{
    return sec * (main ? main->fps : Main::DEFALT_FPS);
}

void PopUp::setStdPosition(std::int32_t sx, std::int32_t sy)
{
    stdPosX_ = sx;
    stdPosY_ = sy;
}

void PopUp::takePointer(bool on)
{
    mouseEnabled = on;
    mouseChildren = on;
}

void PopUp::setPopupManager(PopUpManager* m) { popupManager_ = rt::WeakRef<PopUpManager>(m); }

void PopUp::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    x = stdPosX_;
    y = stdPosY_;
    stat = STAT_OPENING;
    visible = true;
    takePointer(true);
    alpha = 1;
    fadeCnt_ = 0;
    slideFlg_ = 0;
    if (fadeType_ == FADE_TYPE_ALL || fadeType_ == FADE_TYPE_OPEN)
        alpha = 0;
    // Reported after stat is set, because the manager looks for the front popup among the active
    // ones only.
    if (auto* m = popupManager_.get())
        m->call_opening(*this);
    // A start of 0, 0 means no slide, and testing openSec_ avoids dividing by zero frames. For
    // example, 0.5 s at 30 fps is 15 frames, so a slide from -300 to 0 moves 20 a frame.
    if ((slideStartX != 0 || slideStartY != 0) && openSec_ != 0) {
        slideInX_ = slideStartX;
        slideInY_ = slideStartY;
        x = slideStartX;
        y = slideStartY;
        double n = framesFor(openSec_);
        slide_dx_ = (stdPosX_ - slideStartX) / n;
        slide_dy_ = (stdPosY_ - slideStartY) / n;
        slideFlg_ = 1;
    }
}

void PopUp::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    stat = STAT_CLOSING;
    // NOTE: from the start of its fade-out the popup lets every press through to what lies below.
    takePointer(false);
    alpha = 1;
    slideFlg_ = 0;
    if (auto* m = popupManager_.get())
        m->call_closing(*this);
    if ((slideEndX != 0 || slideEndY != 0) && closeSec_ != 0) {
        slideOutX_ = slideEndX;
        slideOutY_ = slideEndY;
        double n = framesFor(closeSec_);
        // Measured from the current position, not the standard one, so a popup closed in the
        // middle of its opening slide leaves from where it is.
        slide_dx_ = toInt32(slideEndX - x) / n;
        slide_dy_ = toInt32(slideEndY - y) / n;
        slideFlg_ = 1;
    }
}

void PopUp::play_loop()
{
    if (stat == STAT_OPENING) {
        ++fadeCnt_;
        double n = framesFor(openSec_);
        // A duration of 0 makes n 0, so the first step already finishes the phase.
        if (fadeCnt_ < n) {
            if (fadeType_ == FADE_TYPE_ALL || fadeType_ == FADE_TYPE_OPEN)
                alpha = fadeCnt_ / n;
            if (slideFlg_) {
                x += slide_dx_;
                y += slide_dy_;
            }
        } else {
            // Lands exactly on the standard position, whatever rounding the added steps collected.
            x = stdPosX_;
            y = stdPosY_;
            slideFlg_ = 0;
            fadeCnt_ = 0;
            call_opened();
        }
    } else if (stat == STAT_CLOSING) {
        ++fadeCnt_;
        double n = framesFor(closeSec_);
        if (fadeCnt_ < n) {
            if (fadeType_ == FADE_TYPE_ALL || fadeType_ == FADE_TYPE_CLOSE)
                alpha = 1 - fadeCnt_ / n;
            if (slideFlg_) {
                x += slide_dx_;
                y += slide_dy_;
            }
        } else {
            slideFlg_ = 0;
            fadeCnt_ = 0;
            call_closed();
        }
    }
}

void PopUp::call_opened()
{
    stat = STAT_OPENED;
    alpha = 1;
    if (auto* m = popupManager_.get())
        m->call_opened(*this);
}

void PopUp::call_closed()
{
    x = PARK_X;
    stat = STAT_CLOSED;
    alpha = 1;
    visible = false;
    if (fadeType_ == FADE_TYPE_ALL || fadeType_ == FADE_TYPE_CLOSE)
        alpha = 0;
    if (auto* m = popupManager_.get())
        m->call_closed(*this);
}
