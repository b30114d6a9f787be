/*
 * Draws bilinear samples of a picture along a row, eight per step, with AVX2. Each step turns
 * eight fixed-point positions into pixel indices, gathers the four neighbours of each, mixes them
 * down and then across, and lays the result over the target. The processor is asked once which
 * form it can run, and samples past the returned count are left for the caller to draw.
 */
#include "platform/render/TurnedRow.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "platform/render/WideBlend.h"
#define NL_TURNED_ROW_AVX2 1
#endif

namespace rt::render {

#if NL_TURNED_ROW_AVX2
namespace {
// a + (b - a) * w / 64 on each 16-bit lane, as the two-at-a-time form mixes.
__attribute__((target("avx2"))) inline __m256i mixToward(__m256i a, __m256i b, __m256i w)
{
    // With w from 0 to 63 the product stays within 255 * 63 = 16065 either way, which fits a
    // signed lane. The arithmetic shift keeps the sign: from 200 toward 100 at 32 gives -3200 / 64
    // = -50, so 150.
    return _mm256_add_epi16(a, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b, a), w), 6));
}

// Four samples in 16-bit lanes (two from each half of the register), faded and laid over the
// four target pixels in the same places of d.
using wide::over;

__attribute__((target("avx2"))) int turnedRowAvx2(const uint32_t* base, int stride, int32_t u, int32_t v, int32_t du,
                                                  int32_t dv, int n, uint32_t a8, uint32_t* dst)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du)));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv)));
    const __m256i stepU = _mm256_set1_epi32(du * 8), stepV = _mm256_set1_epi32(dv * 8);
    const __m256i rows = _mm256_set1_epi32(stride), six = _mm256_set1_epi32(63), zero = _mm256_setzero_si256();
    // The 16-bit unpacking takes pixels 0, 1, 4, 5 (low halves) and 2, 3, 6, 7 (high halves);
    // each sample's weight goes to the four lanes of its pixel.
    const __m256i lowPixels = _mm256_setr_epi32(0, 0, 1, 1, 4, 4, 5, 5);
    const __m256i highPixels = _mm256_setr_epi32(2, 2, 3, 3, 6, 6, 7, 7);
    const int* top = reinterpret_cast<const int*>(base);
    const int* bottom = reinterpret_cast<const int*>(base + stride);
    int done = 0;
    for (; done + 8 <= n; done += 8, U = _mm256_add_epi32(U, stepU), V = _mm256_add_epi32(V, stepV)) {
        // One index serves all four gathers, as the base pointers already carry the step right and
        // down. Nothing is checked against the picture's bounds here.
        __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(V, 16), rows), _mm256_srai_epi32(U, 16));
        __m256i p00 = _mm256_i32gather_epi32(top, at, 4), p10 = _mm256_i32gather_epi32(top + 1, at, 4);
        __m256i p01 = _mm256_i32gather_epi32(bottom, at, 4), p11 = _mm256_i32gather_epi32(bottom + 1, at, 4);
        __m256i any = _mm256_or_si256(_mm256_or_si256(p00, p10), _mm256_or_si256(p01, p11));
        // The loop's own step still runs after this, so the positions move on and the eight count
        // as done.
        if (_mm256_testz_si256(any, any))
            continue; // clear: the target stays as it is
        // The top six bits of the fraction are the weight: position 1.5 is 98304, shifted by 10 it
        // is 96, and masked with 63 it is 32, one half.
        __m256i fx = _mm256_and_si256(_mm256_srli_epi32(U, 10), six);
        __m256i fy = _mm256_and_si256(_mm256_srli_epi32(V, 10), six);
        // Each weight is doubled into both halves of its 32-bit lane, so that repeating the lane
        // twice covers a pixel's four channels.
        fx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
        fy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + done));
        __m256i out[2];
        {
            __m256i wx = _mm256_permutevar8x32_epi32(fx, lowPixels), wy = _mm256_permutevar8x32_epi32(fy, lowPixels);
            __m256i left = mixToward(_mm256_unpacklo_epi8(p00, zero), _mm256_unpacklo_epi8(p01, zero), wy);
            __m256i right = mixToward(_mm256_unpacklo_epi8(p10, zero), _mm256_unpacklo_epi8(p11, zero), wy);
            out[0] = over(mixToward(left, right, wx), _mm256_unpacklo_epi8(d, zero), a8);
        }
        {
            __m256i wx = _mm256_permutevar8x32_epi32(fx, highPixels), wy = _mm256_permutevar8x32_epi32(fy, highPixels);
            __m256i left = mixToward(_mm256_unpackhi_epi8(p00, zero), _mm256_unpackhi_epi8(p01, zero), wy);
            __m256i right = mixToward(_mm256_unpackhi_epi8(p10, zero), _mm256_unpackhi_epi8(p11, zero), wy);
            out[1] = over(mixToward(left, right, wx), _mm256_unpackhi_epi8(d, zero), a8);
        }
        // Packing works within each half of the register just as the unpacking did, so the pixels
        // come out in their old order without a shuffle.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + done), _mm256_packus_epi16(out[0], out[1]));
    }
    return done;
}

using Form = int (*)(const uint32_t*, int, int32_t, int32_t, int32_t, int32_t, int, uint32_t, uint32_t*);
Form wideForm()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? &turnedRowAvx2 : nullptr;
}
} // namespace
#endif

int turnedRowWide(const uint32_t* base, int stride, int32_t u, int32_t v, int32_t du, int32_t dv, int n, uint32_t a8,
                  uint32_t* dst)
{
#if NL_TURNED_ROW_AVX2
    static const Form form = wideForm();
    if (form)
        return form(base, stride, u, v, du, dv, n, a8, dst);
#endif
    (void)base, (void)stride, (void)u, (void)v, (void)du, (void)dv, (void)n, (void)a8, (void)dst;
    // Nothing was drawn, so the whole row is the caller's.
    return 0;
}

} // namespace rt::render
