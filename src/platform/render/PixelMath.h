#pragma once
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Premultiplied ARGB arithmetic shared by the blitters, exact to the rounding of x * a / 255.
namespace rt::render {

constexpr uint32_t RB = 0x00ff00ff;

// Exact x * a / 255 on the two 8-bit lanes of `x & RB`.
inline uint32_t mulLanes(uint32_t lanes, uint32_t a)
{
    uint32_t t = lanes * a + 0x00800080u;
    return ((t + ((t >> 8) & RB)) >> 8) & RB;
}

inline uint32_t scale(uint32_t p, uint32_t a) { return mulLanes(p & RB, a) | (mulLanes((p >> 8) & RB, a) << 8); }

inline uint32_t over(uint32_t s, uint32_t d)
{
    uint32_t sa = s >> 24;
    if (sa == 255)
        return s;
    return s + scale(d, 255 - sa);
}

#if defined(__SSE2__)
// x / 255 rounded, on each 16-bit lane holding at most 255 * 255.
inline __m128i div255(__m128i t)
{
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
#endif

} // namespace rt::render
