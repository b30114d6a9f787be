/*
 * Finds the bitmap for a number and adds it with its centre on the sprite's origin, so owners can
 * place and scale the piece about its middle.
 */
#include "lane/pieces/MC_SUSHI.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/Bitmap.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"

MC_SUSHI::MC_SUSHI(int32_t no, BitmapDataMaster* bitmapDataMaster) : no_(no)
{
    if (!bitmapDataMaster)
        bitmapDataMaster = PieceLibrary::pictures();
    if (!bitmapDataMaster)
        return;
    auto bd = bitmapDataMaster->getSushiBd(no);
    if (!bd)
        return;
    auto& bmp = addChild(std::make_unique<rt::Bitmap>(bd, true));
    bmp.x = -bd->width() / 2.0;
    bmp.y = -bd->height() / 2.0;
}
