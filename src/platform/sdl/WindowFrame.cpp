#include "platform/sdl/WindowFrame.h"

#include "platform/ScreenCapture.h"
#include "platform/Stage.h"
#include "platform/overlay/NativeOverlay.h"

namespace rt {

const BitmapData* WindowFrame::draw(const Stage& stage, int width, int height)
{
    fit_ = StageFit::forDevice(width, height);
    if (fit_.empty() || fit_.screen.isEmpty())
        return nullptr;
    int w = int(fit_.screen.width), h = int(fit_.screen.height);
    if (!picture_ || picture_->width() != w || picture_->height() != h)
        picture_ = std::make_unique<BitmapData>(w, h, false, 0xFF000000);
    Matrix fit = fit_.screenMatrix();
    if (ScreenCapture::instance().pending() > 0) {
        // A capture takes the stage before the native views are laid over it: this frame is
        // drawn whole, in two passes.
        Renderer::clear(*picture_, 0xFF000000);
        renderer_.render(stage, *picture_, fit);
        ScreenCapture::instance().drawn(*picture_, fit);
        NativeOverlay::instance().render(renderer_, *picture_, fit);
        return picture_.get();
    }
    std::vector<Renderer::Layer> layers{{&stage, fit}};
    NativeOverlay::instance().addLayers(layers, fit);
    renderer_.renderFrame(layers, *picture_, 0xFF000000);
    return picture_.get();
}

} // namespace rt
