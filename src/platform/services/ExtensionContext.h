#pragma once
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rt {

// A plain value crossing the bridge to an extension's native half: nothing, text, Boolean, real
// or 32-bit integer.
using ExtensionValue = std::variant<std::monostate, std::string, bool, double, std::int32_t>;
using ExtensionArgs = std::vector<ExtensionValue>;

// A status message of a native half: a code (the event word) and a level text (its details).
struct StatusEvent {
    std::string code;
    std::string level;
};

// Readers that answer the type's empty value when the value holds another type.
bool extensionBool(const ExtensionValue& v);
std::string extensionText(const ExtensionValue& v);
double extensionNumber(const ExtensionValue& v); // a real, or an integer widened
std::int32_t extensionInt(const ExtensionValue& v);

// The native half of an extension. It runs on the frame thread; its status messages reach the
// context's listener on a later drain of the frame queue, never inside the call that caused them.
class ExtensionNative : public Object {
public:
    virtual ExtensionValue call(const std::string& function, const ExtensionArgs& args) = 0;

protected:
    void sendStatus(std::string code, std::string level);

private:
    friend class ExtensionContext;
    std::function<void(StatusEvent)> sink_;
};

// One open context of a native extension, the game's only way to its native halves.
class ExtensionContext : public Object {
public:
    using NativeFactory = std::function<std::unique_ptr<ExtensionNative>()>;

    // Null when no native half is installed under `extensionId`.
    static std::unique_ptr<ExtensionContext> createExtensionContext(const std::string& extensionId,
                                                                    const std::string& contextType = "");
    // The folder the extension is installed in; "" for an extension that is not installed.
    static std::string getExtensionDirectory(const std::string& extensionId);
    // The natives createExtensionContext can open; the built-in stand-ins are installed from the
    // start, and restoreBuiltInNatives puts them back after a test replaced or removed one.
    static void installNative(const std::string& extensionId, NativeFactory factory);
    static void removeNative(const std::string& extensionId);
    static void restoreBuiltInNatives();

    ~ExtensionContext() override;

    const std::string& extensionId() const { return extensionId_; }
    const std::string& contextType() const { return contextType_; }
    // Calls the native function by name; nothing comes back from an unknown function or after dispose.
    ExtensionValue call(const std::string& function, const ExtensionArgs& args = {});
    // The status listener; messages that arrive while it is empty are dropped.
    std::function<void(const StatusEvent&)> onStatus;
    // Ends the native half; messages still on their way are dropped.
    void dispose();
    bool disposed() const { return !native_; }
    // The native half itself, for tests that steer a stand-in.
    ExtensionNative* native() const { return native_.get(); }

private:
    ExtensionContext(std::string id, std::string type, std::unique_ptr<ExtensionNative> native);
    void deliver(const StatusEvent& e);

    std::string extensionId_;
    std::string contextType_;
    std::unique_ptr<ExtensionNative> native_;
};

} // namespace rt
