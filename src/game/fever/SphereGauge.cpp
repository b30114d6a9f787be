/*
 * Turns two masks to show a share of a circle, the first for the half up to 180 degrees and the
 * second for the rest.
 */
#include "game/fever/SphereGauge.h"

#include "game/ScenePieces.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

SphereGauge::SphereGauge()
{
    ScenePieces::get().populate(*this, "SphereGauge");
    mask1 = &rt::child(*this, "mask1");
    mask2 = &rt::child(*this, "mask2");
    mouseEnabled = false;
    mouseChildren = false;
}

void SphereGauge::update(double percent)
{
    double angle = percent / 100 * 360;
    // 25 percent is 90 degrees and turns mask1 to 270; 75 percent is 270 degrees and turns mask2
    // to 450, the same as 90.
    if (angle < 180) {
        mask1->rotation = angle + 180;
        mask2->rotation = 0;
    } else {
        mask1->rotation = 0;
        mask2->rotation = angle + 180;
    }
}
