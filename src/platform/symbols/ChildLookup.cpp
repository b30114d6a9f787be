#include "platform/symbols/ChildLookup.h"

#include "platform/MovieClip.h"
#include "platform/symbols/LoadError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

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
    throw LoadError("child '" + path + "' of " + describeContainer(container) + " is a " + typeName(typeid(found)) +
                    ", not a " + typeName(wanted));
}

} // namespace rt::detail
