#pragma once
#include "platform/Sprite.h"

#include <cstdint>

class BitmapDataMaster;

// The rice picture of one board cell (the shared rice bitmap, centred); the board listens for
// presses on it.
class Shari : public rt::Sprite {
public:
    explicit Shari(int32_t index = -1, BitmapDataMaster* bitmapDataMaster = nullptr);
    void _set();
    void _del();
    bool isActive() const { return stat_ == 1; }
    int32_t index() const { return index_; }

private:
    int32_t index_;
    int32_t stat_ = 0;
};
