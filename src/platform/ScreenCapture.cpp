#include "platform/ScreenCapture.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Stage.h"

#include <cmath>

namespace rt {

namespace {
int pixels(double v) { return v < 1 ? 1 : static_cast<int>(std::lround(v)); }
bool whole(double v) { return v == std::floor(v); }
} // namespace

ScreenCapture& ScreenCapture::instance()
{
    static ScreenCapture capture;
    return capture;
}

void ScreenCapture::request(const Rectangle& stageRegion, Done done, Owner owner)
{
    requests_.push_back({stageRegion, std::move(done), std::move(owner)});
}

void ScreenCapture::answer(const std::function<std::shared_ptr<BitmapData>(const Rectangle&)>& take)
{
    // An answer may ask for another capture; that one waits for the next frame.
    std::vector<Request> open;
    open.swap(requests_);
    for (Request& r : open)
        if (r.owner.alive() && r.done)
            r.done(take(r.region));
}

void ScreenCapture::drawn(const BitmapData& picture, const Matrix& stageToPicture)
{
    if (requests_.empty())
        return;
    answer([&](const Rectangle& region) {
        auto shot = std::make_shared<BitmapData>(pixels(region.width), pixels(region.height), false, 0xFF000000);
        Matrix m = stageToPicture;
        if (m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && whole(m.tx + region.x) && whole(m.ty + region.y)) {
            // Drawn at the stage's own size: the region is a plain copy of its pixels.
            shot->copyPixels(picture, {m.tx + region.x, m.ty + region.y, region.width, region.height}, {0, 0});
            return shot;
        }
        // Otherwise the picture is drawn back into stage units.
        std::shared_ptr<BitmapData> view(const_cast<BitmapData*>(&picture), [](BitmapData*) {});
        Bitmap source(view, true);
        shot->draw(source, Matrix::translation(-region.x, -region.y).after(m.inverted()));
        return shot;
    });
}

void ScreenCapture::endOfFrame(const Stage& stage)
{
    if (requests_.empty())
        return;
    answer([&](const Rectangle& region) {
        auto shot = std::make_shared<BitmapData>(pixels(region.width), pixels(region.height), false, 0xFF000000);
        shot->draw(stage, Matrix::translation(-region.x, -region.y));
        return shot;
    });
}

} // namespace rt
