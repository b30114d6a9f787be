/*
 * Hands out the installed random source, else a default seeded at first use.
 */
#include "platform/Random.h"

namespace rt {

namespace {
Random* g_random = nullptr;
}

Random& random()
{
    static SeededRandom system{std::random_device{}()};
    return g_random ? *g_random : system;
}

void setRandom(Random* r) { g_random = r; }

} // namespace rt
