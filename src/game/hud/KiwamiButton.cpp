/*
 * Builds the button from its layout and stops it on the look for the background setting, read once
 * at construction.
 */
#include "game/hud/KiwamiButton.h"

#include "game/ScenePieces.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"
#include "state/StatesManager.h"

int32_t KiwamiButton::frameOf(int32_t haikeiNo)
{
    // Five settings share three looks: 3 gives frame 1 again and 4 gives frame 2.
    static constexpr int32_t frames[] = {1, 2, 3, 1, 2};
    return haikeiNo >= 0 && haikeiNo < 5 ? frames[haikeiNo] : 1;
}

KiwamiButton::KiwamiButton(StatesManager* stm)
{
    if (!stm && Main::getInstance())
        stm = Main::getInstance()->stm;
    ScenePieces::get().populate(*this, "KiwamiButton");
    gotoAndStop(frameOf(stm ? stm->states().settingHaikeiNo() : 0));
    gokou = &rt::child<rt::MovieClip>(*this, "gokou");
    tap_area = &rt::child(*this, rt::TAP_AREA);
    mouseChildren = false;
}
