/*
 * Runs the layer's two fades by jumping to frame labels. stat_ holds the direction last asked for,
 * so repeating _set or _del does not restart a fade.
 */
#include "game/TutoLayerMC.h"

#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolLibrary.h"

TutoLayerMC::TutoLayerMC()
{
    rt::SymbolLibrary::instance().populate(*this, "TutoLayerMC");
    for (const std::string& label : {FRAME_SET, FRAME_DELETE, FRAME_DELETED})
        if (!hasLabel(label))
            throw rt::LoadError("symbol TutoLayerMC: no frame label '" + label + "'");
    // Gives the symbol's timeline a name by which to call back into this object.
    registerOperation("call_deleted", [this] { call_deleted(); });
    mouseEnabled = false;
    mouseChildren = false;
    gotoAndStop(FRAME_DELETED);
    visible = false;
}

void TutoLayerMC::_set()
{
    if (stat_ == STAT_DEACTIVE)
        gotoAndPlay(FRAME_SET);
    stat_ = STAT_ACTIVE;
}

void TutoLayerMC::_del()
{
    if (stat_ == STAT_ACTIVE)
        gotoAndPlay(FRAME_DELETE);
    stat_ = STAT_DEACTIVE;
}

void TutoLayerMC::call_deleted() { visible = false; }
