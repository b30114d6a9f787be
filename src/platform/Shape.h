#pragma once
#include "platform/DisplayObject.h"
#include "platform/Graphics.h"

namespace rt {

// A vector drawing without children; pointer events go to its parent.
class Shape : public DisplayObject {
public:
    Graphics graphics;

    Rectangle contentBounds() const override { return graphics.bounds(); }
    bool hitTestContent(double lx, double ly) const override { return graphics.hitTest(lx, ly); }
    bool isInteractive() const override { return false; }
    Drawn drawnAs() const override { return Drawn::Shape; }
};

} // namespace rt
