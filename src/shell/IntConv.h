#pragma once
#include <cmath>
#include <cstdint>

// Numbers handed to integer parameters are converted the way the game's scripts always did:
// truncated toward zero and wrapped modulo 2^32, NaN and infinities giving 0. Casting an
// out-of-range double in C++ is undefined, so every such conversion goes through here.
inline std::uint32_t toUint32(double v)
{
    if (!std::isfinite(v))
        return 0;
    double r = std::fmod(std::trunc(v), 4294967296.0); // exact for every finite double
    if (r < 0)
        r += 4294967296.0;
    return static_cast<std::uint32_t>(r);
}

inline std::int32_t toInt32(double v)
{
    return static_cast<std::int32_t>(toUint32(v));
}
