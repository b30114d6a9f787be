#pragma once
#include <cmath>
#include <cstdint>

// The game's int and uint fields wrap at 32 bits. A double is truncated toward zero and reduced
// modulo 2^32, NaN and infinities giving 0; a plain cast of an out-of-range double is undefined.
inline uint32_t toUint32(double v)
{
    if (!std::isfinite(v))
        return 0;
    double t = std::trunc(v);
    double m = std::fmod(t, 4294967296.0); // exact for every finite double
    if (m < 0)
        m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

inline int32_t toInt32(double v) { return static_cast<int32_t>(toUint32(v)); }
