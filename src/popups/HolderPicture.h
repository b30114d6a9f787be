#pragma once
#include <memory>

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
}

// The one picture an editor holder shows. The holder's own drawing goes at construction and one
// smoothed bitmap, centred on the holder's origin, takes its place; with no picture to show the
// holder is empty and the layout's "？？？" mark (when it has one) shows instead, so a row the
// tables lack never shows the picture of another one.
class HolderPicture {
public:
    // `unknownMark` may be a child of the holder (it stays) or lie elsewhere in the layout.
    explicit HolderPicture(rt::DisplayObjectContainer& holder, rt::DisplayObject* unknownMark = nullptr);

    void set(std::shared_ptr<rt::BitmapData> picture);
    const std::shared_ptr<rt::BitmapData>& picture() const { return picture_; }
    rt::DisplayObjectContainer& holder() const { return holder_; }

private:
    rt::DisplayObjectContainer& holder_;
    rt::Bitmap& bitmap_;
    rt::DisplayObject* unknownMark_;
    std::shared_ptr<rt::BitmapData> picture_;
};
