#include "platform/BitmapData.h"
#include "platform/render/SurfaceCache.h"

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rt {

namespace {
// The file a PNG is written into, and the system's reason when a write to it failed.
struct PngFile {
    std::FILE* f;
    int err = 0;
    static cairo_status_t write(void* self, const unsigned char* data, unsigned int length)
    {
        auto* p = static_cast<PngFile*>(self);
        if (std::fwrite(data, 1, length, p->f) == length)
            return CAIRO_STATUS_SUCCESS;
        p->err = errno;
        return CAIRO_STATUS_WRITE_ERROR;
    }
};
} // namespace

bool BitmapData::savePNG(const std::string& path, std::string* error) const
{
    if (width_ == 0 || height_ == 0) {
        if (error)
            *error = "cannot write PNG " + path + ": the picture is empty";
        return false;
    }
    // The file is opened here rather than by cairo, which would only say "error while writing
    // to output stream" for a missing folder or a full disk.
    PngFile out{std::fopen(path.c_str(), "wb")};
    if (!out.f) {
        if (error)
            *error = "cannot write PNG " + path + ": " + std::strerror(errno);
        return false;
    }
    // cairo writes RGB24 without an alpha channel: opaque pictures stay opaque when read back.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels())),
        transparent_ ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width_, height_, stride());
    cairo_status_t st = cairo_surface_write_to_png_stream(s, PngFile::write, &out);
    cairo_surface_destroy(s);
    bool closed = std::fclose(out.f) == 0;
    if (!closed && !out.err)
        out.err = errno;
    if (st != CAIRO_STATUS_SUCCESS || !closed) {
        std::remove(path.c_str()); // no half-written picture is left behind
        if (error)
            *error = "cannot write PNG " + path + ": " +
                     (out.err ? std::strerror(out.err) : cairo_status_to_string(st));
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
