/*
 * Draws a money amount once, then animates that picture with a bouncing scale, a pause and a
 * fading drift. Both pop-ups share the timing and movement in IncomeMoneyEffect; they differ in
 * the symbol, the direction and the virtual drawAmount(), which fills either digit pictures or a
 * text field. Effects are reused, so _set() resets what the previous showing changed.
 */
#include "game/effects/MoneyEffects.h"

#include "game/ScenePieces.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Currency.h"

#include <cmath>

namespace {

// Whole-number amounts arrive as double; anything else, 0, NaN or an endless amount is no data.
bool amountOf(const std::any& data, double& out)
{
    // The cast matches the exact type, so an int32_t amount is refused too.
    const double* v = std::any_cast<double>(&data);
    if (!v || !std::isfinite(*v) || *v == 0)
        return false;
    out = *v;
    return true;
}

} // namespace

IncomeMoneyEffect::IncomeMoneyEffect() : IncomeMoneyEffect("IncomeMoneyEffect", -1)
{
    rt::DisplayObject& d0 = rt::child(*clip_, "digit0");
    rt::DisplayObject& d1 = rt::child(*clip_, "digit1");
    double x1 = std::trunc(d1.x);
    // The two placed digits serve only as a ruler: slot 0 goes where digit1 stood and slot 1 where
    // digit0 stood. With digit1 at 10 and digit0 at 24 the step is 14, and the seven slots run
    // from 10 to 94.
    double step = std::trunc(d0.x) - x1;
    double y = d1.y;
    clip_->removeChild(d0);
    clip_->removeChild(d1);
    rt::SymbolLibrary& lib = ScenePieces::get();
    for (int32_t i = 0; i < DIGIT_NUM_MAX; ++i) {
        auto digit = lib.create("FONTMC_SMALL_WHITE_NUM");
        digit->x = x1 + i * step;
        digit->y = y;
        digit->gotoAndStop(1);
        digit->visible = false;
        digits_[static_cast<size_t>(i)] = &clip_->addChild(std::move(digit));
    }
    auto unit = lib.create("FONTMC_SMALL_WHITE_ALPHABET");
    unit->y = y;
    unit->gotoAndStop(1);
    unit->visible = false;
    unit_ = &clip_->addChild(std::move(unit));
    unitStep_ = step;
    unitX1_ = x1;
}

IncomeMoneyEffect::IncomeMoneyEffect(const char* symbol, double direction) : direction_(direction)
{
    clip_ = &addChild(ScenePieces::get().create(symbol));
    clip_->mouseEnabled = false;
    clip_->mouseChildren = false;
    coin_mark = &rt::child(*clip_, "coin_mark");
}

IncomeMoneyEffect::~IncomeMoneyEffect() = default;

void IncomeMoneyEffect::_set(const std::any& data)
{
    double money = 0;
    if (!amountOf(data, money))
        return;
    // Reached only with a usable amount, so bad data leaves the effect inactive.
    Effect::_set(data);
    amount_ = money;
    drawAmount(money);
    snapshot_.take(*this, *clip_);
    _frameCnt = 0;
    _frameCntMax = FRAME_CNT_MAX;
    speedY_ = SPEED_Y_INIT;
    alpha = 1;
    startScale();
    moveStat_ = MOVE_STAT_BOUNCE;
}

void IncomeMoneyEffect::startScale()
{
    // The tweens are built on the first showing, which needs no start() call, and are restarted on
    // later ones.
    if (!scaleX_) {
        auto ease = rt::Ease::bounceEaseOut;
        scaleX_ = std::make_unique<rt::Tween>(*this, rt::TweenProp::ScaleX, ease, SCALE_FROM, 1, SCALE_FRAMES);
        scaleY_ = std::make_unique<rt::Tween>(*this, rt::TweenProp::ScaleY, ease, SCALE_FROM, 1, SCALE_FRAMES);
        return;
    }
    scaleX_->start();
    scaleY_->start();
}

void IncomeMoneyEffect::drawAmount(double money)
{
    std::string text = Currency::getMoneyStringMarume(money);
    std::string::size_type point = text.find('.');
    // A text with a point is split after its third decimal: "12.345abc" gives the figures "12.345"
    // and the unit "abc". Fewer than three decimals would make the substr() for the unit throw.
    std::string figures = point == std::string::npos ? text : text.substr(0, point + 4);
    int32_t shown = 0;
    for (int32_t i = 0; i < DIGIT_NUM_MAX; ++i) {
        rt::MovieClip& d = *digits_[static_cast<size_t>(i)];
        // Slots past the end of the text are hidden, as a longer amount may have used them before.
        if (i >= static_cast<int32_t>(figures.size())) {
            d.visible = false;
            continue;
        }
        char c = figures[static_cast<size_t>(i)];
        // Frame 1 shows 0 and frame 10 shows 9, with the point on the frame after them.
        d.gotoAndStop(c == '.' ? POINT_FRAME : c - '0' + 1);
        d.visible = true;
        ++shown;
    }
    unit_->visible = false;
    if (point == std::string::npos)
        return;
    // The unit of the text itself, so an amount rounded up into the next unit shows that one.
    std::string unit = text.substr(point + 4);
    for (int32_t no = 0; no < Currency::TANNI_NUM; ++no) {
        if (Currency::getTanni(no) == unit) {
            unit_->gotoAndStop(no + 1);
            // The unit takes the next free place: after 6 figures, with the first slot at 10 and a
            // step of 14, that is 94.
            unit_->x = unitX1_ + shown * unitStep_;
            unit_->visible = true;
            break;
        }
    }
}

void IncomeMoneyEffect::play_loop()
{
    if (!isActive())
        return;
    if (moveStat_ == MOVE_STAT_BOUNCE) {
        // The ninth step only switches the state. Movement runs from the tenth step to the 48th,
        // which makes 39 moves, 78 units in all, and leaves about 4 % of the alpha.
        if (_frameCnt >= BOUNCE_FRAMES)
            moveStat_ = MOVE_STAT_DOWN;
    } else {
        y += direction_ * speedY_;
        alpha *= FADE;
    }
    if (++_frameCnt >= _frameCntMax)
        _del();
}

// This constructor path builds no digit slots or unit picture, so the base class's drawAmount()
// must not run for a payment.
PayMoneyEffect::PayMoneyEffect() : IncomeMoneyEffect("PayMoneyEffect", 1)
{
    _text = &rt::child<rt::TextField>(*clip_, "_text");
}

void PayMoneyEffect::drawAmount(double money) { _text->setText("-" + Currency::getMoneyStringMarume(money)); }
