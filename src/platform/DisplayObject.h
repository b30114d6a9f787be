#pragma once
#include "platform/EventDispatcher.h"
#include "platform/Geom.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class DisplayObjectContainer;
class Stage;

// A node of the display tree: position, scale, rotation (degrees, clockwise), alpha, visibility,
// colour transform, blend mode and an optional mask. A parent owns its children; `parent()` is a
// plain non-owning pointer kept up to date by the container.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    std::string name;
    ColorTransform colorTransform;
    BlendMode blendMode = BlendMode::Normal;
    bool mouseEnabled = true;

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;
    // The object at the top of this object's tree (the stage when on stage).
    const DisplayObject* root() const;

    Matrix localMatrix() const;
    // From this object's space to the root's (stage) space.
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;

    // Bounds of this object and everything below it in the space of `targetSpace` (nullptr or
    // the object itself: its own space).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle getRect(const DisplayObject* targetSpace) const { return getBounds(targetSpace); }
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // Stage-coordinate hit test: by bounds, or by the drawn shape when shapeFlag is set.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    bool hitTestObject(const DisplayObject& other) const;

    void setMask(DisplayObject* mask);
    DisplayObject* mask() const { return mask_.get(); }
    bool isMask() const { return maskUsers_ > 0; }

    // Dispatches through this object and then up its parents while the event bubbles.
    bool dispatchEvent(Event& e);
    bool dispatchEvent(const std::string& type, bool bubbles = false)
    {
        Event e(type, bubbles);
        return dispatchEvent(e);
    }

    // Takes this object out of its parent and frees it at the end of the frame.
    void removeAndBury();

    // Named operations that timeline data can call ("call" frame actions). Registering a name
    // again replaces it; an empty function removes it.
    void registerOperation(const std::string& name, std::function<void()> fn);
    bool offersOperation(const std::string& name) const;
    // Runs the operation of the nearest object offering it, from this object up its parents;
    // false when nobody offers it.
    bool callOperation(const std::string& name);

    // Content of this object alone, in its own space (shapes, bitmaps, text); children excluded.
    virtual Rectangle contentBounds() const { return {}; }
    // True when local point (lx, ly) falls on drawn content of this object alone.
    virtual bool hitTestContent(double lx, double ly) const;
    // Interactive objects receive pointer events; shapes and bitmaps pass them to their parent.
    virtual bool isInteractive() const { return true; }
    virtual bool isContainer() const { return false; }
    // What the renderer draws of this object: its kind, told without a dynamic_cast (which
    // costs more than the rest of deciding what a small drawing needs).
    enum class Drawn : uint8_t { Nothing, Shape, Bitmap, Text, Container, Sprite };
    virtual Drawn drawnAs() const { return Drawn::Nothing; }

    // Bounds of this subtree mapped through `m` (m maps this object's space to the target space).
    virtual Rectangle boundsThrough(const Matrix& m) const;
    // Shape hit in this subtree at a point of this object's space.
    virtual bool hitTestShapeLocal(double lx, double ly) const { return hitTestContent(lx, ly); }

    // Called by the stage when this object is added to or removed from the stage tree.
    virtual void onStageChanged(bool /*onStage*/) {}
    // The stage's timeline phase: first every object moves its playhead, then every object runs
    // the frame scripts that became due (timeline clips override both).
    virtual void enterFrameTimeline() {}
    virtual void runFrameScripts() {}
    // True while this object has something to do in the next timeline pass (timeline clips
    // override it and the two above).
    virtual bool timelineDue() const { return false; }
    // How many clips in this subtree, this one included, have something to do in the next
    // timeline pass (a playhead that moves, or frame scripts due): the pass leaves out the
    // subtrees that have none.
    uint32_t timelinesDue() const { return timelinesDue_; }

protected:
    friend class DisplayObjectContainer;
    // The stage overrides it, so finding an object's stage needs no cast.
    virtual Stage* asStage() { return nullptr; }
    // Adds `n` clips with work in the timeline pass to this subtree's count and those above it
    // (`added`), or takes them away.
    void countTimelinesDue(uint32_t n, bool added);
    DisplayObjectContainer* parent_ = nullptr;

private:
    uint32_t timelinesDue_ = 0;
    WeakRef<DisplayObject> mask_;
    int maskUsers_ = 0;
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

template <class T>
T* as(DisplayObject* o)
{
    return dynamic_cast<T*>(o);
}

} // namespace rt
