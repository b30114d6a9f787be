/*
 * Holds the shared on and off state of a display effect, which starts hidden and takes no mouse
 * input. _set and _del switch state and visibility together, and the frame counter is reset in
 * _del.
 */
#include "shell/Effect.h"

#include <cmath>
#include <string>

Effect::Effect()
{
    visible = false;
    mouseEnabled = false;
    mouseChildren = false;
}

void Effect::_set(const std::any&)
{
    stat_ = STAT_ACTIVE;
    visible = true;
}

void Effect::_del()
{
    stat_ = STAT_DEACTIVE;
    visible = false;
    _frameCnt = 0;
}

// Reads a value as a yes or no: false, zero, NaN, null and empty text count as absent. Each type
// must be listed to be tested, because any_cast matches exactly; an unlisted type counts as
// present.
bool Effect::isPresent(const std::any& d)
{
    if (!d.has_value())
        return false;
    if (auto* b = std::any_cast<bool>(&d))
        return *b;
    if (auto* v = std::any_cast<double>(&d))
        return *v != 0 && !std::isnan(*v);
    if (auto* v = std::any_cast<float>(&d))
        return *v != 0 && !std::isnan(*v);
    if (auto* v = std::any_cast<int>(&d))
        return *v != 0;
    if (auto* v = std::any_cast<unsigned>(&d))
        return *v != 0;
    if (auto* v = std::any_cast<long>(&d))
        return *v != 0;
    if (auto* v = std::any_cast<long long>(&d))
        return *v != 0;
    if (auto* s = std::any_cast<std::string>(&d))
        return !s->empty();
    if (auto* s = std::any_cast<const char*>(&d))
        return *s && **s;
    if (auto* p = std::any_cast<std::nullptr_t>(&d))
        return (void)p, false;
    return true;
}
