/*
 * Spreads font preparation over frames: add queues fonts that known_ has not seen, and step hands
 * a few of them to prepare, advancing next_ instead of erasing from the front.
 */
#include "platform/FontWarmup.h"

#include "platform/TextLayout.h"

namespace rt {

FontWarmup::FontWarmup() : prepare([](const Font& f) { TextLayout::prepareFont(f.family, f.size, f.bold); }) {}

FontWarmup& FontWarmup::instance()
{
    static FontWarmup warmup;
    return warmup;
}

void FontWarmup::add(const std::vector<Font>& fonts)
{
    for (const Font& f : fonts)
        if (known_.insert(f).second)
            queue_.push_back(f);
}

void FontWarmup::step()
{
    for (int i = 0; i < PER_FRAME && next_ < queue_.size(); ++i) {
        // Taken off the queue first: a preparation that adds fonts appends behind it.
        Font f = queue_[next_++];
        if (prepare)
            prepare(f);
    }
    // known_ is kept when the queue empties, so a prepared font is not queued again until reset.
    if (next_ == queue_.size()) {
        queue_.clear();
        next_ = 0;
    }
}

void FontWarmup::reset()
{
    queue_.clear();
    next_ = 0;
    known_.clear();
}

} // namespace rt
