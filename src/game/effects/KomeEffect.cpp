/*
 * Shoots one pooled grain out in a given direction and lets drag end it: _set() turns the angle
 * into a velocity, and play_loop() shrinks velocity and alpha together until the grain is slow
 * enough to stop.
 */
#include "game/effects/KomeEffect.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MyUtil.h"

#include <cmath>

KomeEffect::KomeEffect()
{
    BitmapDataMaster* pictures = PieceLibrary::pictures();
    auto bd = pictures ? pictures->effect_kome() : nullptr;
    picture_ = &addChild(std::make_unique<rt::Bitmap>(bd, true));
    if (bd) {
        // Centred on the grain's origin, so that the random rotation turns it about its middle.
        picture_->x = -bd->width() / 2.0;
        picture_->y = -bd->height() / 2.0;
    }
}

void KomeEffect::_set(const std::any& data)
{
    const int32_t* deg = std::any_cast<int32_t>(&data);
    if (!deg || *deg == 0)
        return;
    Effect::_set(data);
    kakudo_ = *deg;
    rotation = MyUtil::xGetRandom(1, 360);
    int32_t speed = MyUtil::xGetRandom(SPEED_MIN, SPEED_MAX);
    double a = kakudo_ * M_PI / 180;
    vx_ = std::cos(a) * speed;
    vy_ = std::sin(a) * speed;
    // A reused grain is still faded from its last flight.
    alpha = 1;
}

void KomeEffect::play_loop()
{
    vx_ *= GENSOKU;
    vy_ *= GENSOKU;
    x += vx_;
    y += vy_;
    alpha *= GENSOKU;
    // The squared speed is compared, which saves the root: the grain ends below about 0.71 units a
    // step.
    if (vx_ * vx_ + vy_ * vy_ < 0.5)
        _del();
}
