#pragma once
#include "platform/DisplayObjectContainer.h"
#include "platform/Graphics.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// A container with a drawing of its own behind its children.
class Sprite : public DisplayObjectContainer {
public:
    Graphics graphics;
    bool buttonMode = false;
    // When set, pointer hits on this sprite are tested against that object's shape instead.
    WeakRef<DisplayObject> hitArea;

    Rectangle contentBounds() const override { return graphics.bounds(); }
    Drawn drawnAs() const override { return Drawn::Sprite; }
    bool hitTestContent(double lx, double ly) const override { return !graphics.empty() && graphics.hitTest(lx, ly); }

    // Where the symbol's `*_dummy` children stood (whole units); they are never built as
    // children. The first spot kept under a name stays.
    std::optional<Point> dummySpot(const std::string& name) const;
    void keepDummySpot(const std::string& name, Point spot);
    const std::vector<std::pair<std::string, Point>>& dummySpots() const { return dummySpots_; }

private:
    std::vector<std::pair<std::string, Point>> dummySpots_;
};

} // namespace rt
