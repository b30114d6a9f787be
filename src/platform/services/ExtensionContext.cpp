/*
 * Connects the game to native extension halves through a table of factories keyed by extension id.
 * Creating a context runs the factory and gives the new native a sink; statuses sent into it are
 * posted to the main thread queue and reach onStatus through deliver(). Calls go straight to the
 * native and return its value directly. Disposal cuts the sink and destroys the native, after
 * which calls give an empty value.
 */
#include "platform/services/ExtensionContext.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/services/MaxStandIn.h"
#include "platform/services/TenjinStandIn.h"

#include <map>

namespace rt {

namespace {

std::map<std::string, ExtensionContext::NativeFactory> builtIns()
{
    return {
        {MaxStandIn::EXTENSION_ID, [] { return std::make_unique<MaxStandIn>(); }},
        {TenjinStandIn::EXTENSION_ID, [] { return std::make_unique<TenjinStandIn>(); }},
    };
}

std::map<std::string, ExtensionContext::NativeFactory>& natives()
{
    // Filled on first use, so it is ready however early another file asks for it.
    static std::map<std::string, ExtensionContext::NativeFactory> n = builtIns();
    return n;
}

} // namespace

bool extensionBool(const ExtensionValue& v)
{
    const bool* b = std::get_if<bool>(&v);
    return b && *b;
}

std::string extensionText(const ExtensionValue& v)
{
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

double extensionNumber(const ExtensionValue& v)
{
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&v))
        return *i;
    return 0;
}

std::int32_t extensionInt(const ExtensionValue& v)
{
    const std::int32_t* i = std::get_if<std::int32_t>(&v);
    return i ? *i : 0;
}

void ExtensionNative::sendStatus(std::string code, std::string level)
{
    // The sink is empty until the context's constructor sets it, so a status sent from a native's
    // own constructor is dropped.
    if (sink_)
        sink_({std::move(code), std::move(level)});
}

std::unique_ptr<ExtensionContext> ExtensionContext::createExtensionContext(const std::string& extensionId,
                                                                           const std::string& contextType)
{
    auto it = natives().find(extensionId);
    // An id can be present with an empty factory, and calling that would throw.
    if (it == natives().end() || !it->second)
        return nullptr;
    auto native = it->second();
    if (!native)
        return nullptr;
    // The constructor is private, which rules out make_unique; it also dereferences the native,
    // hence the null check above.
    return std::unique_ptr<ExtensionContext>(new ExtensionContext(extensionId, contextType, std::move(native)));
}

std::string ExtensionContext::getExtensionDirectory(const std::string& extensionId)
{
    if (natives().count(extensionId) == 0)
        return {};
    return Paths::installDir() + "/extensions/" + extensionId;
}

void ExtensionContext::installNative(const std::string& extensionId, NativeFactory factory)
{
    // Replaces an earlier factory for the same id; contexts already open keep the native they
    // have.
    natives()[extensionId] = std::move(factory);
}

void ExtensionContext::removeNative(const std::string& extensionId) { natives().erase(extensionId); }

void ExtensionContext::restoreBuiltInNatives() { natives() = builtIns(); }

ExtensionContext::ExtensionContext(std::string id, std::string type, std::unique_ptr<ExtensionNative> native)
    : extensionId_(std::move(id)), contextType_(std::move(type)), native_(std::move(native))
{
    native_->sink_ = [this](StatusEvent e) {
        MainThreadQueue::instance().post([this, e = std::move(e)] { deliver(e); }, *this);
    };
}

ExtensionContext::~ExtensionContext() { dispose(); }

ExtensionValue ExtensionContext::call(const std::string& function, const ExtensionArgs& args)
{
    if (!native_)
        return {};
    return native_->call(function, args);
}

void ExtensionContext::dispose()
{
    if (!native_)
        return;
    // Cleared first, so a status sent while the native is being destroyed is not posted.
    native_->sink_ = nullptr;
    native_.reset();
}

void ExtensionContext::deliver(const StatusEvent& e)
{
    // Checked on delivery, since dispose() may have run or the listener been removed after the
    // message was queued.
    if (native_ && onStatus)
        onStatus(e);
}

} // namespace rt
