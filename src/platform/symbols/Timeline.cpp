/*
 * Resolves a label by linear scan; the first match wins.
 */
#include "platform/symbols/Timeline.h"

namespace rt {

int Timeline::frameOfLabel(const std::string& label) const
{
    for (auto& [name, frame] : labels)
        if (name == label)
            return frame;
    return 0;
}

} // namespace rt
