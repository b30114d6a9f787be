#include "game/effects/KomeEffect.h"

#include "platform/Bitmap.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"
#include "shell/MyUtil.h"

#include <cmath>
#include <numbers>

namespace {
std::shared_ptr<rt::BitmapData> grainPicture()
{
    MCFactory* f = MCFactory::getInstance();
    BitmapDataMaster* bdm = f ? f->bitmapDataMaster() : nullptr;
    return bdm ? bdm->effect_kome() : nullptr;
}

// A direction is a whole number of degrees other than 0, of any integer type.
bool wholeDegrees(const std::any& d, int32_t& out)
{
    if (auto* i = std::any_cast<int>(&d))
        out = *i;
    else if (auto* l = std::any_cast<long>(&d))
        out = static_cast<int32_t>(*l);
    else if (auto* v = std::any_cast<double>(&d); v && std::isfinite(*v) && *v == std::trunc(*v) &&
                                                   std::abs(*v) < 2147483648.0)
        out = static_cast<int32_t>(*v);
    else
        return false;
    return out != 0;
}
} // namespace

KomeEffect::KomeEffect()
{
    auto& bmp = addChild(std::make_unique<rt::Bitmap>(grainPicture(), true));
    if (bmp.bitmapData) {
        bmp.x = -bmp.bitmapData->width() / 2.0;
        bmp.y = -bmp.bitmapData->height() / 2.0;
    }
    picture_ = &bmp;
}

void KomeEffect::_set(const std::any& data)
{
    int32_t a = 0;
    if (!wholeDegrees(data, a))
        return;
    Effect::_set(data);
    kakudo_ = a;
    rotation = MyUtil::xGetRandom(1, 360);
    speed_ = MyUtil::xGetRandom(SPEED_MIN, SPEED_MAX);
    double rad = a * std::numbers::pi / 180;
    vx_ = std::cos(rad) * speed_;
    vy_ = std::sin(rad) * speed_;
    alpha = 1;
}

void KomeEffect::play_loop()
{
    if (!isActive())
        return;
    vx_ *= DECAY;
    vy_ *= DECAY;
    x += vx_;
    y += vy_;
    alpha *= DECAY;
    if (vx_ * vx_ + vy_ * vy_ < END_SPEED_SQ)
        _del();
}
