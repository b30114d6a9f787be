/*
 * Implements what display objects share: placement through the chain of parents, bounds and hit
 * tests built on that, masks, bubbling events and named operations. Geometry is computed on demand
 * by walking up the parents, with nothing cached here. Listeners and operations may free objects
 * while they run, so the code that calls them works on weak references and copies.
 */
#include "platform/DisplayObject.h"

#include "platform/DisplayObjectContainer.h"
#include "platform/Graveyard.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

DisplayObject::DisplayObject() = default;

// Gives back this object's claim on its mask; the weak reference yields null if the mask went
// first.
DisplayObject::~DisplayObject()
{
    if (auto* m = mask_.get())
        --m->maskUsers_;
}

void DisplayObject::countTimelinesDue(uint32_t n, bool added)
{
    if (n == 0)
        return;
    // The count is kept on this object and on each ancestor, so a removal must pass the same n
    // through the same chain that the addition used.
    for (DisplayObject* o = this; o; o = o->parent_)
        o->timelinesDue_ = added ? o->timelinesDue_ + n : o->timelinesDue_ - n;
}

Stage* DisplayObject::stage() const { return const_cast<DisplayObject*>(root())->asStage(); }

const DisplayObject* DisplayObject::root() const
{
    const DisplayObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

Matrix DisplayObject::localMatrix() const
{
    // Skipping the trigonometry keeps unrotated objects free of rounding.
    if (rotation == 0)
        return {scaleX, 0, 0, scaleY, x, y};
    // Rotation is in degrees. At 90 with scaleX 2 the first two entries come out as about 0 and 2,
    // so the local x axis points along the parent's y axis.
    double r = rotation * std::numbers::pi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y};
}

Matrix DisplayObject::concatenatedMatrix() const
{
    Matrix m = localMatrix();
    // Each parent's matrix is applied after what has been gathered so far, from the inside out;
    // the reverse order would scale and rotate offsets wrongly. The root's own matrix is included.
    for (const DisplayObject* p = parent_; p; p = p->parent_)
        m = p->localMatrix().after(m);
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rectangle DisplayObject::boundsThrough(const Matrix& m) const
{
    Rectangle c = contentBounds();
    // An all-zero rectangle means no content. Transforming it would produce an empty box at the
    // object's position instead of no bounds.
    if (c.width == 0 && c.height == 0 && c.x == 0 && c.y == 0)
        return {};
    return m.applyBounds(c);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const
{
    // Without a target the result is in the object's own space, not the stage's.
    if (!targetSpace || targetSpace == this)
        return boundsThrough(Matrix{});
    Matrix toTarget = targetSpace->concatenatedMatrix().inverted().after(concatenatedMatrix());
    // When both sit in different trees the global spaces still line up at their roots.
    return boundsThrough(toTarget);
}

double DisplayObject::width() const { return boundsThrough(localMatrix()).width; }
double DisplayObject::height() const { return boundsThrough(localMatrix()).height; }

void DisplayObject::setWidth(double w)
{
    // Measured without the object's own transform: content 50 wide and a request for 100 sets
    // scaleX to 2, whatever it was before. Content without width leaves the scale alone.
    double base = boundsThrough(Matrix{}).width;
    if (base > 0)
        scaleX = w / base;
}

void DisplayObject::setHeight(double h)
{
    double base = boundsThrough(Matrix{}).height;
    if (base > 0)
        scaleY = h / base;
}

bool DisplayObject::hitTestContent(double lx, double ly) const { return contentBounds().contains(lx, ly); }

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const
{
    // The plain test uses the upright box around the object, so a rotated one also answers at its
    // empty corners; the shape test takes the point into local space instead.
    if (!shapeFlag)
        return getBounds(root()).contains(stageX, stageY);
    Point l = globalToLocal({stageX, stageY});
    return hitTestShapeLocal(l.x, l.y);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const
{
    return getBounds(root()).intersects(other.getBounds(other.root()));
}

void DisplayObject::setMask(DisplayObject* m)
{
    // The old mask is released before the new one is counted, so setting the same mask again
    // leaves its count unchanged.
    if (auto* old = mask_.get())
        --old->maskUsers_;
    mask_ = WeakRef<DisplayObject>(m);
    if (m)
        ++m->maskUsers_;
}

bool DisplayObject::dispatchEvent(Event& e)
{
    e.target = this;
    // A listener may free this object, so the token is taken beforehand and checked before any
    // member is read again.
    auto life = lifeToken();
    bool ran = runListeners(e);
    if (!e.bubbles || life.expired())
        return ran;
    // Collect the chain first: listeners may reparent or free objects on the way up.
    std::vector<WeakRef<DisplayObject>> chain;
    for (DisplayObject* p = parent_; p; p = p->parent_)
        chain.emplace_back(p);
    for (auto& w : chain) {
        if (e.propagationStopped)
            break;
        // Calling runListeners on the left of || matters: the other way round, an earlier true
        // would skip the remaining ancestors' listeners.
        if (auto* p = w.get())
            ran = p->runListeners(e) || ran;
    }
    return ran;
}

void DisplayObject::registerOperation(const std::string& opName, std::function<void()> fn)
{
    // A name is held at most once per object. Registering it again replaces the entry, and an
    // empty function just removes it.
    auto it = std::find_if(operations_.begin(), operations_.end(), [&](auto& op) { return op.first == opName; });
    if (it != operations_.end())
        operations_.erase(it);
    if (fn)
        operations_.emplace_back(opName, std::move(fn));
}

bool DisplayObject::offersOperation(const std::string& opName) const
{
    // Looks at this object only, whereas callOperation also searches the parents.
    return std::any_of(operations_.begin(), operations_.end(), [&](auto& op) { return op.first == opName; });
}

bool DisplayObject::callOperation(const std::string& opName)
{
    // The nearest object offering the name wins, starting with this one.
    for (DisplayObject* o = this; o; o = o->parent_) {
        for (auto& op : o->operations_) {
            if (op.first == opName) {
                // A copy: the operation may replace itself or free its owner.
                auto fn = op.second;
                fn();
                // Returning at once also avoids touching the list or the parent chain, which the
                // operation may have changed.
                return true;
            }
        }
    }
    return false;
}

void DisplayObject::removeAndBury()
{
    // An object without a parent is left as it is; otherwise what removeChild returns goes
    // straight to bury.
    if (parent_)
        bury(parent_->removeChild(*this));
}

} // namespace rt
