/*
 * Finds named children of symbol-built containers and words the errors when they are absent or of
 * the wrong type. The child and findChild templates rest on findChildPath, which walks dotted
 * names one container at a time; dummySpot uses the same walk to reach the holder and then asks it
 * for a recorded position.
 */
#include "platform/symbols/ChildLookup.h"

#include "platform/MovieClip.h"
#include "platform/symbols/LoadError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace rt {

bool isDummyName(const std::string& n)
{
    // The bare name "_dummy" does not count, since something must stand before the suffix:
    // "icon_dummy" does, "ad_dummy" is excepted.
    static const std::string suffix = "_dummy";
    return n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0 && n != AD_DUMMY;
}

void useTapAreaAsButton(DisplayObject& tapArea)
{
    auto* owner = dynamic_cast<Sprite*>(tapArea.parent());
    // Set before the early return below, so the clip remembers the choice even if this object is
    // not its current hit area.
    if (auto* clip = dynamic_cast<MovieClip*>(owner))
        clip->tapAreaIsButton = true;
    if (!owner || owner->hitArea.get() != &tapArea)
        return;
    owner->hitArea.reset();
    // NOTE: an object with alpha 0 still takes the pointer; a hidden one does not.
    tapArea.visible = true;
    tapArea.alpha = 0;
}

Point dummySpot(const DisplayObjectContainer& container, const std::string& path)
{
    size_t dot = path.rfind('.');
    const DisplayObjectContainer* holder = &container;
    // For "panel._in.icon_dummy" the holder is "panel._in" and the spot "icon_dummy". A missing
    // holder becomes null and ends in the same error as a missing spot.
    if (dot != std::string::npos)
        holder = findChild<DisplayObjectContainer>(container, path.substr(0, dot));
    auto* sprite = dynamic_cast<const Sprite*>(holder);
    std::optional<Point> spot = sprite ? sprite->dummySpot(path.substr(dot == std::string::npos ? 0 : dot + 1)) : std::nullopt;
    if (!spot)
        throw LoadError(detail::describeContainer(container) + " has no dummy '" + path + "'");
    return *spot;
}

} // namespace rt

namespace rt::detail {

DisplayObject* findChildPath(const DisplayObjectContainer& container, const std::string& path)
{
    const DisplayObjectContainer* c = &container;
    size_t start = 0;
    while (c) {
        size_t dot = path.find('.', start);
        DisplayObject* o = c->getChildByName(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (!o || dot == std::string::npos)
            return o;
        // A name in the middle of the path that is no container makes c null, which ends the loop
        // with nullptr.
        c = dynamic_cast<const DisplayObjectContainer*>(o);
        start = dot + 1;
    }
    return nullptr;
}

std::string describeContainer(const DisplayObjectContainer& container)
{
    std::string out;
    if (auto* clip = dynamic_cast<const MovieClip*>(&container); clip && !clip->symbolName().empty())
        out = "symbol '" + clip->symbolName() + "'";
    else
        out = "container";
    if (!container.name.empty())
        out += " (named '" + container.name + "')";
    return out;
}

std::string typeName(const std::type_info& t)
{
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(t.name());
}

void missingChild(const DisplayObjectContainer& container, const std::string& path)
{
    throw LoadError(describeContainer(container) + " has no child '" + path + "'");
}

void wrongChildType(const DisplayObjectContainer& container, const std::string& path, const DisplayObject& found,
                    const std::type_info& wanted)
{
    // typeid on the reference gives the object's actual class, not DisplayObject, so the message
    // tells what really stands at that path.
    throw LoadError("child '" + path + "' of " + describeContainer(container) + " is a " + typeName(typeid(found)) +
                    ", not a " + typeName(wanted));
}

} // namespace rt::detail
