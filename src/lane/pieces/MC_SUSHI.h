#pragma once
#include "platform/Sprite.h"

#include <cstdint>

class BitmapDataMaster;

// The picture of one sushi level: the shared bitmap of that number, centred and smoothed.
// Empty when the store has no bitmap for the number.
class MC_SUSHI : public rt::Sprite {
public:
    // Without a store, the application's one is used.
    explicit MC_SUSHI(int32_t no, BitmapDataMaster* bitmapDataMaster = nullptr);
    int32_t sushiNo() const { return no_; }

private:
    int32_t no_;
};
