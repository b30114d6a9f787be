/*
 * Fades a clip in and out through four states that `play_loop` advances one step per call.
 * `_start` and `_end` only set the starting values of a fade, and each ignores a call while its
 * own fade is running or done.
 */
#include "lane/pieces/LaneFireEffect.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/SymbolLibrary.h"

LaneFireEffect::LaneFireEffect()
{
    PieceLibrary::get().populate(*this, "LaneFireEffect");
    gotoAndStop(1);
    visible = false;
    mouseEnabled = false;
    mouseChildren = false;
}

void LaneFireEffect::_start()
{
    if (stat_ == STAT_OPENING || stat_ == STAT_OPENED)
        return;
    visible = true;
    stat_ = STAT_OPENING;
    frameCnt_ = 0;
    alpha = 0;
    gotoAndPlay(2);
}

bool LaneFireEffect::_end()
{
    if (stat_ == STAT_CLOSING || stat_ == STAT_CLOSED)
        return false;
    stat_ = STAT_CLOSING;
    frameCnt_ = 0;
    // A fade-in cut short jumps to full opacity, because 24 steps of -1/24 reach 0 only from 1.
    alpha = 1;
    stop();
    return true;
}

void LaneFireEffect::play_loop()
{
    if (stat_ == STAT_OPENING) {
        if (frameCnt_ < START_FRAME_NUM) {
            ++frameCnt_;
            alpha += START_ADD_ALPHA;
        } else {
            // The 13th call sets the exact end value, which clears the rounding error of twelve
            // additions.
            frameCnt_ = 0;
            stat_ = STAT_OPENED;
            alpha = 1;
        }
    } else if (stat_ == STAT_CLOSING) {
        if (frameCnt_ < END_FRAME_NUM) {
            ++frameCnt_;
            alpha += END_ADD_ALPHA;
        } else {
            frameCnt_ = 0;
            stat_ = STAT_CLOSED;
            visible = false;
            alpha = 0;
        }
    }
}
