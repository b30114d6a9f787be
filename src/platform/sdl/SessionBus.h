#pragma once

namespace rt {

// SDL asks the D-Bus session bus for the input method and the screen saver. Where the session
// has no bus, the D-Bus library would start one of its own for the process (a helper program,
// then a daemon), which serves neither and delays the window. While this lives it is told not
// to; SDL, once refused, asks no more, and the programs the game starts later inherit the
// environment as it was.
class NoOwnSessionBus {
public:
    NoOwnSessionBus();
    ~NoOwnSessionBus();
    NoOwnSessionBus(const NoOwnSessionBus&) = delete;
    NoOwnSessionBus& operator=(const NoOwnSessionBus&) = delete;

private:
    bool set_ = false;
};

} // namespace rt
