#pragma once
#include "platform/MovieClip.h"

#include <cstdint>

namespace rt {
class Bitmap;
}
class BitmapDataMaster;

// A dark-matter sushi: the picture of a sushi number under a looping halo. It rests hidden and
// takes the pointer through its hidden `tap_area`.
class EndSushi : public rt::MovieClip {
public:
    EndSushi();

    // The picture of the number (none outside 1 .. 252), centred on the piece.
    void _init(int32_t sushiNo);
    // Shown, the halo playing.
    void _display();
    // The halo back to rest, hidden.
    void _remove();

    int32_t sushiNo() const { return sushiNo_; }
    rt::MovieClip& gokou() const { return *gokou_; }
    rt::Bitmap& picture() const { return *picture_; }

private:
    BitmapDataMaster* bitmapDataMaster_ = nullptr;
    rt::MovieClip* gokou_ = nullptr;
    rt::Bitmap* picture_ = nullptr;
    int32_t sushiNo_ = -1;
};
