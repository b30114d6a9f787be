#pragma once
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rt::render {

// A rectangle of whole pixels, right and bottom edges excluded.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool contains(const PixelRect& o) const { return o.empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1); }
    PixelRect intersection(const PixelRect& o) const
    {
        PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        return r.empty() ? PixelRect{} : r;
    }
    // What of this rectangle lies outside `hole`, as up to four rectangles added to `out`.
    void subtract(const PixelRect& hole, std::vector<PixelRect>& out) const
    {
        PixelRect h = intersection(hole);
        if (h.empty()) {
            if (!empty())
                out.push_back(*this);
            return;
        }
        if (y0 < h.y0)
            out.push_back({x0, y0, x1, h.y0});
        if (h.y1 < y1)
            out.push_back({x0, h.y1, x1, y1});
        if (x0 < h.x0)
            out.push_back({x0, h.y0, h.x0, h.y1});
        if (h.x1 < x1)
            out.push_back({h.x1, h.y0, x1, h.y1});
    }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
};

// Where a frame differs from the one before it. Each frame lists what it paints, in painting
// order: who paints it (an address and a part), a signature of everything that decides its
// pixels and the pixels it may touch. A pixel that no changed, added, removed or reordered
// paint touches in either frame looks as it did, and is left alone.
//
// A paint that just stopped changing is painted once more, unless it is steady: a drawing that
// holds still may be drawn from a picture kept for it, which can differ a little from the
// drawing in motion, and a later partial repaint should find it already drawn the way it will be
// drawn from then on.
class FrameDamage {
public:
    struct Paint {
        const void* who = nullptr;
        uint32_t part = 0;
        uint64_t signature = 0;
        PixelRect box;
        // Drawn now as it was drawn last, whatever came before (a picture placed as it was): a
        // paint that just stopped changing needs no painting again for it.
        bool steady = false;
    };

    // Takes this frame's paints (leaving the last frame's in `paints`) and gives the area to
    // paint again as disjoint rectangles on a grid of TILE pixels, inside the width x height
    // target; `whole` (a first frame, a target someone else drew into) gives the whole target.
    const std::vector<PixelRect>& update(std::vector<Paint>& paints, int width, int height, bool whole);
    // The paints the last update took, and which of them changed since the frame before.
    const std::vector<Paint>& paints() const { return last_; }
    const std::vector<uint8_t>& changed() const { return lastChanged_; }
    // Which of them the frame before did not paint at all.
    const std::vector<uint8_t>& fresh() const { return lastFresh_; }
    static bool same(const Paint& p, const Paint& q)
    {
        return p.who == q.who && p.part == q.part && p.signature == q.signature && p.box.x0 == q.box.x0 &&
               p.box.y0 == q.box.y0 && p.box.x1 == q.box.x1 && p.box.y1 == q.box.y1;
    }
    // Rectangles of the last update.
    const std::vector<PixelRect>& rects() const { return rects_; }
    // The last update's rectangles that `box` reaches, into `out` (emptied first).
    void reaching(const PixelRect& box, std::vector<PixelRect>& out);
    // The next update gives the whole target.
    void forget() { last_.clear(), lastChanged_.clear(), lastFresh_.clear(), width_ = 0; }

    static constexpr int TILE = 16;
    // Past this share of the target's tiles, the whole target is painted as one rectangle.
    static constexpr double WHOLE_SHARE = 0.7;

private:
    struct Key {
        const void* who;
        uint32_t part;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    void mark(const PixelRect& r);
    void gather();

    std::vector<Paint> last_;
    std::vector<uint8_t> lastChanged_, lastFresh_;
    std::unordered_map<Key, uint32_t, KeyHash> index_;
    std::vector<uint8_t> tiles_;
    std::vector<PixelRect> rects_;
    // Each tile's rectangle (UINT32_MAX: none), and the last lookup that met each rectangle.
    std::vector<uint32_t> tileRect_, seen_;
    uint32_t lookups_ = 0;
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    long long marked_ = 0;
};

} // namespace rt::render
