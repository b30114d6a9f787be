/*
 * Renders a display object once into a bitmap and shows that bitmap in its place until the live
 * object is wanted again. The first take creates the bitmap inside the owner and later ones refill
 * it, so one Snapshot serves one owner.
 */
#include "game/effects/Snapshot.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/DisplayObjectContainer.h"

#include <cmath>

void Snapshot::take(rt::DisplayObjectContainer& owner, rt::DisplayObject& content, double resolution)
{
    if (!picture_)
        picture_ = &owner.addChild(std::make_unique<rt::Bitmap>());
    // A repeated take finds the content hidden by the one before, so it is shown again before it
    // is measured and drawn.
    content.visible = true;
    rt::Rectangle b = content.getBounds(&owner);
    // A unit of margin for the antialiased edges.
    double left = std::floor(b.x) - 1;
    double top = std::floor(b.y) - 1;
    // Content from 2.3 to 10.6 at resolution 2 gives left 1, right 12 and a width of 22 pixels,
    // which the inverse scale below shows as 11 units.
    int w = static_cast<int>(std::ceil((std::ceil(b.right()) + 1 - left) * resolution));
    int h = static_cast<int>(std::ceil((std::ceil(b.bottom()) + 1 - top) * resolution));
    auto bd = std::make_shared<rt::BitmapData>(std::max(w, 1), std::max(h, 1), true, 0x00000000);
    rt::Matrix m = rt::Matrix::scaling(resolution, resolution)
                       .after(rt::Matrix::translation(-left, -top))
                       .after(content.localMatrix());
    bd->draw(content, m);
    picture_->bitmapData = bd;
    picture_->smoothing = true;
    picture_->x = left;
    picture_->y = top;
    picture_->scaleX = picture_->scaleY = 1 / resolution;
    picture_->visible = true;
    content.visible = false;
}

void Snapshot::drop(rt::DisplayObject& content)
{
    content.visible = true;
    if (picture_)
        picture_->visible = false;
}
