/*
 * Shows an amount and can pulse its unit letters. The owner passes each amount to update, starts
 * the pulse with dispTanniEff and ends it with stopTanniEff.
 */
#pragma once
#include "platform/MovieClip.h"
#include "platform/Tween.h"

#include <string>

namespace rt {
class TextField;
}

// The money held, in the unit notation; a repeating pulse of the unit letters marks a new unit.
class MoneyBoard : public rt::MovieClip {
public:
    static constexpr double CHARACTER_WIDTH_LARGE = 32.5;
    static constexpr double CHARACTER_WIDTH_SMALL = 25;
    // A text this wide gets no extra gap before the coin mark; the shorter the text, the more of
    // MARK_MARGIN is added.
    static constexpr double WIDTH_MAX = 387;
    static constexpr double MARK_MARGIN = 85;
    static constexpr const char* DECIMAL_COLOR = "#017EB9";
    static constexpr const char* TANNI_COLOR = "#333533";
    static constexpr int32_t EXPAND_FRAMES = 24;

    MoneyBoard();
    ~MoneyBoard() override;

    void update(double money);
    void dispTanniEff();
    void stopTanniEff();
    // Plays one pulse and repeats only while looping_ is set, which dispTanniEff does.
    void expand_loop();

    double money() const { return money_; }
    double textWidth() const { return width_; }
    bool isTanniEffRunning() const { return looping_; }

    rt::TextField* _text = nullptr;
    rt::DisplayObject* coin_mark = nullptr;
    rt::MovieClip* expandEffMC = nullptr;
    rt::TextField* expandText = nullptr;

private:
    void stopTweens();

    double money_ = 0;
    std::string text_;
    // The figure last written to _text, by which showIn skips an unchanged one.
    std::string shown_;
    std::string unit_;
    double width_ = 0;
    bool looping_ = false;
    rt::WeakRef<rt::Tween> scaleX_, scaleY_, alpha_;
};
