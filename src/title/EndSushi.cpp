/*
 * Shows one sushi picture under a halo clip: _init chooses the picture by number, while _display
 * and _remove switch the halo and the visibility together.
 */
#include "title/EndSushi.h"

#include "platform/Bitmap.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"
#include "title/TitleLibrary.h"

EndSushi::EndSushi()
{
    TitleLibrary::get().populate(*this, "EndSushi");
    if (MCFactory* f = MCFactory::getInstance())
        bitmapDataMaster_ = f->bitmapDataMaster();
    gokou_ = &rt::child<rt::MovieClip>(*this, "gokou");
    auto& holder = rt::child<rt::DisplayObjectContainer>(*this, "sushi");
    // The holder's first child gives way to an empty bitmap, which _init can fill again for each
    // number.
    if (holder.numChildren() > 0)
        holder.removeChildAt(0);
    picture_ = &holder.addChildAt(std::make_unique<rt::Bitmap>(nullptr, true), 0);
    visible = false;
}

void EndSushi::_init(int32_t sushiNo)
{
    sushiNo_ = sushiNo;
    picture_->bitmapData = bitmapDataMaster_ ? bitmapDataMaster_->getSushiBd(sushiNo) : nullptr;
    picture_->smoothing = true;
    double w = picture_->bitmapData ? picture_->bitmapData->width() : 0;
    double h = picture_->bitmapData ? picture_->bitmapData->height() : 0;
    // Puts the picture's centre on the origin: 80 by 60 goes to -40, -30. Without a picture the
    // size counts as 0.
    picture_->x = -w / 2;
    picture_->y = -h / 2;
}

void EndSushi::_display()
{
    visible = true;
    gokou_->gotoAndPlay(2);
}

void EndSushi::_remove()
{
    gokou_->gotoAndStop(1);
    visible = false;
}
