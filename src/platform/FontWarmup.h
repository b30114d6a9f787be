#pragma once
#include <compare>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace rt {

// Fonts the coming scenes lay their texts out in, prepared a few a frame ahead. The text engine
// pays a few milliseconds for each font and size the first time it lays text out in it, and a
// scene built under its curtain lays out all of its texts in that one frame: prepared over the
// frames before, they are ready by then. Preparing changes no layout, only when its cost falls.
class FontWarmup {
public:
    struct Font {
        std::string family;
        double size = 0;
        bool bold = false;
        auto operator<=>(const Font&) const = default;
    };
    // Fonts a frame prepares at most: each costs about as much as a small text's first layout.
    static constexpr int PER_FRAME = 3;

    static FontWarmup& instance();

    // Queues the fonts not prepared or queued yet, in their order.
    void add(const std::vector<Font>& fonts);
    // Prepares up to PER_FRAME queued fonts (the stage calls it after each frame's drawing).
    void step();
    size_t pending() const { return queue_.size() - next_; }
    // Forgets the queue and what was prepared (the text engine's caches stay as they are).
    void reset();

    // What prepares one font; the text engine's by default.
    std::function<void(const Font&)> prepare;

private:
    FontWarmup();
    std::vector<Font> queue_;
    size_t next_ = 0;
    std::set<Font> known_;
};

} // namespace rt
