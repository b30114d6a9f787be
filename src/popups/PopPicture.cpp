/*
 * Shows one picture in a holder, emptying the holder first so that repeated calls do not stack
 * bitmaps.
 */
#include "popups/PopPicture.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/DisplayObjectContainer.h"

namespace PopPicture {

void put(rt::DisplayObjectContainer& holder, std::shared_ptr<rt::BitmapData> bd, double scale)
{
    holder.removeChildren();
    if (!bd)
        return;
    auto& b = holder.addChild(std::make_unique<rt::Bitmap>(bd, true));
    b.scaleX = b.scaleY = scale;
    // A picture 100 wide at scale 0.6 gets x = -30.
    b.x = -bd->width() * scale / 2;
    b.y = -bd->height() * scale / 2;
}

} // namespace PopPicture
