#pragma once
#include "platform/ContentVersion.h"
#include "platform/Geom.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class BitmapData;

enum class GradientType { Linear, Radial };

// A recorded vector drawing: line styles, fills, gradients, paths, rectangles, rounded
// rectangles, circles and ellipses, in the order they were issued. The renderer replays it.
// Copies share their commands until one of them changes (every instance of a symbol's shape
// draws the same ones).
class Graphics {
public:
    enum class Op { Clear, LineStyle, BeginFill, BeginGradientFill, BeginBitmapFill, EndFill, MoveTo, LineTo, CurveTo, CubicTo, Rect, RoundRect, Circle, Ellipse };

    struct Command {
        Op op = Op::Clear;
        double v[6] = {0, 0, 0, 0, 0, 0};
        uint32_t color = 0;
        double alpha = 1;
        // Gradient fills only.
        GradientType gradient = GradientType::Linear;
        std::vector<uint32_t> colors;
        std::vector<double> alphas;
        std::vector<double> ratios; // 0..255 as the editor writes them
        Matrix matrix;              // gradient box / bitmap fill transform
        std::shared_ptr<BitmapData> bitmap;
        bool smooth = true;
    };

    void clear();
    // thickness < 0 (or NaN) turns the outline off.
    void lineStyle(double thickness = -1, uint32_t color = 0, double alpha = 1);
    void beginFill(uint32_t color, double alpha = 1);
    void beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, const Matrix& box);
    void beginBitmapFill(std::shared_ptr<BitmapData> bd, const Matrix& m = {}, bool smooth = true);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void drawRect(double x, double y, double w, double h);
    // Corner ellipse width and height, as the editor gives them (radius = ellipse / 2).
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);

    // The gradient box matrix for a w x h box at (tx, ty) turned by `rotationRad`.
    static Matrix gradientBox(double w, double h, double rotationRad = 0, double tx = 0, double ty = 0);

    const std::vector<Command>& commands() const;
    bool empty() const { return !cmds_ || cmds_->empty(); }
    // Draws what `from` draws, after what this already holds.
    void append(const Graphics& from);
    // Gives back what the commands' storage holds beyond them (for a drawing that is done).
    void shrinkToFit();
    // Bounds of everything drawn, outlines included.
    Rectangle bounds() const;
    // True when the point lies inside a filled area or on an outline.
    bool hitTest(double x, double y) const;
    // Bumped on every change, so caches of the drawing know when to redraw.
    uint64_t version() const { return version_; }

private:
    void push(Command c);
    // The commands, this drawing's own before a change.
    std::vector<Command>& own();
    std::shared_ptr<std::vector<Command>> cmds_;
    uint64_t version_ = nextContentVersion();
    mutable uint64_t boundsVersion_ = ~0ull;
    mutable Rectangle bounds_;
};

} // namespace rt
