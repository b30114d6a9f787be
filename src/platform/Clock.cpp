/*
 * Supplies the real clocks and the switch that lets another clock take their place.
 */
#include "platform/Clock.h"

#include <chrono>

namespace rt {

namespace {
int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
Clock* g_clock = nullptr;
} // namespace

SystemClock::SystemClock() : startNs_(steadyNs()) {}

double SystemClock::epochMs() const
{
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

double SystemClock::monotonicMs() const { return double(steadyNs() - startNs_) / 1e6; }

// The fallback is built on the first call, which sets its zero point even if another clock is
// installed then.
Clock& clock()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

// Only the pointer is kept, so the caller must keep the clock alive until it is replaced.
void setClock(Clock* c) { g_clock = c; }

} // namespace rt
