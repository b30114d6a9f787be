/*
 * Flies a plate picture to a target: `_set` shows it, repeated `play_loop` calls move it, and
 * arrival hides it and dispatches the completion event. The caller places the effect itself, since
 * `_set` leaves its position alone.
 */
#include "lane/pieces/PlateEffectMC.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"

#include <cmath>

PlateEffectMC::PlateEffectMC(BitmapDataMaster* bitmapDataMaster) : bdm_(bitmapDataMaster)
{
    if (!bdm_)
        bdm_ = PieceLibrary::pictures();
    PieceLibrary::get().populate(*this, "PlateEffectMC");
    auto& in = rt::child<rt::DisplayObjectContainer>(*this, "_in");
    double px = 0, py = 0;
    // The symbol's placeholder supplies only its position; an empty bitmap replaces it until
    // `_set` brings a plate picture.
    if (in.numChildren() > 0) {
        rt::DisplayObject* placeholder = in.getChildAt(0);
        px = placeholder->x;
        py = placeholder->y;
        in.removeChild(*placeholder);
    }
    bitmap_ = &in.addChildAt(std::make_unique<rt::Bitmap>(), 0);
    bitmap_->x = px;
    bitmap_->y = py;
    visible = false;
    mouseEnabled = false;
    mouseChildren = false;
    gotoAndStop(1);
}

void PlateEffectMC::_set(rt::DisplayObject* targetMC, int32_t plateTypeNo)
{
    visible = true;
    stat_ = 1;
    target_ = targetMC;
    if (auto bd = bdm_ ? bdm_->getPlateBd(plateTypeNo) : nullptr)
        bitmap_->bitmapData = bd;
}

void PlateEffectMC::_del()
{
    visible = false;
    stat_ = 0;
}

void PlateEffectMC::play_loop()
{
    rt::DisplayObject* t = target_.get();
    if (stat_ != 1 || !t)
        return;
    double dx = std::trunc(t->x - x);
    double dy = std::trunc(t->y - y);
    x += dx / 2;
    y += dy / 2;
    // Tests the gap measured before this move: a flight of 120 units sees gaps of 120, 60 and 30,
    // so the third step completes it.
    if (dx * dx + dy * dy < 50.0 * 50.0) {
        // Deactivated first, so a listener can begin a new flight with `_set` without having it
        // cancelled here.
        _del();
        dispatchEvent(EVENT_COMPLETE);
    }
}
