#pragma once
#include "platform/Geom.h"

#include <memory>
#include <string>

namespace rt {

class TextField;

// The laid-out form of a text field's runs; built by the renderer's text engine and cached on
// the field until its text or format changes.
class TextLayout {
public:
    virtual ~TextLayout() = default;
    virtual double textWidth() const = 0;
    virtual double textHeight() const = 0;
    virtual int numLines() const = 0;

    static std::unique_ptr<TextLayout> build(const TextField& tf);
    // Lays a short text out in the font, so that the first field laid out in it finds the text
    // engine's fonts for it ready.
    static void prepareFont(const std::string& family, double size, bool bold);
};

} // namespace rt
