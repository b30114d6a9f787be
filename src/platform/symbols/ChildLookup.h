#pragma once
#include "platform/DisplayObjectContainer.h"

#include <string>
#include <typeinfo>

namespace rt {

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

} // namespace rt
