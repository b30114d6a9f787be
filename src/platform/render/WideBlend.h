#pragma once
// Source-over blending of premultiplied pixels widened to 16-bit lanes, four pixels to an AVX2
// register, in the same integer steps as the one-pixel-at-a-time forms: the same pixels come out.
// Only for functions compiled for AVX2 and called where the processor has it.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include <cstdint>

namespace rt::render::wide {

// t / 255, rounded, on each 16-bit lane (t at most 255 * 255).
__attribute__((target("avx2"))) inline __m256i div255x16(__m256i t)
{
    t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Four source pixels faded by a8 (255: not faded) and laid over the four of d.
__attribute__((target("avx2"))) inline __m256i over(__m256i s, __m256i d, uint32_t a8)
{
    if (a8 < 255)
        s = div255x16(_mm256_mullo_epi16(s, _mm256_set1_epi16(short(a8))));
    __m256i ia =
        _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF));
    return _mm256_add_epi16(s, div255x16(_mm256_mullo_epi16(d, ia)));
}

} // namespace rt::render::wide
#endif
