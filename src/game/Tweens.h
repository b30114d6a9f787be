#pragma once
#include "platform/Tween.h"

#include <initializer_list>

// The tweens of the main screen's pieces are fire-and-forget tweens of the runner, held weakly.
namespace Tweens {

// Stops a tween where it is and drops its end action; the handle is cleared.
inline void stop(rt::WeakRef<rt::Tween>& t)
{
    if (auto* p = t.get()) {
        p->onFinish = nullptr;
        p->stop();
    }
    t.reset();
}

inline void stop(std::initializer_list<rt::WeakRef<rt::Tween>*> ts)
{
    for (auto* t : ts)
        stop(*t);
}

} // namespace Tweens
