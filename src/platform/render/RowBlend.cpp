/*
 * Blends a row of premultiplied pixels over another, with an extra opacity `a8` from 0 to 255. The
 * narrow form works on four pixels at a time with SSE2 and finishes, or does the whole row, one by
 * one; the AVX2 form takes eight and handles the rest through a mask. blendRow() picks a form at
 * run time, while blendRowWide exposes the wide one alone and is null where the processor lacks
 * it.
 */
#include "platform/render/RowBlend.h"

#include "platform/render/PixelMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "platform/render/WideBlend.h"
#define NL_ROW_BLEND_AVX2 1
#endif

namespace rt::render {

void blendRowNarrow(const uint32_t* from, uint32_t* to, int n, uint32_t a8)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Four wholly clear pixels leave the target as it is, without reading it.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s4, zero)) == 0xffff)
            continue;
        // Opaque pixels at full opacity replace the target, so no arithmetic is needed.
        if (a8 == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s4, alphaMask), alphaMask)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), s4);
            continue;
        }
        __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        // Works on two pixels widened to 16 bits a channel, where 255 * 255 still fits. The source
        // is scaled first, because the target's share depends on the scaled alpha: an opaque pixel
        // at a8 128 leaves the target 127 parts of 255.
        auto half = [&](__m128i s, __m128i d) {
            if (a8 < 255)
                s = div255(_mm_mullo_epi16(s, _mm_set1_epi16(short(a8))));
            // The shuffles copy each pixel's alpha, its fourth lane, over all four of its lanes.
            __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF));
            return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, ia)));
        };
        __m128i lo = half(_mm_unpacklo_epi8(s4, zero), _mm_unpacklo_epi8(d4, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s4, zero), _mm_unpackhi_epi8(d4, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        uint32_t p = from[i];
        if (p == 0)
            continue;
        to[i] = over(a8 < 255 ? scale(p, a8) : p, to[i]);
    }
}

#if NL_ROW_BLEND_AVX2
namespace {

// Eight pixels at once, in the same steps as the narrow form: the same pixels come out.
__attribute__((target("avx2"))) inline __m256i over8(__m256i s8, __m256i d8, uint32_t a8)
{
    const __m256i zero = _mm256_setzero_si256();
    // Unpacking and packing both stay within each 128-bit half, so the pixels come back in their
    // own order.
    __m256i lo = wide::over(_mm256_unpacklo_epi8(s8, zero), _mm256_unpacklo_epi8(d8, zero), a8);
    __m256i hi = wide::over(_mm256_unpackhi_epi8(s8, zero), _mm256_unpackhi_epi8(d8, zero), a8);
    return _mm256_packus_epi16(lo, hi);
}

__attribute__((target("avx2"))) void blendRowAvx2(const uint32_t* from, uint32_t* to, int n, uint32_t a8)
{
    const __m256i alphaMask = _mm256_set1_epi32(int(0xff000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        if (_mm256_testz_si256(s8, s8))
            continue;
        // True when every alpha bit is set in all eight pixels.
        if (a8 == 255 && _mm256_testc_si256(s8, alphaMask)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), s8);
            continue;
        }
        __m256i d8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), over8(s8, d8, a8));
    }
    if (i == n)
        return;
    // The last one to seven pixels through a mask: nothing past the row is read or written.
    __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // With three pixels left, lanes 0, 1 and 2 are below 3 and are switched on. The others load as
    // zero and are not stored.
    __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
    __m256i s8 = _mm256_maskload_epi32(reinterpret_cast<const int*>(from + i), mask);
    if (_mm256_testz_si256(s8, s8))
        return;
    __m256i d8 = _mm256_maskload_epi32(reinterpret_cast<const int*>(to + i), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(to + i), mask, over8(s8, d8, a8));
}

} // namespace
#endif

namespace {
using Form = void (*)(const uint32_t*, uint32_t*, int, uint32_t);
Form wideForm()
{
#if NL_ROW_BLEND_AVX2
    // Possibly asked while the program's constructors run, before the library's own asks.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return &blendRowAvx2;
#endif
    return nullptr;
}
} // namespace

// Set while the program's constructors run, so a constructor elsewhere may still see null.
void (*const blendRowWide)(const uint32_t*, uint32_t*, int, uint32_t) = wideForm();

void blendRow(const uint32_t* from, uint32_t* to, int n, uint32_t a8)
{
    // Chosen at the first call and without reading blendRowWide, so blending also works from
    // another constructor before that pointer is set.
    static const Form form = wideForm() ? wideForm() : &blendRowNarrow;
    form(from, to, n, a8);
}

} // namespace rt::render
