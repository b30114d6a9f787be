/*
 * Builds a button that starts hidden and takes presses as a whole, not through its inner parts.
 */
#include "game/fever/FeverRewardBtn.h"

#include "game/ScenePieces.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

FeverRewardBtn::FeverRewardBtn()
{
    ScenePieces::get().populate(*this, "FeverRewardBtn");
    _in = &rt::child(*this, "_in");
    mouseChildren = false;
    visible = false;
}
