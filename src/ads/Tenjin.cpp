/*
 * These static functions forward to a native extension through one context shared by the whole
 * process. createContext has to succeed first; until then each forwarded call is only logged and
 * dropped. initialize also hooks the application's activation, so later returns to the foreground
 * are reported, and dispose undoes both.
 */
#include "ads/Tenjin.h"

#include "platform/Application.h"
#include "platform/DeviceProfile.h"

#include <memory>

std::function<void(const std::string&)> Tenjin::onDebugLog;

namespace {
struct Binding {
    std::unique_ptr<rt::ExtensionContext> context;
    rt::ListenerId activation = 0;
};

Binding& binding()
{
    // Built at first use, so it does not depend on the order in which static objects of other
    // files are set up.
    static Binding b;
    return b;
}
} // namespace

bool Tenjin::isSupported()
{
    const std::string& maker = rt::DeviceProfile::current().manufacturer;
    return maker.find("iOS") != std::string::npos || maker.find("Android") != std::string::npos;
}

void Tenjin::log(const std::string& text)
{
    if (onDebugLog)
        onDebugLog("[Tenjin] " + text);
}

void Tenjin::createContext()
{
    Binding& b = binding();
    if (!isSupported() || b.context)
        return;
    b.context = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    // The context stays null after a failure, so the next createContext tries again.
    if (!b.context) {
        log("no context for " + std::string(EXTENSION_ID));
        return;
    }
    b.context->onStatus = [](const rt::StatusEvent& e) {
        if (e.code == "Log")
            log(e.level);
    };
}

bool Tenjin::hasContext() { return binding().context != nullptr; }

void Tenjin::call(const char* function, rt::ExtensionArgs args)
{
    Binding& b = binding();
    if (!b.context) {
        log(std::string(function) + " ignored: no context");
        return;
    }
    // Exceptions from the extension end here as a log line, so callers see no difference between a
    // failed call and one that worked.
    try {
        b.context->call(function, args);
    } catch (...) {
        log(std::string(function) + " failed");
    }
}

void Tenjin::initialize(const std::string& token)
{
    call("TWKTenjinInitialize", {token});
    Binding& b = binding();
    // The stored listener id keeps a repeated initialize from adding a second listener, which
    // would report each activation twice.
    if (b.context && !b.activation)
        b.activation = rt::Application::instance().addEventListener(
            rt::Event::ACTIVATE, [](rt::Event&) { call("TWKTenjinAppActivated", {}); }, *b.context);
}

void Tenjin::sendEvent(const std::string& eventName) { call("TWKTenjinSendEvent", {eventName}); }

void Tenjin::sendEventWithValue(const std::string& eventName, std::int32_t value)
{
    // The value travels as text here, 5 as "5", while updateConversionValue passes the number
    // itself.
    call("TWKTenjinSendEventWithValue", {eventName, std::to_string(value)});
}

void Tenjin::registerAppForAdNetworkAttribution() { call("TWKTenjinRegisterAppForAdNetworkAttribution", {}); }

void Tenjin::updateConversionValue(std::int32_t value) { call("TWKTenjinUpdateConversionValue", {value}); }

void Tenjin::dispose()
{
    Binding& b = binding();
    // The listener goes before the context, so no activation is forwarded to a context being
    // closed. With both fields cleared, createContext can start afresh.
    rt::Application::instance().removeEventListener(b.activation);
    b.activation = 0;
    if (b.context)
        b.context->dispose();
    b.context.reset();
}
