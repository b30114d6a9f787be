#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace rt {

// The one door from worker threads (HTTP, audio, page fetches) into the game: a worker posts a
// closure, and the stage runs it on the frame thread in its timers phase.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();
    void post(std::function<void()> fn);
    // Runs everything posted so far, in posting order; what they post waits for the next drain.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

} // namespace rt
