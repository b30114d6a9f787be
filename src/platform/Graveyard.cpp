/*
 * Collects dropped objects and destroys them in batches when flushed.
 */
#include "platform/Graveyard.h"

namespace rt {

Graveyard& Graveyard::instance()
{
    static Graveyard g;
    return g;
}

void Graveyard::bury(std::unique_ptr<Object> o)
{
    if (o)
        dead_.push_back(std::move(o));
}

void Graveyard::flush()
{
    while (!dead_.empty()) {
        // Destructors may call bury, so the list being cleared must not be dead_ itself.
        auto batch = std::move(dead_);
        dead_.clear();
        batch.clear();
    }
}

} // namespace rt
