/*
 * Keeps delayed calls as shared entries and runs the due ones when runDue is called. Clearing a
 * call only marks its entry, and the sweep at the end of runDue removes it, so a running call may
 * clear itself or others. Timer holds at most one repeating entry at a time and turns its calls
 * into events.
 */
#include "platform/Scheduler.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace rt {

Scheduler& Scheduler::instance()
{
    static Scheduler s;
    return s;
}

TimerId Scheduler::add(std::function<void()> fn, double delay, double interval, Owner owner)
{
    TimerId id = nextId_++;
    entries_.push_back(std::make_shared<Entry>(
        Entry{id, now() + std::max(0.0, delay), interval, std::move(fn), std::move(owner)}));
    return id;
}

TimerId Scheduler::setTimeout(std::function<void()> fn, double delayMs, Owner owner)
{
    return add(std::move(fn), delayMs, 0, std::move(owner));
}

// The lower bound also keeps the interval above 0, which runDue takes as the mark of a one-shot
// call.
TimerId Scheduler::setInterval(std::function<void()> fn, double intervalMs, Owner owner)
{
    // An interval of 0 would spin; the platform runs it at most once per pass.
    return add(std::move(fn), intervalMs, std::max(intervalMs, 1e-3), std::move(owner));
}

void Scheduler::clear(TimerId id)
{
    for (auto& e : entries_)
        if (e->id == id)
            e->cancelled = true;
}

bool Scheduler::pending(TimerId id) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e->id == id && !e->cancelled; });
}

void Scheduler::runDue(double nowMs)
{
    // Collected before anything runs: calls may append to entries_, and the shared pointers keep
    // these entries alive meanwhile.
    std::vector<std::shared_ptr<Entry>> due;
    for (auto& e : entries_)
        if (!e->cancelled && e->due <= nowMs)
            due.push_back(e);
    std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due < b->due; });
    for (auto& e : due) {
        // An earlier call in this batch may have cleared this one.
        if (e->cancelled)
            continue;
        if (!e->owner.alive()) {
            e->cancelled = true;
            continue;
        }
        // Rescheduled before the call, skipping missed turns: due 100, interval 40, now 190 gives
        // 100 + 40 * 3 = 220, one call instead of three.
        if (e->interval > 0)
            e->due += e->interval * std::max(1.0, std::floor((nowMs - e->due) / e->interval) + 1);
        else
            e->cancelled = true;
        auto fn = e->fn; // the call may clear itself
        fn();
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->cancelled; }), entries_.end());
}

void Scheduler::beginPass(double nowMs) { passTime_ = nowMs; }
void Scheduler::endPass() { passTime_.reset(); }
double Scheduler::now() const { return passTime_ ? *passTime_ : clock().monotonicMs(); }

double Scheduler::nextDue() const
{
    double best = -1;
    for (auto& e : entries_)
        if (!e->cancelled && (best < 0 || e->due < best))
            best = e->due;
    return best;
}

void Scheduler::clearAll() { entries_.clear(); }

Timer::~Timer()
{
    if (id_)
        Scheduler::instance().clear(id_);
}

void Timer::start()
{
    if (id_)
        return;
    id_ = Scheduler::instance().setInterval([this] { fire(); }, delay_, *this);
}

void Timer::stop()
{
    if (id_)
        Scheduler::instance().clear(id_);
    // Ids start at 1, so 0 can mean "not running".
    id_ = 0;
}

void Timer::reset()
{
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms)
{
    delay_ = ms;
    // The new delay counts in full from now; count_ is kept.
    if (id_) {
        stop();
        start();
    }
}

void Timer::fire()
{
    ++count_;
    // A listener may destroy this timer, so the token is checked before any member is touched
    // again.
    auto life = lifeToken();
    dispatchEvent(Event::TIMER);
    if (life.expired())
        return;
    if (repeatCount_ > 0 && count_ >= repeatCount_) {
        // Stopped first, so that a timerComplete listener sees it idle and can start it again.
        stop();
        dispatchEvent(Event::TIMER_COMPLETE);
    }
}

} // namespace rt
