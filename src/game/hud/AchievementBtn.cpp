/*
 * Switches the button's badge between a hidden clip stopped on frame 1 and a visible one playing
 * from frame 2.
 */
#include "game/hud/AchievementBtn.h"

#include "game/ScenePieces.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

AchievementBtn::AchievementBtn()
{
    ScenePieces::get().populate(*this, "AchievementBtn");
    notice_mc = &rt::child<rt::MovieClip>(*this, "notice_mc");
    mouseChildren = false;
    notice_mc->gotoAndStop(1);
    notice_mc->visible = false;
}

void AchievementBtn::notice_on()
{
    // A repeated call must not throw a running blink back to frame 2.
    if (on_)
        return;
    on_ = true;
    notice_mc->visible = true;
    notice_mc->gotoAndPlay(2);
}

void AchievementBtn::notice_off()
{
    if (!on_)
        return;
    on_ = false;
    notice_mc->gotoAndStop(1);
    notice_mc->visible = false;
}
