/*
 * Builds the guide invisible and gives frame 1 a script that takes it off its parent.
 */
#include "game/hud/HaikeiGuide.h"

#include "game/ScenePieces.h"
#include "platform/symbols/SymbolLibrary.h"

HaikeiGuide::HaikeiGuide()
{
    ScenePieces::get().populate(*this, "HaikeiGuide");
    visible = false;
    mouseEnabled = false;
    mouseChildren = false;
    addFrameScript(1, [this] {
        if (parent())
            removeAndBury();
    });
}
