#pragma once
#include "platform/Graphics.h"
#include "platform/render/CairoTypes.h"

#include <cstdint>
#include <vector>

namespace rt::render {

// A path in the drawing's own space: moves, lines, cubic curves and closes.
class PathBuf {
public:
    enum class Seg : uint8_t { Move, Line, Cubic, Close };

    void clear()
    {
        segs_.clear();
        pts_.clear();
    }
    bool empty() const { return segs_.empty(); }
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void close() { segs_.push_back(Seg::Close); }

    // Replaces the current path of `cr` with this one.
    void emit(cairo_t* cr) const;

private:
    std::vector<Seg> segs_;
    std::vector<double> pts_;
};

// Receives the filled areas and outlines of a drawing in painting order. Returning true stops
// the replay (a hit test has its answer).
class GraphicsSink {
public:
    virtual ~GraphicsSink() = default;
    // `style` is the BeginFill, BeginGradientFill or BeginBitmapFill command of the area.
    virtual bool fill(const PathBuf& path, const Graphics::Command& style) = 0;
    // `style` is the LineStyle command (thickness 0 is a hairline).
    virtual bool stroke(const PathBuf& path, const Graphics::Command& style) = 0;
};

// Walks a recorded drawing: a fill collects every path segment until the next fill or endFill
// and is painted then, closed and even-odd, with the outlines drawn meanwhile on top of it.
// The buffers are kept between calls so a frame's replays allocate nothing.
class GraphicsReplay {
public:
    void run(const Graphics& g, GraphicsSink& sink);

private:
    struct StrokeGroup {
        const Graphics::Command* style = nullptr;
        PathBuf path;
    };
    bool flush(GraphicsSink& sink);
    PathBuf* strokePath();
    void shape(const Graphics::Command& c);

    PathBuf fill_;
    const Graphics::Command* fillStyle_ = nullptr;
    const Graphics::Command* lineStyle_ = nullptr;
    std::vector<StrokeGroup> strokes_;
    size_t strokeCount_ = 0;
    PathBuf* current_ = nullptr;
    double penX_ = 0, penY_ = 0;
    bool fillNeedsMove_ = true;
    bool strokeNeedsMove_ = true;
};

} // namespace rt::render
