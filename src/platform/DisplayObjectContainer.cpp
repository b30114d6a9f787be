/*
 * Edits and walks a parent's ordered list of owned children. Insertion, reparenting and removal
 * share one order of steps: change the list and the parent pointer, adjust the count of clips with
 * timeline work, call childrenChanged(), and last tell the child through onStageChanged() if it
 * entered or left the stage. Reordering only calls childrenChanged(). Bounds and shape hit tests
 * recurse over the same list through each child's local matrix, leaving out masks.
 */
#include "platform/DisplayObjectContainer.h"

#include "platform/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

DisplayObjectContainer::~DisplayObjectContainer() { destroyChildren(); }

// Unlike removeChildren(), this calls neither childrenChanged() nor onStageChanged() and leaves
// the timeline count alone.
void DisplayObjectContainer::destroyChildren()
{
    // Children die first, each with its parent pointer cut, so no child destructor reaches a
    // half-destroyed parent.
    auto kids = std::move(children_);
    // A moved-from vector has unspecified contents, so this makes the list empty for certain
    // before any child destructor runs.
    children_.clear();
    for (auto& c : kids)
        c->parent_ = nullptr;
    kids.clear();
}

// An index below 0 or past the end appends. With three children, -1 and 7 both put the new one
// last, while 1 puts it before the second.
void DisplayObjectContainer::insertChild(std::unique_ptr<DisplayObject> child, int index)
{
    if (!child)
        return;
    bool wasOnStage = false;
    if (child->parent_) {
        // An owned object that still names a parent would be owned twice: refuse it.
        throw std::logic_error("addChild: object '" + child->name + "' already has a parent");
    }
    child->parent_ = this;
    // Kept because `child` is empty once it has been moved into the list.
    DisplayObject* raw = child.get();
    if (index < 0 || index > numChildren())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    // The child brings the count of its whole subtree, not just its own.
    countTimelinesDue(raw->timelinesDue(), true);
    childrenChanged();
    // Told last, so a handler finds the child already in the list with its parent set.
    bool onStage = stage() != nullptr;
    if (onStage && !wasOnStage)
        raw->onStageChanged(true);
}

// Ownership passes straight from the old parent's list to this one. onStageChanged() runs only
// when stage membership differs, so a move between two parents on the same stage sends none.
DisplayObject& DisplayObjectContainer::reparent(DisplayObject& child, int index)
{
    if (child.parent_ == this) {
        // With four children, -1 and 9 both become index 3.
        setChildIndex(child, index < 0 ? numChildren() - 1 : std::min(index, numChildren() - 1));
        return child;
    }
    // Read while the old parent link still stands.
    bool wasOnStage = child.stage() != nullptr;
    std::unique_ptr<DisplayObject> owned;
    if (auto* p = child.parent_) {
        auto it = std::find_if(p->children_.begin(), p->children_.end(), [&](auto& c) { return c.get() == &child; });
        owned = std::move(*it);
        p->children_.erase(it);
        // The old parent's chain loses the subtree's count here and the new chain gains it below,
        // so an ancestor of both ends with the same total.
        p->countTimelinesDue(child.timelinesDue(), false);
        p->childrenChanged();
    } else {
        throw std::logic_error("reparent: object '" + child.name + "' has no owner");
    }
    child.parent_ = this;
    if (index < 0 || index > numChildren())
        children_.push_back(std::move(owned));
    else
        children_.insert(children_.begin() + index, std::move(owned));
    countTimelinesDue(child.timelinesDue(), true);
    childrenChanged();
    bool onStage = stage() != nullptr;
    if (onStage != wasOnStage)
        child.onStageChanged(onStage);
    return child;
}

// Returns nullptr for an object that is not a direct child. Otherwise the caller owns the result,
// and dropping it frees the child.
std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject& child)
{
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end())
        return nullptr;
    return removeChildAt(static_cast<int>(it - children_.begin()));
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index)
{
    if (index < 0 || index >= numChildren())
        return nullptr;
    // Asked of this container, since the child's own link is cut before the notification.
    bool onStage = stage() != nullptr;
    auto owned = std::move(children_[index]);
    children_.erase(children_.begin() + index);
    owned->parent_ = nullptr;
    // Only this container and those above it lose the count. The child keeps its own, ready to be
    // added wherever it is inserted next.
    countTimelinesDue(owned->timelinesDue(), false);
    childrenChanged();
    if (onStage)
        owned->onStageChanged(false);
    return owned;
}

// Works from the end, so no remaining child shifts. Each returned pointer is dropped, which frees
// that child right after its removal callbacks.
void DisplayObjectContainer::removeChildren()
{
    while (!children_.empty())
        removeChildAt(numChildren() - 1);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const
{
    if (index < 0 || index >= numChildren())
        return nullptr;
    return children_[index].get();
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& n) const
{
    for (auto& c : children_)
        if (c->name == n)
            return c.get();
    return nullptr;
}

// Each child is tested before its subtree, and that subtree before the next sibling, so a match
// deep inside child 0 wins over child 1 itself.
DisplayObject* DisplayObjectContainer::findDescendant(const std::string& n) const
{
    for (auto& c : children_) {
        if (c->name == n)
            return c.get();
        if (auto* cc = dynamic_cast<DisplayObjectContainer*>(c.get()))
            if (auto* f = cc->findDescendant(n))
                return f;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject& child) const
{
    for (int i = 0; i < numChildren(); ++i)
        if (children_[i].get() == &child)
            return i;
    return -1;
}

// The index is the final position, counted after the child is taken out: in A B C D, moving A to 2
// gives B C A D.
void DisplayObjectContainer::setChildIndex(DisplayObject& child, int index)
{
    int from = getChildIndex(child);
    if (from < 0)
        return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index)
        return;
    auto owned = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(owned));
    childrenChanged();
}

void DisplayObjectContainer::swapChildren(DisplayObject& a, DisplayObject& b)
{
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0)
        return;
    std::swap(children_[ia], children_[ib]);
    childrenChanged();
}

// A container counts as containing itself; nullptr gives false.
bool DisplayObjectContainer::contains(const DisplayObject* o) const
{
    for (const DisplayObject* p = o; p; p = p->parent())
        if (p == this)
            return true;
    return false;
}

Rectangle DisplayObjectContainer::boundsThrough(const Matrix& m) const
{
    Rectangle r = DisplayObject::boundsThrough(m);
    for (auto& c : children_) {
        if (c->isMask())
            continue;
        // The child's matrix applies first and then `m`, so the product takes the child's space
        // straight to the target space.
        r = r.unite(c->boundsThrough(m.after(c->localMatrix())));
    }
    return r;
}

bool DisplayObjectContainer::hitTestShapeLocal(double lx, double ly) const
{
    if (hitTestContent(lx, ly))
        return true;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto& c = *it;
        if (c->isMask())
            continue;
        // The inverse takes the point from this space into the child's: for an unscaled, unrotated
        // child at x = 10, a point at x = 15 becomes x = 5.
        Point p = c->localMatrix().inverted().apply({lx, ly});
        if (c->hitTestShapeLocal(p.x, p.y))
            return true;
    }
    return false;
}

void DisplayObjectContainer::onStageChanged(bool onStage)
{
    DisplayObject::onStageChanged(onStage);
    for (auto& c : children_)
        c->onStageChanged(onStage);
}

} // namespace rt
