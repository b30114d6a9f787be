#pragma once
#include "platform/Event.h"
#include "platform/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

using ListenerId = std::uint64_t;
using Listener = std::function<void(Event&)>;

// Listeners by event type. Every listener names its owner (see Owner); once the owner is gone
// the listener is dropped unrun. Listeners added during a dispatch wait for the next one;
// listeners removed during it are skipped.
class EventDispatcher : public Object {
public:
    ~EventDispatcher() override;

    // `owner`: whose members `fn` touches; higher `priority` runs first.
    ListenerId addEventListener(const std::string& type, Listener fn, Owner owner, int priority = 0);
    void removeEventListener(ListenerId id);
    void removeEventListeners(const std::string& type);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;

    // Runs the listeners of this object only (no bubbling). Returns false when none ran.
    bool dispatchEvent(Event& e);
    bool dispatchEvent(const std::string& type)
    {
        Event e(type);
        return dispatchEvent(e);
    }

protected:
    // The listeners of one object for one dispatch; used by the display tree to bubble.
    bool runListeners(Event& e);

private:
    struct Entry {
        ListenerId id;
        std::string type;
        Listener fn;
        Owner owner;
        int priority;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> listeners_;
    int dispatchDepth_ = 0;
    void purge();
};

} // namespace rt
