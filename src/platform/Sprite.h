#pragma once
#include "platform/DisplayObjectContainer.h"
#include "platform/Graphics.h"

namespace rt {

// A container with a drawing of its own behind its children.
class Sprite : public DisplayObjectContainer {
public:
    Graphics graphics;
    bool buttonMode = false;
    // When set, pointer hits on this sprite are tested against that object's shape instead.
    WeakRef<DisplayObject> hitArea;

    Rectangle contentBounds() const override { return graphics.bounds(); }
    bool hitTestContent(double lx, double ly) const override { return !graphics.empty() && graphics.hitTest(lx, ly); }
};

} // namespace rt
