#pragma once
#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"

#include <memory>

namespace rt {

// Shows a BitmapData at its own origin; pointer events go to its parent.
class Bitmap : public DisplayObject {
public:
    Bitmap() = default;
    explicit Bitmap(std::shared_ptr<BitmapData> bd, bool smooth = true) : bitmapData(std::move(bd)), smoothing(smooth) {}

    std::shared_ptr<BitmapData> bitmapData;
    bool smoothing = true;

    Rectangle contentBounds() const override
    {
        return bitmapData ? bitmapData->rect() : Rectangle{};
    }
    bool isInteractive() const override { return false; }
    Drawn drawnAs() const override { return Drawn::Bitmap; }
};

} // namespace rt
