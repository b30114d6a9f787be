#pragma once
#include "platform/DisplayObject.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {

// A display object with an ordered list of owned children (index 0 is drawn first).
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    bool mouseChildren = true;

    template <class T>
    T& addChild(std::unique_ptr<T> child)
    {
        T& ref = *child;
        insertChild(std::move(child), -1);
        return ref;
    }
    template <class T>
    T& addChildAt(std::unique_ptr<T> child, int index)
    {
        T& ref = *child;
        insertChild(std::move(child), index);
        return ref;
    }
    // Moves an object that already has a parent (possibly another one) here, on top.
    DisplayObject& reparent(DisplayObject& child, int index = -1);

    std::unique_ptr<DisplayObject> removeChild(DisplayObject& child);
    std::unique_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();

    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObject* getChildAt(int index) const;
    // First child with that name, or nullptr.
    DisplayObject* getChildByName(const std::string& name) const;
    // The same at any depth below (depth first, in child order).
    DisplayObject* findDescendant(const std::string& name) const;
    int getChildIndex(const DisplayObject& child) const;
    void setChildIndex(DisplayObject& child, int index);
    void swapChildren(DisplayObject& a, DisplayObject& b);
    bool contains(const DisplayObject* o) const;

    const std::vector<std::unique_ptr<DisplayObject>>& children() const { return children_; }

    bool isContainer() const override { return true; }
    Drawn drawnAs() const override { return Drawn::Container; }
    Rectangle boundsThrough(const Matrix& m) const override;
    bool hitTestShapeLocal(double lx, double ly) const override;
    void onStageChanged(bool onStage) override;

    // Called after the child list changed (timelines keep their own bookkeeping in step).
    virtual void childrenChanged() {}

protected:
    // Frees every child, each with its parent pointer cut first. A subclass whose own members
    // its children may still use calls it from its destructor, before those members go.
    void destroyChildren();

private:
    void insertChild(std::unique_ptr<DisplayObject> child, int index);
    std::vector<std::unique_ptr<DisplayObject>> children_;
};

} // namespace rt
