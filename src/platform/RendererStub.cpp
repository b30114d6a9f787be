/*
 * Fills a picture with one colour through clear, while render leaves its target as it was and the
 * PNG calls report failure through their return value and an optional message.
 */
#include "platform/BitmapData.h"
#include "platform/Renderer.h"

namespace rt {

// FIXME: a stand-in until the cairo renderer lands: draws nothing.
struct Renderer::Impl {};
Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;
void Renderer::render(const DisplayObject&, BitmapData&, const Matrix&, const ColorTransform*, const Rectangle*, bool, bool) {}
void Renderer::clear(BitmapData& target, uint32_t argb) { target.fillRect(target.rect(), argb); }

void BitmapData::draw(const DisplayObject& source, const Matrix& m, const ColorTransform* ct, const Rectangle* clip, bool smoothing)
{
    Renderer r;
    // The final false asks for the source's own position, scale and rotation to be left out, so
    // `m` alone places it.
    r.render(source, *this, m, ct, clip, smoothing, false);
}

bool BitmapData::savePNG(const std::string&, std::string* error) const
{
    if (error)
        *error = "PNG output is not available yet";
    return false;
}

std::shared_ptr<BitmapData> BitmapData::loadPNG(const std::string&, std::string* error)
{
    if (error)
        *error = "PNG input is not available yet";
    return nullptr;
}

} // namespace rt
