/*
 * Clears a holder down to one bitmap, then shows either a picture or the mark, by whether the
 * pointer is null.
 */
#include "popups/HolderPicture.h"

#include "platform/Bitmap.h"
#include "platform/DisplayObjectContainer.h"

namespace {
rt::Bitmap& emptied(rt::DisplayObjectContainer& holder, rt::DisplayObject* keep)
{
    // Runs from the top down: a removal shifts only indices already visited, so no child is
    // skipped.
    for (int i = holder.numChildren() - 1; i >= 0; --i)
        if (holder.getChildAt(i) != keep)
            holder.removeChildAt(i);
    return holder.addChild(std::make_unique<rt::Bitmap>(nullptr, true));
}
} // namespace

HolderPicture::HolderPicture(rt::DisplayObjectContainer& holder, rt::DisplayObject* unknownMark)
    : holder_(holder), bitmap_(emptied(holder, unknownMark)), unknownMark_(unknownMark)
{
    set(nullptr);
}

void HolderPicture::set(std::shared_ptr<rt::BitmapData> picture)
{
    picture_ = std::move(picture);
    bitmap_.bitmapData = picture_;
    bitmap_.visible = picture_ != nullptr;
    if (picture_) {
        // A 75 by 60 picture goes to -37.5, -30; dividing by 2.0 keeps the half pixel.
        bitmap_.x = -picture_->width() / 2.0;
        bitmap_.y = -picture_->height() / 2.0;
    }
    if (unknownMark_)
        unknownMark_->visible = picture_ == nullptr;
}
