#pragma once
#include <memory>

struct SDL_Window;
union SDL_Event;

namespace rt {

// Watches the window's X11 connection for a loss from outside: the window destroyed by another
// client or by the display server, or the connection to it cut. Xlib would end the process with
// an X error; here the loss only marks the window as gone (later X errors about it are ignored
// and calls on a cut connection do nothing), so that the game closes through its quit path as
// when the window is closed. One window at a time; restores Xlib's handlers when it dies.
class X11Watch {
public:
    // Nothing to watch (nullptr) when the window is not shown through X11.
    static std::unique_ptr<X11Watch> attach(SDL_Window* window);
    ~X11Watch();
    X11Watch(const X11Watch&) = delete;
    X11Watch& operator=(const X11Watch&) = delete;

    // Takes in the window system's own events (SDL's SDL_SYSWMEVENT).
    void handle(const SDL_Event& e);
    bool lost() const;
    // The connection itself is gone: SDL must not be asked to take the window down, since it
    // would wait forever for the server's answer.
    bool cut() const;
    // Waits for the answers to what was sent so far, so that their errors reach the watch: SDL
    // puts Xlib's own handlers back before it closes the display.
    void settle();

    // What Xlib's handlers, which take no context, see of the watch in use.
    struct State;

private:
    X11Watch() = default;
    std::unique_ptr<State> state_;
};

} // namespace rt
