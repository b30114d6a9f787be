/*
 * Keeps listeners sorted by priority and runs those matching an event's type from a snapshot of
 * the list. Removal only marks an entry; purge() erases marked entries and those with dead owners,
 * but not while a dispatch is running, nested ones included.
 */
#include "platform/EventDispatcher.h"

#include "platform/DisplayObject.h"

#include <algorithm>

namespace rt {

namespace {
// Ids start at 1 and are shared by all dispatchers, so 0 is never handed out early on.
ListenerId nextListenerId()
{
    static ListenerId next = 1;
    return next++;
}
} // namespace

DisplayObject* Event::targetObject() const { return dynamic_cast<DisplayObject*>(target); }
DisplayObject* Event::currentTargetObject() const { return dynamic_cast<DisplayObject*>(currentTarget); }

EventDispatcher::~EventDispatcher() = default;

// Inserts before the first entry of lower priority: with 5 and 0 registered, a new 3 goes between
// them and a new 0 goes last.
ListenerId EventDispatcher::addEventListener(const std::string& type, Listener fn, Owner owner, int priority)
{
    auto e = std::make_shared<Entry>(Entry{nextListenerId(), type, std::move(fn), std::move(owner), priority});
    // Higher priority first; equal priority in the order of registration.
    auto pos = std::find_if(listeners_.begin(), listeners_.end(), [&](const auto& o) { return o->priority < priority; });
    listeners_.insert(pos, e);
    return e->id;
}

void EventDispatcher::removeEventListener(ListenerId id)
{
    for (auto& l : listeners_)
        if (l->id == id)
            l->removed = true;
    purge();
}

void EventDispatcher::removeEventListeners(const std::string& type)
{
    for (auto& l : listeners_)
        if (l->type == type)
            l->removed = true;
    purge();
}

void EventDispatcher::removeAllEventListeners()
{
    for (auto& l : listeners_)
        l->removed = true;
    purge();
}

bool EventDispatcher::hasEventListener(const std::string& type) const
{
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) {
        return !l->removed && l->type == type && l->owner.alive();
    });
}

void EventDispatcher::purge()
{
    if (dispatchDepth_ > 0)
        return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const auto& l) { return l->removed || !l->owner.alive(); }),
                     listeners_.end());
}

bool EventDispatcher::dispatchEvent(Event& e)
{
    e.target = this;
    return runListeners(e);
}

bool EventDispatcher::runListeners(Event& e)
{
    if (listeners_.empty())
        return false;
    // The shared pointers keep each entry and its function alive while it runs, even if the list
    // is destroyed meanwhile.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& l : listeners_)
        if (l->type == e.type)
            snapshot.push_back(l);
    if (snapshot.empty())
        return false;
    auto life = lifeToken();
    bool ran = false;
    ++dispatchDepth_;
    // `propagationStopped` is not consulted here, so the other listeners of this object still run
    // after stopPropagation().
    for (auto& l : snapshot) {
        if (l->removed)
            continue;
        if (!l->owner.alive()) {
            l->removed = true;
            continue;
        }
        e.currentTarget = this;
        l->fn(e);
        ran = true;
        // The listener may have destroyed this dispatcher: touch nothing of it then.
        if (life.expired())
            return ran;
    }
    // Reached only while this object lives; the early return above skips it because the counter is
    // gone with the object.
    --dispatchDepth_;
    purge();
    return ran;
}

} // namespace rt
