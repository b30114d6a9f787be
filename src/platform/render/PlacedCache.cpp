#include "platform/render/PlacedCache.h"

#include <cmath>
#include <functional>

namespace rt::render {

namespace {
// Frames an unused copy survives before it is dropped.
constexpr uint64_t KEEP_FRAMES = 120;
// Pixels one copy, and all of them, may hold.
constexpr double MAX_COPY_PIXELS = 2048.0 * 1024.0;
constexpr size_t MAX_PIXELS_HELD = 8u << 20;
// Matrices that agree this closely draw the same copy: a hundredth of a pixel apart over the
// largest picture a copy may hold, far below what bilinear weights (a 64th) can tell.
constexpr double LINEAR_STEPS = 1e7;
constexpr double PHASE_STEPS = 4096;
} // namespace

size_t PlacedCache::KeyHash::operator()(const Key& k) const
{
    size_t h = std::hash<uint64_t>{}(k.serial);
    for (int64_t v : {k.a, k.b, k.c, k.d, k.fx, k.fy})
        h = h * 0x9E3779B97F4A7C15ull + std::hash<int64_t>{}(v);
    return h ^ size_t(k.smooth);
}

const PlacedCache::Copy* PlacedCache::find(uint64_t serial, ConstPixelView src, const Matrix& m, bool smooth)
{
    for (double v : {m.a, m.b, m.c, m.d})
        if (!(std::abs(v) < 1e4))
            return nullptr;
    if (!std::isfinite(m.tx) || !std::isfinite(m.ty) || std::abs(m.tx) > 1e9 || std::abs(m.ty) > 1e9)
        return nullptr;
    double bx = std::floor(m.tx), by = std::floor(m.ty);
    double fx = m.tx - bx, fy = m.ty - by;
    auto q = [](double v, double steps) { return int64_t(std::llround(v * steps)); };
    Key key{serial,
            q(m.a, LINEAR_STEPS),
            q(m.b, LINEAR_STEPS),
            q(m.c, LINEAR_STEPS),
            q(m.d, LINEAR_STEPS),
            q(fx, PHASE_STEPS),
            q(fy, PHASE_STEPS),
            smooth};
    auto [it, fresh] = entries_.try_emplace(key);
    Entry& e = it->second;
    e.lastUse = frame_;
    if (fresh)
        e.firstAsked = frame_;
    if (fresh || e.made)
        return e.made ? &e.copy : nullptr;
    // Asked for a second time: worth a copy; a large picture only when asked for again in a
    // later frame (pictures drawn alike more than once in one frame share a copy of that
    // frame's own).
    Matrix local{m.a, m.b, m.c, m.d, fx, fy};
    Rectangle b = local.applyBounds({0, 0, double(src.width), double(src.height)});
    double l = std::floor(b.x) - 1, t = std::floor(b.y) - 1;
    double w = std::ceil(b.right()) + 1 - l, h = std::ceil(b.bottom()) + 1 - t;
    if (e.firstAsked == frame_ && w * h > SMALL_COPY_PIXELS)
        return nullptr;
    if (!(w > 0 && h > 0 && w * h <= MAX_COPY_PIXELS) || pixelsHeld_ + size_t(w * h) > MAX_PIXELS_HELD)
        return nullptr;
    Copy& c = e.copy;
    c.ox = int(l);
    c.oy = int(t);
    int cw = int(w), ch = int(h);
    thread_local std::vector<uint32_t> drawn;
    drawn.assign(size_t(cw) * size_t(ch), 0);
    blitAffine({drawn.data(), cw, ch}, {0, 0, w, h}, src, {m.a, m.b, m.c, m.d, fx - l, fy - t}, 1, smooth);
    c.runs = findRuns({drawn.data(), cw, ch, cw});
    madePixels_ += uint64_t(cw) * uint64_t(ch);
    pixelsHeld_ += c.runs.inked.size();
    e.made = true;
    return &c;
}

void PlacedCache::endFrame()
{
    ++frame_;
    if (frame_ % 30 != 0)
        return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A drawing seen once and not again by the next sweep was only passing through.
        bool stale = it->second.made ? frame_ - it->second.lastUse > KEEP_FRAMES : it->second.lastUse + 1 < frame_;
        if (stale) {
            pixelsHeld_ -= it->second.copy.runs.inked.size();
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace rt::render
