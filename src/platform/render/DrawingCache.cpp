#include "platform/render/DrawingCache.h"

#include "platform/DisplayObject.h"

#include <cairo.h>

namespace rt::render {

namespace {
constexpr uint64_t KEEP_FRAMES = 120;
}

void DrawingCache::Entry::dropPictures()
{
    for (auto*& s : phase) {
        if (s)
            cairo_surface_destroy(s);
        s = nullptr;
    }
    for (auto& parts : partPhase) {
        for (cairo_surface_t* s : parts)
            cairo_surface_destroy(s);
        parts.clear();
    }
    if (turn)
        cairo_pattern_destroy(turn);
    turn = nullptr;
}

DrawingCache::~DrawingCache()
{
    for (auto& [k, e] : entries_)
        e.dropPictures();
}

DrawingCache::Entry& DrawingCache::entryFor(const DisplayObject& owner)
{
    Entry& e = entries_[&owner];
    if (e.life.expired()) {
        // New, or a dead object's address handed to a new one.
        e.dropPictures();
        e = Entry{};
        e.life = owner.lifeToken();
    }
    e.lastUse = frame_;
    return e;
}

void DrawingCache::endFrame()
{
    ++frame_;
    if (frame_ % 30 != 0)
        return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.life.expired() || frame_ - it->second.lastUse > KEEP_FRAMES) {
            it->second.dropPictures();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace rt::render
