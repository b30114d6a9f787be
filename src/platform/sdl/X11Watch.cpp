#include "platform/sdl/X11Watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace rt {

struct X11Watch::State {
    Display* display = nullptr;
    Window window = 0;
    bool lost = false;
    bool cut = false;
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIOError = nullptr;
};

namespace {
// Xlib's handlers take no context: the one watch in use.
X11Watch::State* g_watched = nullptr;

int onError(Display* d, XErrorEvent* e)
{
    X11Watch::State* w = g_watched;
    if (w && d == w->display && (w->lost || e->resourceid == w->window)) {
        w->lost = true;
        return 0;
    }
    return w && w->previousError ? w->previousError(d, e) : 0;
}

int onIOError(Display* d)
{
    X11Watch::State* w = g_watched;
    if (w && d == w->display) {
        w->lost = w->cut = true;
        return 0;
    }
    return w && w->previousIOError ? w->previousIOError(d) : 0;
}

// Called after onIOError in place of Xlib's exit(1). Returning leaves the connection marked dead:
// every later call on it returns at once.
void onIOErrorExit(Display*, void*) {}
} // namespace

std::unique_ptr<X11Watch> X11Watch::attach(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (g_watched || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    std::unique_ptr<X11Watch> watch(new X11Watch());
    watch->state_ = std::make_unique<State>();
    State& s = *watch->state_;
    s.display = info.info.x11.display;
    s.window = info.info.x11.window;
    g_watched = &s;
    s.previousError = XSetErrorHandler(onError);
    s.previousIOError = XSetIOErrorHandler(onIOError);
    XSetIOErrorExitHandler(s.display, onIOErrorExit, nullptr);
    // The window's destruction arrives as an X event of its own.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return watch;
}

X11Watch::~X11Watch()
{
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    XSetErrorHandler(state_->previousError);
    XSetIOErrorHandler(state_->previousIOError);
    g_watched = nullptr;
}

void X11Watch::handle(const SDL_Event& e)
{
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == state_->window)
        state_->lost = true;
}

bool X11Watch::lost() const { return state_->lost; }
bool X11Watch::cut() const { return state_->cut; }

void X11Watch::settle() { XSync(state_->display, False); }

} // namespace rt
