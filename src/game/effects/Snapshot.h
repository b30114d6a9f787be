#pragma once
#include <memory>

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
}

// A still picture of a piece that does not change while it moves, grows and fades, so a frame
// draws one picture instead of all its parts. `take` draws the content (a child of the owner) at
// `resolution` times its size into a picture put where the content stood, and hides the content;
// `drop` shows the content again.
class Snapshot {
public:
    void take(rt::DisplayObjectContainer& owner, rt::DisplayObject& content, double resolution = 1);
    void drop(rt::DisplayObject& content);
    rt::Bitmap* picture() const { return picture_; }

private:
    rt::Bitmap* picture_ = nullptr;
};
