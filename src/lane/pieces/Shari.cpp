/*
 * Draws one piece of rice centred on its own origin, with `_set` and `_del` switching it on and
 * off; it starts off.
 */
#include "lane/pieces/Shari.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/Bitmap.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"

Shari::Shari(int32_t index, BitmapDataMaster* bitmapDataMaster) : index_(index)
{
    if (!bitmapDataMaster)
        bitmapDataMaster = PieceLibrary::pictures();
    removeChildren();
    if (bitmapDataMaster && bitmapDataMaster->shari()) {
        auto bd = bitmapDataMaster->shari();
        auto& bmp = addChild(std::make_unique<rt::Bitmap>(bd, true));
        // Half the size to the left and up: a picture 40 wide starts at x = -20.
        bmp.x = -bd->width() / 2.0;
        bmp.y = -bd->height() / 2.0;
        // The board takes presses on the rice itself, so it needs a shape to hit.
        graphics.beginFill(0xFFFFFF, 0);
        graphics.drawRect(bmp.x, bmp.y, bd->width(), bd->height());
        graphics.endFill();
    }
    // Presses are reported for this object, not for the bitmap inside it.
    mouseChildren = false;
    _del();
}

void Shari::_set()
{
    stat_ = 1;
    visible = true;
}

void Shari::_del()
{
    stat_ = 0;
    visible = false;
}
