/*
 * A list of closures behind a mutex: post appends, and drain takes the whole list and runs it.
 */
#include "platform/MainThreadQueue.h"

namespace rt {

MainThreadQueue& MainThreadQueue::instance()
{
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::post(std::function<void()> fn, Owner owner)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back({std::move(fn), std::move(owner)});
}

void MainThreadQueue::drain()
{
    std::vector<Entry> run;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The swap lets closures run without the lock; one that posts again would otherwise block
        // on mutex_.
        run.swap(pending_);
    }
    for (auto& e : run)
        if (e.owner.alive())
            e.fn();
}

bool MainThreadQueue::empty() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.empty();
}

} // namespace rt
