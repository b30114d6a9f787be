/*
 * Plain value types for 2D geometry and colour, computed in doubles and without shared state.
 * Rectangles are kept as origin and size, with their edges derived on demand. Matrices and colour
 * transforms compose alike: in outer.after(inner) and outer.concat(inner) the argument acts first.
 * A matrix turns a rectangle into the upright box around its mapped corners.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on the edge between two neighbours lies in one of them only. With x 0 and width 10, 0 is
    // inside and 10 is not.
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    Rectangle unite(const Rectangle& o) const
    {
        // An empty rectangle must not stretch the result towards its own origin, so the other one
        // is returned as it is.
        if (isEmpty())
            return o;
        if (o.isEmpty())
            return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rectangle intersection(const Rectangle& o) const
    {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch give the default rectangle at the origin: for 0..10 and
        // 10..20, r and l are both 10.
        if (r <= l || b <= t)
            return {};
        return {l, t, r - l, b - t};
    }
    bool intersects(const Rectangle& o) const { return !intersection(o).isEmpty(); }
};

// 2D affine matrix in the usual (a b c d tx ty) layout: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after `first`: (this * first)(p) == this(first(p))
    Matrix after(const Matrix& m) const
    {
        // scaling(2, 2).after(translation(3, 0)) gets tx = 2 * 3 + 0 = 6, because the point is
        // moved first and scaled then.
        return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d,
                a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Matrix inverted() const
    {
        double det = a * d - b * c;
        // A matrix that flattens the plane has no inverse. The zero matrix returned instead sends
        // each point to (0, 0) and avoids the division by zero.
        if (det == 0)
            return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted linear part: a scaling by 2 with tx 6
        // gives ia 0.5 and a new tx of -3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rectangle applyBounds(const Rectangle& r) const
    {
        if (r.isEmpty() && r.width == 0 && r.height == 0)
            return {apply({r.x, r.y}).x, apply({r.x, r.y}).y, 0, 0};
        // Under rotation or skew any corner can become the outermost one, so all four are mapped.
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}), apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
};

// Colour multipliers and offsets applied to every channel: c' = c * mul + off (offsets in 0..255).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const
    {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // `inner` applied first, then this.
    ColorTransform concat(const ColorTransform& inner) const
    {
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        // The inner offset passes through the outer multiplier. An inner offset of 100 under a
        // multiplier of 0.5 and an offset of 10 gives 60.
        r.redOffset = inner.redOffset * redMultiplier + redOffset;
        r.greenOffset = inner.greenOffset * greenMultiplier + greenOffset;
        r.blueOffset = inner.blueOffset * blueMultiplier + blueOffset;
        r.alphaOffset = inner.alphaOffset * alphaMultiplier + alphaOffset;
        return r;
    }
    // Sets a solid tint, as the editor's "color" property does.
    void setColor(uint32_t rgb)
    {
        // Alpha keeps its multiplier and offset, so a tint leaves transparency alone. 0xFF8000
        // gives the offsets 255, 128 and 0.
        redMultiplier = greenMultiplier = blueMultiplier = 0;
        redOffset = (rgb >> 16) & 0xff;
        greenOffset = (rgb >> 8) & 0xff;
        blueOffset = rgb & 0xff;
    }
};

enum class BlendMode { Normal, Multiply, Add, Screen };

} // namespace rt
