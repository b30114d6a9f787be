/*
 * Bursts copies of a sushi's picture around a point, one for each prime factor of its number.
 * _init must have registered the pool before _start, which factors the number, lays out the points
 * and starts an effect at each with the same factor list. Each effect then grows, spins and fades
 * on its own tweens, and its alpha tween's finish ends it.
 */
#include "game/effects/KiwamiSushiEffectLayer.h"

#include "platform/Bitmap.h"
#include "platform/Easing.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"

#include <cmath>
#include <numbers>

KiwamiSushiEffect::KiwamiSushiEffect()
{
    picture_ = &addChild(std::make_unique<rt::Bitmap>(nullptr, true));
    stdScaleX_ = scaleX;
    stdScaleY_ = scaleY;
    stdAlpha_ = alpha;
}

KiwamiSushiEffect::~KiwamiSushiEffect() = default;

void KiwamiSushiEffect::stopTweens()
{
    for (auto* t : {&tweenScaleX_, &tweenScaleY_, &tweenAlpha_})
        if (*t)
            (*t)->stop();
}

void KiwamiSushiEffect::_set(const std::any& data)
{
    const auto* burst = std::any_cast<KiwamiSushiBurst>(&data);
    if (!burst)
        return;
    Effect::_set(data);
    scaleX = stdScaleX_;
    scaleY = stdScaleY_;
    alpha = stdAlpha_;
    rotation = 0;
    // The tweens of an earlier use go, with their finish listener.
    stopTweens();

    sushiNo_ = burst->sushiNo;
    MCFactory* f = MCFactory::getInstance();
    BitmapDataMaster* bdm = f ? f->bitmapDataMaster() : nullptr;
    picture_->bitmapData = bdm ? bdm->getSushiBd(sushiNo_) : nullptr;
    picture_->smoothing = true;
    // Centres the picture on the effect's origin, so that it spins and grows about its middle.
    if (picture_->bitmapData) {
        picture_->x = -picture_->bitmapData->width() / 2.0;
        picture_->y = -picture_->bitmapData->height() / 2.0;
    }
    // primeFactors lists factors in ascending order, so the last is the largest; it becomes the
    // turn in degrees per step. Sushi 12 (2, 2, 3) turns by 3, and sushi 1, without factors, does
    // not turn.
    rotationKakudo_ = burst->factors.empty() ? 0 : burst->factors.back();

    tweenScaleX_ = std::make_unique<rt::Tween>(*this, rt::TweenProp::ScaleX, &rt::Ease::regularEaseOut,
                                               SCALE_FROM * stdScaleX_, SCALE_TO * stdScaleX_, FRAMES);
    tweenScaleY_ = std::make_unique<rt::Tween>(*this, rt::TweenProp::ScaleY, &rt::Ease::regularEaseOut,
                                               SCALE_FROM * stdScaleY_, SCALE_TO * stdScaleY_, FRAMES);
    tweenAlpha_ = std::make_unique<rt::Tween>(*this, rt::TweenProp::Alpha, &rt::Ease::regularEaseOut, 1, 0, FRAMES);
    // The tween is this effect's own member: its finish reaches the effect only while both live.
    tweenAlpha_->onFinish = [this] { _del(); };
}

void KiwamiSushiEffect::_del()
{
    // Keeps the alpha tween of an effect ended early from finishing later and calling _del on it
    // again.
    stopTweens();
    Effect::_del();
}

void KiwamiSushiEffect::play_loop()
{
    if (isActive())
        rotation += rotationKakudo_;
}

KiwamiSushiEffectLayer::KiwamiSushiEffectLayer() : effects_(this)
{
    name = "kiwamiSushiEffectLayer";
    mouseEnabled = false;
    mouseChildren = false;
}

void KiwamiSushiEffectLayer::_init()
{
    // A repeated _init would otherwise register the pool a second time.
    if (pools_)
        return;
    pools_ = true;
    effects_.registEffect<KiwamiSushiEffect>(EFF_NUM_MAX);
}

std::vector<int32_t> KiwamiSushiEffectLayer::primeFactors(int32_t n)
{
    std::vector<int32_t> out;
    if (n < 2)
        return out;
    while (n % 2 == 0) {
        n /= 2;
        out.push_back(2);
    }
    // Dividing n down as it goes means no composite d can still divide it, so no prime test is
    // needed. For 12, the twos leave 3, d = 3 leaves 1, and the loop ends.
    for (int32_t d = 3; d <= n; ++d)
        while (n % d == 0) {
            n /= d;
            out.push_back(d);
        }
    return out;
}

std::vector<rt::Point> KiwamiSushiEffectLayer::burstPoints(rt::Point centre, int32_t factorCount)
{
    std::vector<rt::Point> out;
    // The result has exactly factorCount points: an odd count puts one in the centre and the even
    // rest on the ring. Three factors give the centre and ring points at 0 and 180 degrees; four
    // give 0, 90, 180 and 270.
    int32_t ring = factorCount;
    if (factorCount % 2 == 1) {
        out.push_back(centre);
        --ring;
    }
    // NOTE: the angle step is taken only for a ring: a prime or sushi 1 has none.
    if (ring <= 0)
        return out;
    int32_t step = 360 / ring;
    for (int32_t i = 0; i < ring; ++i) {
        double a = i * step * std::numbers::pi / 180;
        out.push_back({centre.x + std::trunc(std::cos(a) * RADIUS), centre.y + std::trunc(std::sin(a) * RADIUS)});
    }
    return out;
}

void KiwamiSushiEffectLayer::_start(rt::Point startPoint, int32_t sushiNo)
{
    std::vector<int32_t> factors = primeFactors(sushiNo);
    // There are as many points as factors, so sushi 1, which has none, starts no effect.
    std::vector<rt::Point> points = burstPoints(startPoint, static_cast<int32_t>(factors.size()));
    for (size_t i = 0; i < points.size(); ++i)
        effects_._start<KiwamiSushiEffect>(points[i].x, points[i].y,
                                           KiwamiSushiBurst{sushiNo, static_cast<int32_t>(i), factors});
}

void KiwamiSushiEffectLayer::play_loop() { effects_.play_loop(); }
