/*
 * Shows a plate with one sushi picture on it, a number badge and a time bar. _set and _del switch
 * the plate itself, setSushi and delSushi its load, and the pairs are independent: _del leaves the
 * sushi in place. The plate owns the picture as its child and keeps only a weak reference beside
 * it.
 */
#include "lane/pieces/SushiPlate.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/SushiNoPlate.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"

#include <algorithm>

SushiPlate::SushiPlate(BitmapDataMaster* bitmapDataMaster) : bdm_(bitmapDataMaster)
{
    if (!bdm_)
        bdm_ = PieceLibrary::pictures();
    PieceLibrary::get().populate(*this, "SushiPlate");
    plate_mc = &rt::child<rt::MovieClip>(*this, "plate_mc");
    number_mc = &rt::child<SushiNoPlate>(*this, "number_mc");
    time_gauge = &rt::child<rt::MovieClip>(*this, "time_gauge");
    timeInner_ = &rt::child(*time_gauge, "_in");

    plate_mc->mouseEnabled = false;
    plate_mc->mouseChildren = false;
    double px = 0, py = 0;
    // The bitmap takes over the placeholder's position, which has to be read before the removal.
    if (plate_mc->numChildren() > 0) {
        rt::DisplayObject* placeholder = plate_mc->getChildAt(0);
        px = placeholder->x;
        py = placeholder->y;
        plate_mc->removeChild(*placeholder);
    }
    plateBitmap_ = &plate_mc->addChildAt(std::make_unique<rt::Bitmap>(), 0);
    plateBitmap_->x = px;
    plateBitmap_->y = py;

    number_mc->visible = false;
    time_gauge->visible = false;
    visible = false;
}

bool SushiPlate::_set(int32_t plateNo)
{
    if (plateNo < 0) {
        stat_ = 1;
        visible = true;
        time_gauge->visible = false;
        return true;
    }
    std::shared_ptr<rt::BitmapData> bd = bdm_ ? bdm_->getPlateBd(plateNo) : nullptr;
    // Nothing has changed up to here, so a failed call leaves the plate as it was.
    if (!bd)
        return false;
    stat_ = 1;
    visible = true;
    plateNo_ = plateNo;
    plateBitmap_->bitmapData = bd;
    plateBitmap_->smoothing = true;
    return true;
}

void SushiPlate::_del()
{
    stat_ = 0;
    visible = false;
}

void SushiPlate::setSushi(std::unique_ptr<MC_SUSHI> mcSushi)
{
    if (!mcSushi)
        return;
    // The parent check leaves alone a picture that has since moved to another parent.
    if (MC_SUSHI* old = sushi_.get(); old && old->parent() == this)
        removeChild(*old);
    MC_SUSHI& s = addChild(std::move(mcSushi));
    s.x = STD_MC_SUSHI_X;
    s.y = STD_MC_SUSHI_Y;
    sushi_ = &s;
    // The new child was added on top, so the badge is raised above it again.
    setChildIndex(*number_mc, numChildren() - 1);
    number_mc->_update(s.sushiNo());
    number_mc->visible = true;
    mouseChildren = false;
    existSushi_ = true;
}

void SushiPlate::delSushi()
{
    if (!existSushi_)
        return;
    if (MC_SUSHI* old = sushi_.get(); old && old->parent() == this)
        removeChild(*old);
    sushi_.reset();
    number_mc->visible = false;
    existSushi_ = false;
}

int32_t SushiPlate::sushiNo() const
{
    MC_SUSHI* s = sushi_.get();
    // -1 stands for no sushi, also when the picture was destroyed elsewhere while existSushi_ is
    // still set.
    return existSushi_ && s ? s->sushiNo() : -1;
}

void SushiPlate::dispTimeLimit(double time, double timeMax)
{
    // 30 of 120 gives 17.25, a scale of 0.25. A timeMax of 0 or less empties the bar, and the
    // clamp catches times outside the range.
    double w = timeMax > 0 ? time / timeMax * TIME_GAUGE_WIDTH : 0;
    w = std::clamp(w, 0.0, TIME_GAUGE_WIDTH);
    // The bar is drawn TIME_GAUGE_WIDTH wide, so its scale is its width.
    timeInner_->scaleX = w / TIME_GAUGE_WIDTH;
    time_gauge->visible = true;
}

double SushiPlate::timeBarWidth() const { return timeInner_->scaleX * TIME_GAUGE_WIDTH; }
