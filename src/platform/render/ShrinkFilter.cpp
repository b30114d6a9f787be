#include "platform/render/ShrinkFilter.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::render {

namespace {
// A picture on its way down, rows `width` pixels apart.
struct Plane {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

// Each of the `to` output pixels of a row (or column) of `from` source pixels scaled by k: the
// first source pixel it reads and the weights (in 256ths, at most three) of those it covers.
struct Taps {
    std::vector<int> first;
    std::vector<uint16_t> weight; // three a pixel
};

Taps tapsFor(int from, int to, double k)
{
    Taps t;
    t.first.resize(size_t(to));
    t.weight.assign(size_t(to) * 3, 0);
    for (int i = 0; i < to; ++i) {
        double lo = i / k, hi = (i + 1) / k;
        int j0 = int(std::floor(lo));
        t.first[size_t(i)] = std::min(j0, std::max(0, from - 1));
        double want = 0;
        double w[3] = {0, 0, 0};
        for (int n = 0; n < 3; ++n) {
            int j = j0 + n;
            if (j >= from)
                break;
            double cover = std::min(hi, double(j + 1)) - std::max(lo, double(j));
            w[n] = std::max(0.0, cover) * k;
            want += w[n];
        }
        // Whole weights that add up to the coverage the pixel has, so that a picture of one
        // colour stays that colour.
        int total = int(std::lround(want * 256));
        int sum = 0, widest = 0;
        for (int n = 0; n < 3; ++n) {
            int v = int(std::lround(w[n] * 256));
            t.weight[size_t(i) * 3 + size_t(n)] = uint16_t(v);
            sum += v;
            if (w[n] > w[widest])
                widest = n;
        }
        t.weight[size_t(i) * 3 + size_t(widest)] = uint16_t(int(t.weight[size_t(i) * 3 + size_t(widest)]) + total - sum);
        // The first pixel read may lie past the picture's last one only when nothing is read.
        if (j0 > t.first[size_t(i)])
            std::fill_n(t.weight.begin() + std::ptrdiff_t(i) * 3, 3, uint16_t(0));
    }
    return t;
}

inline uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// The weighted sum of up to three pixels, each channel rounded back to 8 bits.
inline uint32_t mix3(const uint32_t* p[3], const uint16_t* w)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = _mm_set1_epi16(128);
    for (int n = 0; n < 3; ++n) {
        if (!w[n])
            continue;
        __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(*p[n])), zero);
        acc = _mm_add_epi16(acc, _mm_mullo_epi16(v, _mm_set1_epi16(short(w[n]))));
    }
    acc = _mm_srli_epi16(acc, 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(acc, acc)));
#else
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = 128;
        for (int n = 0; n < 3; ++n)
            if (w[n])
                s += channel(*p[n], shift) * w[n];
        out |= (s >> 8) << shift;
    }
    return out;
#endif
}

// Halves the plane across and/or down: each pixel the mean of the two (or four) it covers, those
// past the edge clear.
Plane halve(const uint32_t* src, int width, int height, int stride, bool across, bool down)
{
    Plane out;
    out.width = across ? (width + 1) / 2 : width;
    out.height = down ? (height + 1) / 2 : height;
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    int sx = across ? 2 : 1, sy = down ? 2 : 1, shift = (across ? 1 : 0) + (down ? 1 : 0);
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* r0 = src + size_t(y * sy) * size_t(stride);
        const uint32_t* r1 = down && y * 2 + 1 < height ? r0 + stride : nullptr;
        uint32_t* to = out.pixels.data() + size_t(y) * size_t(out.width);
        int x = 0;
#if defined(__SSE2__)
        if (across && down && r1) {
            const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
            for (; (x + 2) * 2 <= width; x += 2) {
                __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + x * 2));
                __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + x * 2));
                __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
                __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
                lo = _mm_add_epi16(lo, _mm_srli_si128(lo, 8));
                hi = _mm_add_epi16(hi, _mm_srli_si128(hi, 8));
                __m128i sum = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(lo, hi), two), 2);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(sum, sum));
            }
        }
#endif
        for (; x < out.width; ++x) {
            uint32_t p = 0;
            for (int s = 0; s < 32; s += 8) {
                uint32_t sum = 0;
                for (int dy = 0; dy < sy; ++dy) {
                    const uint32_t* r = dy == 0 ? r0 : r1;
                    if (!r)
                        continue;
                    for (int dx = 0; dx < sx; ++dx)
                        if (x * sx + dx < width)
                            sum += channel(r[x * sx + dx], s);
                }
                p |= ((sum + (1u << shift >> 1)) >> shift) << s;
            }
            to[x] = p;
        }
    }
    return out;
}
} // namespace

ShrunkPicture shrinkPicture(ConstPixelView src, double sx, double sy)
{
    ShrunkPicture out;
    if (src.width <= 0 || src.height <= 0 || !(sx > 0) || !(sy > 0))
        return out;
    sx = std::min(sx, 1.0);
    sy = std::min(sy, 1.0);
    // A scale that lands a hair over a whole number of pixels takes no pixel more for it.
    out.width = std::max(1, int(std::ceil(src.width * sx - 1e-6)));
    out.height = std::max(1, int(std::ceil(src.height * sy - 1e-6)));

    const uint32_t* from = src.pixels;
    int w = src.width, h = src.height, stride = src.stride;
    Plane halved;
    while (sx < 0.5 || sy < 0.5) {
        bool across = sx < 0.5, down = sy < 0.5;
        halved = halve(from, w, h, stride, across, down);
        from = halved.pixels.data();
        w = halved.width;
        h = halved.height;
        stride = w;
        sx *= across ? 2 : 1;
        sy *= down ? 2 : 1;
    }

    // Down first, over whole rows, then across.
    Taps rows = tapsFor(h, out.height, sy), cols = tapsFor(w, out.width, sx);
    std::vector<uint32_t> mid(size_t(w) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        const uint16_t* wt = &rows.weight[size_t(y) * 3];
        int j = rows.first[size_t(y)];
        const uint32_t* r[3];
        for (int n = 0; n < 3; ++n)
            r[n] = from + size_t(std::min(j + n, h - 1)) * size_t(stride);
        uint32_t* to = mid.data() + size_t(y) * size_t(w);
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
        for (; x + 4 <= w; x += 4) {
            __m128i lo = half, hi = half;
            for (int n = 0; n < 3; ++n) {
                if (!wt[n])
                    continue;
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[n] + x));
                __m128i k = _mm_set1_epi16(short(wt[n]));
                lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), k));
                hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), k));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                             _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
        }
#endif
        for (; x < w; ++x) {
            const uint32_t* p[3] = {r[0] + x, r[1] + x, r[2] + x};
            to[x] = mix3(p, wt);
        }
    }
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* row = mid.data() + size_t(y) * size_t(w);
        uint32_t* to = out.pixels.data() + size_t(y) * size_t(out.width);
        for (int x = 0; x < out.width; ++x) {
            int j = cols.first[size_t(x)];
            const uint32_t* p[3] = {row + j, row + std::min(j + 1, w - 1), row + std::min(j + 2, w - 1)};
            to[x] = mix3(p, &cols.weight[size_t(x) * 3]);
        }
    }
    return out;
}

} // namespace rt::render
