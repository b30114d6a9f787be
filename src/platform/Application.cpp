/*
 * Keeps the process-wide record of the app's life and turns platform notices into events for its
 * listeners.
 */
#include "platform/Application.h"

#include "platform/Event.h"

namespace rt {

Application& Application::instance()
{
    static Application app;
    return app;
}

void Application::notify(const char* type)
{
    Event e(type);
    dispatchEvent(e);
}

void Application::notifyActivate()
{
    // Set before the notice goes out, so a listener that asks active() already gets the new state.
    active_ = true;
    notify(Event::ACTIVATE);
}

void Application::notifyDeactivate()
{
    active_ = false;
    notify(Event::DEACTIVATE);
}

void Application::notifyExiting()
{
    exiting_ = true;
    notify(Event::EXITING);
}

void Application::exit(int code)
{
    // The first request wins: exit(2) followed by exit(0) still leaves exit code 2.
    if (exitRequested_)
        return;
    exitRequested_ = true;
    exitCode_ = code;
}

void Application::resetState()
{
    active_ = true;
    exiting_ = false;
    exitRequested_ = false;
    exitCode_ = 0;
    outputFailed_ = false;
    keepAwake_ = true;
}

} // namespace rt
