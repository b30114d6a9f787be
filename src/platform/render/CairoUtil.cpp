/*
 * Passes the renderer's matrices, colours and blend modes on to cairo. The setters do not check a
 * matrix, so it has to pass invertible first: a cairo context given a singular one stays in an
 * error state.
 */
#include "platform/render/CairoUtil.h"

#include <cairo.h>

#include <cmath>

namespace rt::render {

bool invertible(const Matrix& m)
{
    // The translation does not enter the determinant, so tx and ty are tested apart. A scaling of
    // 2 by 0 gives 0 and is refused.
    double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && det != 0 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

namespace {
cairo_matrix_t toCairo(const Matrix& m)
{
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}
} // namespace

void setCairoMatrix(cairo_t* cr, const Matrix& m)
{
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
}

void setPatternMatrix(cairo_pattern_t* p, const Matrix& m)
{
    cairo_matrix_t cm = toCairo(m);
    cairo_pattern_set_matrix(p, &cm);
}

void setSourceColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void setBlendOperator(cairo_t* cr, BlendMode b)
{
    switch (b) {
    case BlendMode::Multiply:
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        return;
    case BlendMode::Add:
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        return;
    case BlendMode::Screen:
        cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
        return;
    case BlendMode::Normal:
        break;
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

cairo_surface_t* patternSurface(cairo_pattern_t* p)
{
    // The pattern keeps its own reference to the surface; the caller gets none to release.
    cairo_surface_t* s = nullptr;
    return cairo_pattern_get_surface(p, &s) == CAIRO_STATUS_SUCCESS ? s : nullptr;
}

} // namespace rt::render
