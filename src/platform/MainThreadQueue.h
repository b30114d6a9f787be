#pragma once
#include "platform/Object.h"

#include <functional>
#include <mutex>
#include <vector>

namespace rt {

// The one door from worker threads (HTTP, audio, page fetches) into the game: a worker posts a
// closure, and the stage runs it on the frame thread in its timers phase.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();
    // Callable from any thread; `fn` is dropped unrun when `owner` is gone by the time it is due.
    void post(std::function<void()> fn, Owner owner);
    // Runs everything posted so far, in posting order; what they post waits for the next drain.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    struct Entry {
        std::function<void()> fn;
        Owner owner;
    };
    std::vector<Entry> pending_;
};

} // namespace rt
