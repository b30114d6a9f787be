/*
 * Drives a timeline that either waits on its first frame or plays a burst. _set shows the waiting
 * frame, _start plays on from frame 2 at the resting place, and the script on the end frame runs
 * burstEnd, which dispatches EVENT_COMPLETE.
 */
#include "game/effects/WasabiBurstEffect.h"

#include "game/ScenePieces.h"
#include "platform/symbols/SymbolLibrary.h"

WasabiBurstEffect::WasabiBurstEffect()
{
    ScenePieces::get().populate(*this, "WasabiBurstEffect");
    mouseEnabled = false;
    mouseChildren = false;
    addFrameScript(FRAME_END, [this] { burstEnd(); });
    gotoAndStop(1);
    visible = false;
}

void WasabiBurstEffect::takeRest()
{
    // The layout places the effect after it is built: its resting place is known on first use.
    if (restTaken_)
        return;
    stdX_ = static_cast<int32_t>(x);
    stdY_ = static_cast<int32_t>(y);
    restTaken_ = true;
}

void WasabiBurstEffect::_set()
{
    // Whichever of _set and _start comes first fixes the resting place for good.
    takeRest();
    gotoAndStop(1);
    visible = true;
    active_ = true;
}

void WasabiBurstEffect::_start()
{
    takeRest();
    x = stdX_;
    y = stdY_;
    visible = true;
    active_ = true;
    gotoAndPlay(2);
}

void WasabiBurstEffect::burstEnd()
{
    visible = false;
    active_ = false;
    dispatchEvent(EVENT_COMPLETE);
    gotoAndStop(1);
    visible = false;
}
