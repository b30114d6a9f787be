#pragma once
#include <memory>

// A scene's child field, whether the scene holds it as a pointer or as a reference.
namespace SceneRef {

template <class T>
T& of(T* p)
{
    return *p;
}
template <class T>
T& of(T& r)
{
    return r;
}
template <class T>
T& of(const std::unique_ptr<T>& p)
{
    return *p;
}

} // namespace SceneRef
