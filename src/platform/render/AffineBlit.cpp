#include "platform/render/AffineBlit.h"

#include "platform/render/PixelMath.h"
#include "platform/render/RowBlend.h"
#include "platform/render/TurnedRow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::render {

namespace {
// Weighted mix of two pixels, w in 0..256 towards `b`.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w)
{
    uint32_t iw = 256 - w;
    uint32_t rb = (((a & RB) * iw + (b & RB) * w) >> 8) & RB;
    uint32_t ag = ((((a >> 8) & RB) * iw + ((b >> 8) & RB) * w) >> 8) & RB;
    return rb | (ag << 8);
}

// The range of x (pixel centres x + 0.5) where start + x * step stays inside [lo, hi).
inline void narrow(double start, double step, double lo, double hi, double& xs, double& xe)
{
    if (step == 0) {
        if (start < lo || start >= hi)
            xe = xs - 1;
        return;
    }
    double a = (lo - start) / step, b = (hi - start) / step;
    if (a > b)
        std::swap(a, b);
    xs = std::max(xs, a);
    xe = std::min(xe, b);
}

#if defined(__SSE2__)
// Bilinear weights kept to 6 bits (a 64th of a pixel), as 8 equal 16-bit lanes each.
struct WeightTable {
    __m128i w[65];
    WeightTable()
    {
        for (int i = 0; i <= 64; ++i)
            w[i] = _mm_set1_epi16(short(i));
    }
};
const WeightTable WEIGHTS;

// a + (b - a) * w / 64 on each 16-bit lane: the sampler's mix of two neighbours.
inline __m128i mixToward(__m128i a, __m128i b, __m128i w)
{
    return _mm_add_epi16(a, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, a), w), 6));
}

// Two samples (16-bit lanes) faded by a8 and laid over the two target pixels in the low half
// of d8; the pixels come out in the low half.
inline __m128i overPair(__m128i h, uint32_t a8, __m128i d8)
{
    if (a8 < 255)
        h = div255(_mm_mullo_epi16(h, _mm_set1_epi16(short(a8))));
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflehi_epi16(_mm_shufflelo_epi16(h, 0xFF), 0xFF));
    __m128i d = _mm_unpacklo_epi8(d8, _mm_setzero_si128());
    h = _mm_add_epi16(h, div255(_mm_mullo_epi16(d, ia)));
    return _mm_packus_epi16(h, h);
}

// Source-over of a bilinear sample whose four pixels lie inside the picture: r0 points at the
// top-left one, `stride` pixels above the bottom row; fx and fy are 0..63.
inline uint32_t bilinearOverSse2(const uint32_t* r0, int stride, uint32_t fx, uint32_t fy, uint32_t a8, uint32_t d)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i t8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0));
    __m128i b8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + stride));
    if (_mm_cvtsi128_si64(_mm_or_si128(t8, b8)) == 0)
        return d;
    __m128i top = _mm_unpacklo_epi8(t8, zero);
    __m128i bot = _mm_unpacklo_epi8(b8, zero);
    // top + (bottom - top) * fy, then the same across.
    __m128i v = mixToward(top, bot, WEIGHTS.w[fy]);
    __m128i h = mixToward(v, _mm_srli_si128(v, 8), WEIGHTS.w[fx]);
    if (a8 < 255)
        h = div255(_mm_mullo_epi16(h, _mm_set1_epi16(short(a8))));
    // The alpha is spread across the lanes without a trip through a general register, which
    // would sit on every pixel's critical path.
    uint32_t sa = uint32_t(_mm_extract_epi16(h, 3));
    if (sa == 0)
        return d;
    if (sa < 255) {
        __m128i dd = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d)), zero);
        __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(h, 0xFF));
        h = _mm_add_epi16(h, div255(_mm_mullo_epi16(dd, ia)));
    }
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(h, h)));
}

// Two neighbouring pixels at once, both samples inside the picture: a and b point at their
// top-left source pixels, dst at the pair on the target.
inline void bilinearOverPairSse2(const uint32_t* a, const uint32_t* b, int stride, uint32_t fxa, uint32_t fya,
                                 uint32_t fxb, uint32_t fyb, uint32_t a8, uint32_t* dst)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i ta = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    __m128i ba = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + stride));
    __m128i tb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b));
    __m128i bb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + stride));
    if (_mm_cvtsi128_si64(_mm_or_si128(_mm_or_si128(ta, ba), _mm_or_si128(tb, bb))) == 0)
        return;
    auto down = [&](__m128i t8, __m128i b8, uint32_t fy) {
        return mixToward(_mm_unpacklo_epi8(t8, zero), _mm_unpacklo_epi8(b8, zero), WEIGHTS.w[fy]);
    };
    __m128i va = down(ta, ba, fya), vb = down(tb, bb, fyb);
    __m128i wx = _mm_unpacklo_epi64(WEIGHTS.w[fxa], WEIGHTS.w[fxb]);
    __m128i h = mixToward(_mm_unpacklo_epi64(va, vb), _mm_unpackhi_epi64(va, vb), wx);
    __m128i d8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), overPair(h, a8, d8));
}

// One row of a picture only scaled (neither turned nor mirrored), the same samples as the pair
// above gives: every sample of the row reads the same two source rows at the same height, so
// they are mixed down once per source pixel into `mixed` (four 16-bit lanes a pixel) and each
// sample only mixes across. u and du are 16.16 positions of each sample's left pixel.
inline void scaledRowSse2(const uint32_t* top, int stride, uint32_t fy, int32_t u, int32_t du, int n, uint32_t a8,
                          uint32_t* dst, std::vector<uint64_t>& mixed)
{
    const __m128i zero = _mm_setzero_si128();
    int first = u >> 16, last = (u + (n - 1) * du) >> 16;
    int span = last - first + 2;
    mixed.resize(size_t(span) + 1);
    const uint32_t* t = top + first;
    int j = 0;
    for (; j + 1 < span; j += 2) {
        __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + j)), zero);
        __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + j + stride)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed.data() + j), mixToward(a, b, WEIGHTS.w[fy]));
    }
    if (j < span) {
        __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t[j])), zero);
        __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(t[j + stride])), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(mixed.data() + j), mixToward(a, b, WEIGHTS.w[fy]));
    }
    const uint64_t* m = mixed.data() - first;
    int i = 0;
    for (; i + 1 < n; i += 2, u += 2 * du) {
        int32_t ub = u + du;
        __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + (u >> 16)));
        __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + (ub >> 16)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(pa, pb), zero)) == 0xffff)
            continue; // clear: the target stays as it is
        __m128i wx = _mm_unpacklo_epi64(WEIGHTS.w[uint32_t(u >> 10) & 63], WEIGHTS.w[uint32_t(ub >> 10) & 63]);
        __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i));
        __m128i h = mixToward(_mm_unpacklo_epi64(pa, pb), _mm_unpackhi_epi64(pa, pb), wx);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), overPair(h, a8, d));
    }
    if (i < n) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + (u >> 16)));
        __m128i d = _mm_cvtsi32_si128(int(dst[i]));
        __m128i h = mixToward(p, _mm_srli_si128(p, 8), WEIGHTS.w[uint32_t(u >> 10) & 63]);
        dst[i] = uint32_t(_mm_cvtsi128_si32(overPair(h, a8, d)));
    }
}
#endif
} // namespace

InkBox findInk(const uint32_t* pixels, int width, int height)
{
    int l = width, r = -1, t = height, b = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(width);
        int x = 0;
        while (x < width && row[x] == 0)
            ++x;
        if (x == width)
            continue;
        int e = width - 1;
        while (row[e] == 0)
            --e;
        l = std::min(l, x);
        r = std::max(r, e);
        t = std::min(t, y);
        b = y;
    }
    if (r < 0)
        return {};
    return {l, t, r - l + 1, b - t + 1};
}

namespace {
struct Span {
    int sx, ex;
    int64_t u, v; // at sx, 16.16
};

struct Sampler {
    ConstPixelView src;
    int64_t dU, dV, maxU, maxV;
    uint32_t a8;
    bool smooth;

    // Both bilinear rows and columns of a sample lie inside the picture.
    bool inside(int ix, int iy) const { return ix >= 0 && iy >= 0 && ix + 1 < src.width && iy + 1 < src.height; }

    void run(uint32_t* row, int x, int end, int64_t U, int64_t V) const
    {
        const int64_t ONE = 1 << 16;
        for (; x < end; ++x, U += dU, V += dV) {
            uint32_t s;
#if defined(__SSE2__)
            if (smooth && x + 1 < end) {
                int64_t U1 = U + dU, V1 = V + dV;
                int ix = int(U >> 16), iy = int(V >> 16), jx = int(U1 >> 16), jy = int(V1 >> 16);
                if (inside(ix, iy) && inside(jx, jy)) {
                    const uint32_t* a = src.pixels + size_t(iy) * size_t(src.stride) + size_t(ix);
                    const uint32_t* b = src.pixels + size_t(jy) * size_t(src.stride) + size_t(jx);
                    bilinearOverPairSse2(a, b, src.stride, uint32_t((U >> 10) & 63), uint32_t((V >> 10) & 63),
                                         uint32_t((U1 >> 10) & 63), uint32_t((V1 >> 10) & 63), a8, row + x);
                    ++x;
                    U = U1;
                    V = V1;
                    continue;
                }
            }
#endif
            if (smooth) {
                if (U < -ONE || V < -ONE || U >= maxU || V >= maxV)
                    continue;
                int ix = int(U >> 16), iy = int(V >> 16);
                uint32_t fx = uint32_t((U >> 8) & 0xff), fy = uint32_t((V >> 8) & 0xff);
#if defined(__SSE2__)
                if (ix >= 0 && iy >= 0 && ix + 1 < src.width && iy + 1 < src.height) {
                    row[x] = bilinearOverSse2(src.pixels + size_t(iy) * size_t(src.stride) + size_t(ix), src.stride,
                                              fx >> 2, fy >> 2, a8, row[x]);
                    continue;
                }
#endif
                auto at = [&](int px, int py) -> uint32_t {
                    if (px < 0 || py < 0 || px >= src.width || py >= src.height)
                        return 0;
                    return src.pixels[size_t(py) * size_t(src.stride) + size_t(px)];
                };
                uint32_t p00 = at(ix, iy), p10 = at(ix + 1, iy), p01 = at(ix, iy + 1), p11 = at(ix + 1, iy + 1);
                if ((p00 | p10 | p01 | p11) == 0)
                    continue;
                s = lerp(lerp(p00, p10, fx), lerp(p01, p11, fx), fy);
            } else {
                if (U < 0 || V < 0 || U >= maxU || V >= maxV)
                    continue;
                s = src.pixels[size_t(V >> 16) * size_t(src.stride) + size_t(U >> 16)];
                if (s == 0)
                    continue;
            }
            if (a8 < 255)
                s = scale(s, a8);
            row[x] = over(s, row[x]);
        }
    }
};
} // namespace

namespace {
// The target rows and columns a picture placed at (x, y) covers inside `clip`; false when none.
bool placedArea(PixelView dst, const Rectangle& clip, int width, int height, int x, int y, int& x0, int& y0,
                int& x1, int& y1)
{
    x0 = std::max({x, 0, int(std::ceil(clip.x))});
    y0 = std::max({y, 0, int(std::ceil(clip.y))});
    x1 = std::min({x + width, dst.width, int(std::floor(clip.right()))});
    y1 = std::min({y + height, dst.height, int(std::floor(clip.bottom()))});
    return x0 < x1 && y0 < y1;
}

uint32_t alpha8(double alpha) { return uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

// Opaque runs shorter than this are blended with their neighbours (the blend stores opaque
// pixels as they are) rather than copied on their own: a call per run costs more than the test.
constexpr int MIN_OPAQUE_RUN = 128;
} // namespace

void blitPlaced(PixelView dst, const Rectangle& clip, ConstPixelView src, int x, int y, double alpha)
{
    int x0, y0, x1, y1;
    if (alpha <= 0 || !placedArea(dst, clip, src.width, src.height, x, y, x0, y0, x1, y1))
        return;
    uint32_t a8 = alpha8(alpha);
    for (int ty = y0; ty < y1; ++ty) {
        const uint32_t* from = src.pixels + size_t(ty - y) * size_t(src.stride) + size_t(x0 - x);
        blendRow(from, dst.pixels + size_t(ty) * size_t(dst.width) + size_t(x0), x1 - x0, a8);
    }
}

PixelRuns findRuns(ConstPixelView src)
{
    PixelRuns r;
    r.width = src.width;
    r.height = src.height;
    r.rowStart.reserve(size_t(src.height) + 1);
    auto keep = [&r](const uint32_t* row, int x0, int x1, bool opaque) {
        r.runs.push_back({x0, x1, opaque, uint32_t(r.inked.size())});
        r.inked.insert(r.inked.end(), row + x0, row + x1);
    };
    for (int y = 0; y < src.height; ++y) {
        r.rowStart.push_back(uint32_t(r.runs.size()));
        const uint32_t* row = src.pixels + size_t(y) * size_t(src.stride);
        int x = 0;
        while (x < src.width) {
            while (x < src.width && row[x] == 0)
                ++x;
            int start = x;
            while (x < src.width && row[x] != 0)
                ++x;
            // The inked stretch [start, x), its long opaque stretches kept apart.
            int from = start;
            for (int i = start; i < x;) {
                if (row[i] >> 24 != 255) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < x && row[j] >> 24 == 255)
                    ++j;
                if (j - i >= MIN_OPAQUE_RUN) {
                    if (i > from)
                        keep(row, from, i, false);
                    keep(row, i, j, true);
                    from = j;
                }
                i = j;
            }
            if (x > from)
                keep(row, from, x, false);
        }
    }
    r.rowStart.push_back(uint32_t(r.runs.size()));
    return r;
}

void blitRuns(PixelView dst, const Rectangle& clip, const PixelRuns& runs, int x, int y, double alpha)
{
    int x0, y0, x1, y1;
    if (alpha <= 0 || runs.rowStart.size() != size_t(runs.height) + 1 ||
        !placedArea(dst, clip, runs.width, runs.height, x, y, x0, y0, x1, y1))
        return;
    uint32_t a8 = alpha8(alpha);
    for (int ty = y0; ty < y1; ++ty) {
        int sy = ty - y;
        uint32_t* to = dst.pixels + size_t(ty) * size_t(dst.width);
        for (uint32_t k = runs.rowStart[size_t(sy)]; k < runs.rowStart[size_t(sy) + 1]; ++k) {
            const PixelRuns::Run& run = runs.runs[k];
            int a = std::max(run.x0 + x, x0), b = std::min(run.x1 + x, x1);
            if (a >= b)
                continue;
            // The run's pixels from target column a on.
            const uint32_t* from = runs.inked.data() + run.at + (a - x - run.x0);
            if (run.opaque && a8 == 255)
                std::copy(from, from + (b - a), to + a);
            else
                blendRow(from, to + a, b - a, a8);
        }
    }
}

namespace {
// Floor and ceiling of n / d for d > 0.
inline int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
inline int64_t ceilDiv(int64_t n, int64_t d) { return -floorDiv(-n, d); }

// Narrows [k0, k1) to the steps k where lo <= start + k * step < hi.
inline void keepInside(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& k0, int64_t& k1)
{
    if (step == 0) {
        if (start < lo || start >= hi)
            k1 = k0;
        return;
    }
    if (step > 0) {
        k0 = std::max(k0, ceilDiv(lo - start, step));
        k1 = std::min(k1, floorDiv(hi - 1 - start, step) + 1);
    } else {
        k0 = std::max(k0, ceilDiv(start - (hi - 1), -step));
        k1 = std::min(k1, floorDiv(start - lo, -step) + 1);
    }
}

inline int64_t fixed(double v) { return int64_t(v >= 0 ? v + 0.5 : v - 0.5); }

// Whether the picture's outermost rows and columns are all clear.
bool clearFrame(ConstPixelView src)
{
    const uint32_t* top = src.pixels;
    const uint32_t* bottom = src.pixels + size_t(src.height - 1) * size_t(src.stride);
    for (int x = 0; x < src.width; ++x)
        if (top[x] != 0 || bottom[x] != 0)
            return false;
    for (int y = 1; y + 1 < src.height; ++y) {
        const uint32_t* row = src.pixels + size_t(y) * size_t(src.stride);
        if (row[0] != 0 || row[src.width - 1] != 0)
            return false;
    }
    return true;
}

// Which TILE x TILE squares of a picture hold a pixel that is not clear.
class InkTiles {
public:
    static constexpr int TILE = 8;
    void clear() { cols_ = 0; }
    bool any() const { return cols_ > 0; }
    void build(const uint32_t* base, int stride, int width, int height)
    {
        cols_ = (width + TILE - 1) / TILE;
        rows_ = (height + TILE - 1) / TILE;
        inked_.assign(size_t(cols_) * size_t(rows_), 0);
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = base + size_t(y) * size_t(stride);
            uint8_t* marks = inked_.data() + size_t(y / TILE) * size_t(cols_);
            int t = 0;
#if defined(__SSE2__)
            for (; (t + 1) * TILE <= width; ++t) {
                const __m128i* at = reinterpret_cast<const __m128i*>(row + t * TILE);
                __m128i any = _mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1));
                marks[t] |= _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xffff;
            }
#endif
            for (; t < cols_; ++t) {
                int x0 = t * TILE, x1 = std::min(width, x0 + TILE);
                uint32_t any = 0;
                for (int x = x0; x < x1; ++x)
                    any |= row[x];
                marks[t] |= any != 0;
            }
        }
    }
    // Whether any pixel in columns [x0, x1] and rows [y0, y1] (inside the picture) is inked.
    bool inked(int x0, int y0, int x1, int y1) const
    {
        for (int ty = y0 / TILE; ty <= y1 / TILE; ++ty)
            for (int tx = x0 / TILE; tx <= x1 / TILE; ++tx)
                if (inked_[size_t(ty) * size_t(cols_) + size_t(tx)])
                    return true;
        return false;
    }

private:
    int cols_ = 0, rows_ = 0;
    std::vector<uint8_t> inked_;
};
// Turned walks over this many target pixels or more skip clear tiles, in runs of CHUNK samples.
constexpr int64_t TILED_WALK = 64 * 64;
constexpr int CHUNK = 8;

// Source pixels a smoothed blit reads at most, with a clear border around the picture.
constexpr int64_t MAX_PADDED = 1 << 20;
// Its sides at most, so that 16.16 positions inside it fit 32 bits.
constexpr int64_t MAX_SIDE = 1 << 14;
} // namespace

void blitAffine(PixelView dst, const Rectangle& clip, ConstPixelView src, const Matrix& m, double alpha, bool smooth)
{
    if (src.width <= 0 || src.height <= 0 || alpha <= 0)
        return;
    Matrix inv = m.inverted();
    Rectangle whole = m.applyBounds({0, 0, double(src.width), double(src.height)});
    Rectangle area = whole.intersection(clip);
    if (area.isEmpty() || !(std::abs(inv.tx) < 1e9 && std::abs(inv.ty) < 1e9))
        return;
    int x0 = std::max(0, int(std::floor(area.x))), x1 = std::min(dst.width, int(std::ceil(area.right())));
    int y0 = std::max(0, int(std::floor(area.y))), y1 = std::min(dst.height, int(std::ceil(area.bottom())));
    if (x0 >= x1 || y0 >= y1)
        return;
    uint32_t a8 = alpha8(alpha);
    const double ONE = 65536.0;
#if defined(__SSE2__)
    // Smoothed: each target pixel takes the bilinear sample at its centre. A sample whose
    // top-left pixel lies more than one pixel outside the picture is clear, so each row is
    // narrowed to the samples that can show ink, exactly, in fixed point; those read a copy of
    // the part of the picture they reach with a clear border, so every one takes the vector
    // path without a bounds test. Positions are reckoned from the picture's own left edge, never
    // from the clip, so a part painted again matches the whole painted at once.
    Rectangle need = inv.applyBounds(area);
    int64_t cx0 = std::max<int64_t>(-1, int64_t(std::floor(need.x)) - 2);
    int64_t cy0 = std::max<int64_t>(-1, int64_t(std::floor(need.y)) - 2);
    int64_t cx1 = std::min<int64_t>(src.width + 1, int64_t(std::ceil(need.right())) + 2);
    int64_t cy1 = std::min<int64_t>(src.height + 1, int64_t(std::ceil(need.bottom())) + 2);
    if (smooth && cx0 < cx1 - 1 && cy0 < cy1 - 1 && cx1 - cx0 <= MAX_SIDE && cy1 - cy0 <= MAX_SIDE &&
        (cx1 - cx0) * (cy1 - cy0) <= MAX_PADDED) {
        // A picture framed by clear pixels (a picture of a drawing, or the ink of one with a
        // pixel around it) needs no copy: a sample reaching past its edge reads only the frame
        // and the clear outside, so leaving it out leaves the target as it is.
        if ((cx0 < 0 || cy0 < 0 || cx1 > src.width || cy1 > src.height) && clearFrame(src)) {
            cx0 = std::max<int64_t>(0, cx0);
            cy0 = std::max<int64_t>(0, cy0);
            cx1 = std::min<int64_t>(src.width, cx1);
            cy1 = std::min<int64_t>(src.height, cy1);
        }
        int bw = int(cx1 - cx0), bh = int(cy1 - cy0);
        const uint32_t* base;
        int stride;
        thread_local std::vector<uint32_t> padded;
        if (cx0 >= 0 && cy0 >= 0 && cx1 <= src.width && cy1 <= src.height) {
            base = src.pixels + size_t(cy0) * size_t(src.stride) + size_t(cx0);
            stride = src.stride;
        } else {
            padded.resize(size_t(bw) * size_t(bh));
            int64_t ix0 = std::max<int64_t>(0, cx0), ix1 = std::min<int64_t>(src.width, cx1);
            int64_t iy0 = std::max<int64_t>(0, cy0), iy1 = std::min<int64_t>(src.height, cy1);
            for (int64_t y = cy0; y < cy1; ++y) {
                uint32_t* to = padded.data() + size_t(y - cy0) * size_t(bw);
                if (y < iy0 || y >= iy1 || ix0 >= ix1) {
                    std::fill(to, to + bw, 0u);
                    continue;
                }
                const uint32_t* from = src.pixels + size_t(y) * size_t(src.stride);
                std::fill(to, to + (ix0 - cx0), 0u);
                std::copy(from + ix0, from + ix1, to + (ix0 - cx0));
                std::fill(to + (ix1 - cx0), to + bw, 0u);
            }
            base = padded.data();
            stride = bw;
        }
        int64_t dU = fixed(inv.a * ONE), dV = fixed(inv.b * ONE);
        // Sample positions as 16.16 source coordinates of the top-left pixel of each sample,
        // relative to the copy; both it and its right and lower neighbours lie inside it.
        int64_t uLo = (std::max<int64_t>(-1, cx0) - cx0) << 16, uHi = (cx1 - 1 - cx0) << 16;
        int64_t vLo = (std::max<int64_t>(-1, cy0) - cy0) << 16, vHi = (cy1 - 1 - cy0) << 16;
        int64_t xa = int64_t(std::floor(whole.x));
        // Neither turned nor mirrored: a row's samples all lie at one height of the picture.
        bool scaledOnly = dV == 0 && dU > 0;
        thread_local std::vector<uint64_t> mixed;
        thread_local InkTiles tiles;
        tiles.clear();
        // A large turned walk first notes which tiles of what it reads hold ink: a ring or a
        // sushi turned leaves much of its box clear, and reading a tile's note costs less than
        // gathering its samples.
        if (!scaledOnly && int64_t(y1 - y0) * int64_t(x1 - x0) >= TILED_WALK)
            tiles.build(base, stride, bw, bh);
        for (int y = y0; y < y1; ++y) {
            double cy = y + 0.5, cx = xa + 0.5;
            int64_t U = fixed((inv.a * cx + inv.c * cy + inv.tx - 0.5 - double(cx0)) * ONE);
            int64_t V = fixed((inv.b * cx + inv.d * cy + inv.ty - 0.5 - double(cy0)) * ONE);
            int64_t k0 = x0 - xa, k1 = x1 - xa;
            keepInside(U, dU, uLo, uHi, k0, k1);
            keepInside(V, dV, vLo, vHi, k0, k1);
            if (k0 >= k1)
                continue;
            // Within the copy every coordinate fits 32 bits.
            int32_t u = int32_t(U + k0 * dU), v = int32_t(V + k0 * dV), du = int32_t(dU), dv = int32_t(dV);
            uint32_t* to = dst.pixels + size_t(y) * size_t(dst.width) + size_t(xa + k0);
            int n = int(k1 - k0);
            if (scaledOnly) {
                scaledRowSse2(base + (v >> 16) * stride, stride, uint32_t(v >> 10) & 63, u, du, n, a8, to, mixed);
                continue;
            }
            // Samples [i, end) of the row, eight at a time where the processor can.
            auto samples = [&](int i, int end) {
                int32_t su = u + i * du, sv = v + i * dv;
                int wide = turnedRowWide(base, stride, su, sv, du, dv, end - i, a8, to + i);
                i += wide;
                su += wide * du;
                sv += wide * dv;
                for (; i + 1 < end; i += 2, su += 2 * du, sv += 2 * dv) {
                    int32_t ub = su + du, vb = sv + dv;
                    bilinearOverPairSse2(base + (sv >> 16) * stride + (su >> 16),
                                         base + (vb >> 16) * stride + (ub >> 16), stride, uint32_t(su >> 10) & 63,
                                         uint32_t(sv >> 10) & 63, uint32_t(ub >> 10) & 63, uint32_t(vb >> 10) & 63,
                                         a8, to + i);
                }
                if (i < end)
                    to[i] = bilinearOverSse2(base + (sv >> 16) * stride + (su >> 16), stride,
                                             uint32_t(su >> 10) & 63, uint32_t(sv >> 10) & 63, a8, to[i]);
            };
            if (!tiles.any()) {
                samples(0, n);
                continue;
            }
            // Runs of eight samples that read only clear tiles are left out: they would leave the
            // target as it is. The rest are drawn exactly as the whole row would draw them.
            int from = 0, i = 0;
            for (; i + CHUNK <= n; i += CHUNK) {
                int32_t ue = u + (i + CHUNK - 1) * du, ve = v + (i + CHUNK - 1) * dv;
                int32_t us = u + i * du, vs = v + i * dv;
                if (tiles.inked(std::min(us, ue) >> 16, std::min(vs, ve) >> 16, (std::max(us, ue) >> 16) + 1,
                                (std::max(vs, ve) >> 16) + 1))
                    continue;
                if (from < i)
                    samples(from, i);
                from = i + CHUNK;
            }
            if (from < n)
                samples(from, n);
        }
        return;
    }
#endif
    // Bilinear samples reach half a pixel past the picture's edge, fading out.
    double margin = smooth ? 0.5 : 0;
    double ulo = -margin, uhi = src.width + margin, vlo = -margin, vhi = src.height + margin;
    Sampler sampler{src, std::llround(inv.a * ONE), std::llround(inv.b * ONE), int64_t(src.width) << 16,
                    int64_t(src.height) << 16, a8, smooth};

    thread_local std::vector<Span> spans;
    spans.clear();
    int lo = x1, hi = x0;
    for (int y = y0; y < y1; ++y) {
        double cy = y + 0.5;
        double u0 = inv.a * 0.5 + inv.c * cy + inv.tx, v0 = inv.b * 0.5 + inv.d * cy + inv.ty;
        double xs = x0, xe = x1;
        narrow(u0, inv.a, ulo, uhi, xs, xe);
        narrow(v0, inv.b, vlo, vhi, xs, xe);
        int sx = std::max(x0, int(std::floor(xs)) - 1), ex = std::min(x1, int(std::ceil(xe)) + 1);
        if (sx >= ex) {
            spans.push_back({0, 0, 0, 0});
            continue;
        }
        lo = std::min(lo, sx);
        hi = std::max(hi, ex);
        double off = smooth ? 0.5 : 0;
        spans.push_back(
            {sx, ex, std::llround((u0 + inv.a * sx - off) * ONE), std::llround((v0 + inv.b * sx - off) * ONE)});
    }
    // Walked in tiles, so that the part of the picture a tile reads stays in the nearest cache
    // (a turned picture's rows run across the source's rows).
    constexpr int TILE_W = 32, TILE_H = 16;
    // The source lines a tile reads are asked for one tile ahead: a turned walk defeats the
    // hardware's own prefetching, and pictures drawn once a frame are rarely in cache.
    auto prefetch = [&](int tx, int ty) {
        Rectangle b = inv.applyBounds({double(tx), double(ty), double(TILE_W), double(TILE_H)});
        int u0 = std::max(0, int(b.x) - 1), u1 = std::min(src.width - 1, int(b.right()) + 1);
        int v0 = std::max(0, int(b.y) - 1), v1 = std::min(src.height - 1, int(b.bottom()) + 1);
        for (int v = v0; v <= v1; ++v) {
            const uint32_t* r = src.pixels + size_t(v) * size_t(src.stride);
            for (int u = u0; u <= u1; u += 16)
                __builtin_prefetch(r + u);
            __builtin_prefetch(r + u1);
        }
    };
    // The first tile's lines are asked for before any work starts.
    prefetch(lo, y0);
    prefetch(lo + TILE_W, y0);
    for (int ty = y0; ty < y1; ty += TILE_H) {
        int tyEnd = std::min(y1, ty + TILE_H);
        for (int tx = lo; tx < hi; tx += TILE_W) {
            int txEnd = std::min(hi, tx + TILE_W);
            if (txEnd < hi)
                prefetch(txEnd, ty);
            else if (tyEnd < y1)
                prefetch(lo, tyEnd);
            for (int y = ty; y < tyEnd; ++y) {
                const Span& sp = spans[size_t(y - y0)];
                int a = std::max(sp.sx, tx), b = std::min(sp.ex, txEnd);
                if (a >= b)
                    continue;
                int64_t k = a - sp.sx;
                uint32_t* row = dst.pixels + size_t(y) * size_t(dst.width);
                sampler.run(row, a, b, sp.u + sampler.dU * k, sp.v + sampler.dV * k);
            }
        }
    }
}

} // namespace rt::render
