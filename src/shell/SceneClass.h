#pragma once
#include <functional>
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
}
class IFScene;

// A scene "class" as the scene controller registers and compares it: a printable name and a way
// to build the scene with no arguments. Identity is the object's address; each scene keeps one.
struct SceneClass {
    std::string name;
    // The scene as a display object that also implements IFScene.
    std::function<std::unique_ptr<rt::DisplayObject>()> make;
};
