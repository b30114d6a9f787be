#pragma once
#include "platform/Geom.h"
#include "platform/render/CairoTypes.h"
#include "platform/render/ColorMath.h"

namespace rt::render {

// False for matrices that collapse space (or hold NaN): cairo would refuse them for good.
bool invertible(const Matrix& m);
void setCairoMatrix(cairo_t* cr, const Matrix& m);
void setPatternMatrix(cairo_pattern_t* p, const Matrix& m);
void setSourceColor(cairo_t* cr, const Rgba& c);
void setBlendOperator(cairo_t* cr, BlendMode b);
// The surface a surface pattern shows; null for any other pattern.
cairo_surface_t* patternSurface(cairo_pattern_t* p);

} // namespace rt::render
