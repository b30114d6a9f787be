/*
 * Works out which parts of the target must be painted again by comparing this frame's paints with
 * the last frame's. update pairs paints by `who` and `part`, marks the tiles under every
 * difference, and has gather join marked tiles into rectangles unless the whole target is due. It
 * then records which rectangle each tile belongs to, which is what reaching looks up. The paints
 * and their flags are swapped in last, as the comparison still reads the old ones.
 */
#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <functional>

namespace rt::render {

size_t FrameDamage::KeyHash::operator()(const Key& k) const
{
    // Part 0 leaves the pointer's hash as it is; the multiplier spreads other parts over the high
    // bits too.
    return std::hash<const void*>()(k.who) ^ (size_t(k.part) * 0x9E3779B97F4A7C15ull);
}

const std::vector<PixelRect>& FrameDamage::update(std::vector<Paint>& paints, int width, int height, bool whole)
{
    rects_.clear();
    if (width <= 0 || height <= 0) {
        // Zeroes `width_`, so the next update with a real size counts as resized and gives the
        // whole target.
        forget();
        return rects_;
    }
    bool resized = width != width_ || height != height_;
    whole = whole || resized;
    width_ = width;
    height_ = height;
    // Rounded up: a width of 100 gives 7 columns, the last only 4 pixels wide.
    cols_ = (width + TILE - 1) / TILE;
    rows_ = (height + TILE - 1) / TILE;
    tiles_.assign(size_t(cols_) * size_t(rows_), 0);
    marked_ = 0;

    std::vector<uint8_t> changed(paints.size(), resized ? 1 : 0), fresh(paints.size(), 1);
    // With `whole` alone the comparison still runs, so that changed() and fresh() stay right for
    // this frame.
    if (!resized) {
        index_.clear();
        index_.reserve(last_.size());
        for (uint32_t j = 0; j < last_.size(); ++j)
            index_.try_emplace(Key{last_[j].who, last_[j].part}, j);
        std::vector<uint8_t> matched(last_.size(), 0);
        // Paints found unchanged, as (this frame's index, last frame's index).
        std::vector<std::pair<uint32_t, uint32_t>> kept;
        kept.reserve(paints.size());
        for (uint32_t i = 0; i < paints.size(); ++i) {
            const Paint& p = paints[i];
            auto it = index_.find(Key{p.who, p.part});
            // Each old paint is matched once. Of several paints with one key, the first pairs with
            // the first of last frame; the others count as changed, and the old leftovers are
            // marked as removed.
            if (it == index_.end() || matched[it->second]) {
                changed[i] = 1;
                continue;
            }
            uint32_t j = it->second;
            matched[j] = 1;
            fresh[i] = 0;
            const Paint& q = last_[j];
            if (same(p, q)) {
                kept.emplace_back(i, j);
            } else {
                changed[i] = 1;
                // The old place needs repainting too; the new box is marked with the other changed
                // ones below.
                mark(q.box);
            }
        }
        for (uint32_t j = 0; j < last_.size(); ++j)
            if (!matched[j])
                mark(last_[j].box);

        // Kept paints must still come in the same order: the longest run of them that does stays,
        // the others moved in front of or behind something and are painted again.
        std::vector<uint32_t> tails, from(kept.size(), UINT32_MAX), tailAt;
        // Finds the longest rising run of last-frame indices. `tails` holds the smallest index
        // ending a run of each length, `tailAt` its place in `kept`, and `from` the link back. If
        // A, B, C are now painted C, A, B, the indices are 2, 0, 1: 0 replaces 2, 1 extends it,
        // and A and B stay while C is painted again.
        for (uint32_t k = 0; k < kept.size(); ++k) {
            uint32_t j = kept[k].second;
            auto pos = std::lower_bound(tails.begin(), tails.end(), j) - tails.begin();
            if (pos > 0)
                from[k] = tailAt[size_t(pos) - 1];
            if (size_t(pos) == tails.size()) {
                tails.push_back(j);
                tailAt.push_back(k);
            } else {
                tails[size_t(pos)] = j;
                tailAt[size_t(pos)] = k;
            }
        }
        std::vector<uint8_t> inOrder(kept.size(), 0);
        for (uint32_t k = tailAt.empty() ? UINT32_MAX : tailAt.back(); k != UINT32_MAX; k = from[k])
            inOrder[k] = 1;
        for (uint32_t k = 0; k < kept.size(); ++k) {
            auto [i, j] = kept[k];
            if (!inOrder[k]) {
                changed[i] = 1;
                mark(last_[j].box);
            } else if (lastChanged_[j] && !paints[i].steady) {
                // `changed` stays 0 here, so a paint that keeps still settles for one frame only.
                mark(paints[i].box); // settles
            }
        }
        for (uint32_t i = 0; i < paints.size(); ++i)
            if (changed[i])
                mark(paints[i].box);
    }

    // A 640 x 480 target has 1200 tiles, so more than 840 marked ones give the whole.
    if (whole || double(marked_) > WHOLE_SHARE * double(tiles_.size())) {
        rects_.push_back({0, 0, width, height});
    } else {
        gather();
    }
    tileRect_.assign(tiles_.size(), UINT32_MAX);
    for (uint32_t k = 0; k < rects_.size(); ++k)
        for (int y = rects_[k].y0 / TILE; y < (rects_[k].y1 + TILE - 1) / TILE; ++y)
            for (int x = rects_[k].x0 / TILE; x < (rects_[k].x1 + TILE - 1) / TILE; ++x)
                tileRect_[size_t(y) * size_t(cols_) + size_t(x)] = k;
    seen_.assign(rects_.size(), UINT32_MAX);
    last_.swap(paints);
    lastChanged_.swap(changed);
    lastFresh_.swap(fresh);
    return rects_;
}

void FrameDamage::reaching(const PixelRect& box, std::vector<PixelRect>& out)
{
    out.clear();
    // More than a shortcut: an update with an empty target clears `rects_` but leaves `tileRect_`
    // with indices from before.
    if (rects_.empty())
        return;
    // A fresh stamp for each lookup reports a rectangle once, however many of its tiles the box
    // covers, without clearing `seen_`.
    uint32_t stamp = ++lookups_;
    int c0 = std::max(0, box.x0) / TILE, r0 = std::max(0, box.y0) / TILE;
    int c1 = std::min(cols_, (box.x1 + TILE - 1) / TILE), r1 = std::min(rows_, (box.y1 + TILE - 1) / TILE);
    for (int y = r0; y < r1; ++y)
        for (int x = c0; x < c1; ++x) {
            uint32_t k = tileRect_[size_t(y) * size_t(cols_) + size_t(x)];
            if (k != UINT32_MAX && seen_[k] != stamp) {
                seen_[k] = stamp;
                out.push_back(rects_[k]);
            }
        }
}

void FrameDamage::mark(const PixelRect& r)
{
    int c0 = std::max(0, r.x0) / TILE, r0 = std::max(0, r.y0) / TILE;
    // Clipped, then rounded up: x from 10 to 20 marks columns 0 and 1. A box wholly left of the
    // target ends at column 0 or less and marks nothing.
    int c1 = std::min(cols_, (std::min(width_, r.x1) + TILE - 1) / TILE);
    int r1 = std::min(rows_, (std::min(height_, r.y1) + TILE - 1) / TILE);
    for (int y = r0; y < r1; ++y)
        for (int x = c0; x < c1; ++x) {
            uint8_t& t = tiles_[size_t(y) * size_t(cols_) + size_t(x)];
            // Counts a tile only on its first mark, as boxes overlap and the total is compared
            // with the number of tiles.
            marked_ += t == 0;
            t = 1;
        }
}

// Marked tiles as rectangles: each row's runs, a run joined to the rectangle above it when
// that spans the same columns.
void FrameDamage::gather()
{
    // `open` holds rectangles reaching down to the current row, which may still grow; `next`
    // collects those for the row after.
    std::vector<PixelRect> open, next;
    auto px = [&](int col) { return std::min(width_, col * TILE); };
    auto py = [&](int row) { return std::min(height_, row * TILE); };
    // One row past the last has no runs, so it closes everything still open.
    for (int y = 0; y <= rows_; ++y) {
        next.clear();
        size_t o = 0;
        for (int x = 0; y < rows_ && x < cols_;) {
            if (!tiles_[size_t(y) * size_t(cols_) + size_t(x)]) {
                ++x;
                continue;
            }
            int x0 = x;
            while (x < cols_ && tiles_[size_t(y) * size_t(cols_) + size_t(x)])
                ++x;
            PixelRect run{px(x0), py(y), px(x), py(y + 1)};
            // Open rectangles are in column order, as runs are.
            while (o < open.size() && open[o].x0 < run.x0)
                rects_.push_back(open[o++]);
            // Both edges must agree. Columns 2 to 4 marked in rows 0 and 1, then 2 to 5 in row 2,
            // give one rectangle 32 pixels high and a wider one below it.
            if (o < open.size() && open[o].x0 == run.x0 && open[o].x1 == run.x1) {
                run.y0 = open[o++].y0;
            }
            next.push_back(run);
        }
        while (o < open.size())
            rects_.push_back(open[o++]);
        open.swap(next);
    }
}

} // namespace rt::render
