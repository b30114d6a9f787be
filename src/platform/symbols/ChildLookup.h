#pragma once
#include "platform/DisplayObjectContainer.h"

#include <string>
#include <typeinfo>

namespace rt {

// The editor's conventions for named children (assets/symbols/FORMAT.md), applied by every clip
// built from a symbol: a child named `tap_area` is hidden and is its clip's hit area; a child
// whose name ends in `_dummy` is kept only as a spot (Sprite::dummySpot) and never built,
// except `ad_dummy`, which stays as the place of an advert.
inline constexpr const char* TAP_AREA = "tap_area";
inline constexpr const char* AD_DUMMY = "ad_dummy";
bool isDummyName(const std::string& name);

// Code that makes a `tap_area` a button of its own calls this: its clip stops taking it as the
// hit area (also when the timeline builds it again), and it takes the pointer itself, undrawn.
void useTapAreaAsButton(DisplayObject& tapArea);

namespace detail {
// The object found at a dotted path ("panel._in.time_gauge"), or nullptr.
DisplayObject* findChildPath(const DisplayObjectContainer& container, const std::string& path);
std::string describeContainer(const DisplayObjectContainer& container);
std::string typeName(const std::type_info& t);
[[noreturn]] void missingChild(const DisplayObjectContainer& container, const std::string& path);
[[noreturn]] void wrongChildType(const DisplayObjectContainer& container, const std::string& path,
                                 const DisplayObject& found, const std::type_info& wanted);
} // namespace detail

// The named child (or dotted path of children) of an editor-built container, of the type the
// code expects. Meant for construction time: a missing child or one of another type throws
// LoadError naming the container's symbol and the child.
template <class T = DisplayObject>
T& child(const DisplayObjectContainer& container, const std::string& path)
{
    DisplayObject* o = detail::findChildPath(container, path);
    if (!o)
        detail::missingChild(container, path);
    T* typed = dynamic_cast<T*>(o);
    if (!typed)
        detail::wrongChildType(container, path, *o, typeid(T));
    return *typed;
}

// The same without failing: nullptr when it is missing or of another type.
template <class T = DisplayObject>
T* findChild(const DisplayObjectContainer& container, const std::string& path)
{
    return dynamic_cast<T*>(detail::findChildPath(container, path));
}

// Where a `*_dummy` child of an editor-built container stood ("digit1_dummy", or a dotted path
// "panel._in.icon_dummy"), in whole units of its clip. Meant for construction time: a spot the
// symbol lacks throws LoadError naming the symbol and the child.
Point dummySpot(const DisplayObjectContainer& container, const std::string& path);

} // namespace rt
