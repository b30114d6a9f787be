#pragma once
#include "platform/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

using TimerId = std::uint64_t;

// One-shot delayed calls and repeating timers on the monotonic clock. The stage runs what is due
// once per pass of its loop; calls added during a pass wait for the next pass, and a call whose
// owner died is dropped unrun.
//
// NOTE: during a pass every delay counts from the time the pass began, not from the moment of
// the call, so how long the pass's own work takes never moves a call into another frame: the
// window and the headless runner deliver every call in the same frame.
class Scheduler {
public:
    static Scheduler& instance();

    // Runs `fn` once, `delayMs` from now, unless `owner` is gone by then.
    TimerId setTimeout(std::function<void()> fn, double delayMs, Owner owner);
    // Runs `fn` every `intervalMs` until cleared or `owner` is gone.
    TimerId setInterval(std::function<void()> fn, double intervalMs, Owner owner);
    void clear(TimerId id);
    bool pending(TimerId id) const;

    // Runs every call due at `nowMs`, in order of due time, then of creation.
    void runDue(double nowMs);
    // The stage's pass: while it runs, "now" is `nowMs`; outside a pass it is the clock's time.
    void beginPass(double nowMs);
    void endPass();
    double now() const;
    // The earliest due time, or a negative value when nothing waits.
    double nextDue() const;
    std::size_t size() const { return entries_.size(); }
    void clearAll();

private:
    struct Entry {
        TimerId id;
        double due;
        double interval; // 0 for one-shot
        std::function<void()> fn;
        Owner owner;
        bool cancelled = false;
    };
    TimerId add(std::function<void()> fn, double delay, double interval, Owner owner);
    std::vector<std::shared_ptr<Entry>> entries_;
    TimerId nextId_ = 1;
    std::optional<double> passTime_;
};

// The platform's timer object: a delay, a repeat count (0 = forever), start, stop, reset and
// "timer" / "timerComplete" events. It can be re-armed with a new delay while stopped or running.
class Timer : public EventDispatcher {
public:
    explicit Timer(double delayMs, int repeatCount = 0) : delay_(delayMs), repeatCount_(repeatCount) {}
    ~Timer() override;

    void start();
    void stop();
    void reset();
    bool running() const { return id_ != 0; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    void setDelay(double ms);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }

private:
    void fire();
    double delay_;
    int repeatCount_;
    int count_ = 0;
    TimerId id_ = 0;
};

} // namespace rt
