#include "platform/BitmapData.h"
#include "platform/render/SurfaceCache.h"

#include <cairo.h>

namespace rt {

bool BitmapData::savePNG(const std::string& path, std::string* error) const
{
    if (width_ == 0 || height_ == 0) {
        if (error)
            *error = "cannot write PNG " + path + ": the picture is empty";
        return false;
    }
    // cairo writes RGB24 without an alpha channel: opaque pictures stay opaque when read back.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels_.data())),
        transparent_ ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width_, height_, stride());
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        if (error)
            *error = "cannot write PNG " + path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

std::shared_ptr<BitmapData> BitmapData::loadPNG(const std::string& path, std::string* error)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    cairo_status_t st = cairo_surface_status(png);
    if (st != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        if (error)
            *error = "cannot read PNG " + path + ": " + cairo_status_to_string(st);
        return nullptr;
    }
    int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    bool transparent = cairo_image_surface_get_format(png) != CAIRO_FORMAT_RGB24;
    auto bd = std::make_shared<BitmapData>(w, h, transparent, 0);
    // Painting converts whichever format libpng gave (grey, palette, RGB) into ours.
    cairo_surface_t* dst = render::wrapPixels(*bd);
    cairo_t* cr = cairo_create(dst);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(dst);
    cairo_surface_destroy(png);
    bd->touch();
    return bd;
}

} // namespace rt
