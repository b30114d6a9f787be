#pragma once
#include "platform/Geom.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/Effect.h"
#include "shell/EffectManager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class Bitmap;
}

// The start data of one picture of a refused sushi's burst.
struct KiwamiSushiBurst {
    int32_t sushiNo = 0;
    int32_t index = 0;
    // The prime factors of the sushi number in ascending order, with repeats.
    std::vector<int32_t> factors;
};

// One picture of the burst: the sushi's picture grows from three to ten times its size and fades
// over 72 frames (quadratic ease-out) while it spins by its largest prime factor in degrees a step.
class KiwamiSushiEffect : public Effect {
public:
    static constexpr double SCALE_FROM = 3;
    static constexpr double SCALE_TO = 10;
    static constexpr double FRAMES = 72;

    KiwamiSushiEffect();
    ~KiwamiSushiEffect() override;

    // A KiwamiSushiBurst; anything else leaves the effect inactive.
    void _set(const std::any& data = {}) override;
    void _del() override;
    void play_loop() override;

    int32_t rotationKakudo() const { return rotationKakudo_; }
    int32_t sushiNo() const { return sushiNo_; }

private:
    void stopTweens();

    rt::Bitmap* picture_ = nullptr;
    double stdScaleX_, stdScaleY_, stdAlpha_;
    int32_t rotationKakudo_ = 0;
    int32_t sushiNo_ = 0;
    std::unique_ptr<rt::Tween> tweenScaleX_, tweenScaleY_, tweenAlpha_;
};

// The final mode's burst for a refused drop: one picture of the sushi per prime factor of its
// number, the odd one out at the centre and the rest on a ring of radius 130. At most 20
// pictures at once; a picture that finds the pool busy is dropped.
class KiwamiSushiEffectLayer : public rt::Sprite {
public:
    static constexpr int32_t EFF_NUM_MAX = 20;
    static constexpr int32_t RADIUS = 130;

    KiwamiSushiEffectLayer();

    void _init();
    void _start(rt::Point startPoint, int32_t sushiNo);
    void play_loop();

    // Trial division; empty for numbers below 2.
    static std::vector<int32_t> primeFactors(int32_t n);
    // The points of one burst about a centre, in start order: the centre first when the factor
    // count is odd, then the ring from angle 0 on.
    static std::vector<rt::Point> burstPoints(rt::Point centre, int32_t factorCount);

    EffectManager& effects() { return effects_; }

private:
    EffectManager effects_;
    bool pools_ = false;
};
