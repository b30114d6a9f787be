#pragma once
#include "game/effects/Snapshot.h"
#include "platform/Tween.h"
#include "shell/Effect.h"

#include <array>
#include <cstdint>
#include <memory>

namespace rt {
class MovieClip;
class TextField;
}

// The income pop-up: a coin and the amount in digit pictures; it stands for 9 steps, then rises
// 2 units a step while fading, and ends on its 48th step.
class IncomeMoneyEffect : public Effect {
public:
    static constexpr int32_t DIGIT_NUM_MAX = 7;
    static constexpr int32_t MOVE_STAT_BOUNCE = 0;
    static constexpr int32_t MOVE_STAT_DOWN = 1;
    static constexpr double SPEED_Y_INIT = 2;
    static constexpr int32_t FRAME_CNT_MAX = 48;
    static constexpr int32_t BOUNCE_FRAMES = 8;
    static constexpr int32_t SCALE_FRAMES = 12;
    static constexpr double SCALE_FROM = 1.4;
    static constexpr double FADE = 0.92;
    static constexpr int32_t POINT_FRAME = 11;

    IncomeMoneyEffect();
    ~IncomeMoneyEffect() override;
    void _set(const std::any& data = {}) override;
    void play_loop() override;

    double amount() const { return amount_; }
    int32_t moveStat() const { return moveStat_; }
    rt::MovieClip* slot(int32_t i) const { return digits_[static_cast<size_t>(i)]; }
    rt::MovieClip* unitPicture() const { return unit_; }

    rt::DisplayObject* coin_mark = nullptr;

protected:
    // The symbol the pop-up is drawn from and the way it moves once it fades (-1 up, +1 down).
    IncomeMoneyEffect(const char* symbol, double direction);
    virtual void drawAmount(double money);
    void startScale();

    rt::MovieClip* clip_ = nullptr;

private:
    double direction_;
    double amount_ = 0;
    int32_t moveStat_ = MOVE_STAT_BOUNCE;
    double speedY_ = SPEED_Y_INIT;
    std::array<rt::MovieClip*, DIGIT_NUM_MAX> digits_{};
    rt::MovieClip* unit_ = nullptr;
    double unitX1_ = 0;
    double unitStep_ = 0;
    std::unique_ptr<rt::Tween> scaleX_, scaleY_;
    // The amount is drawn once a showing; the frames move, grow and fade its picture.
    Snapshot snapshot_;
};

// The payment pop-up: "-" and the amount in a text; it sinks instead of rising.
class PayMoneyEffect : public IncomeMoneyEffect {
public:
    PayMoneyEffect();
    rt::TextField* _text = nullptr;

protected:
    void drawAmount(double money) override;
};
