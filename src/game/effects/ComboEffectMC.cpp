/*
 * Draws a combo count with up to three digit clips and restarts the pop-up for each new count. The
 * digits' spacing is measured once from the layout, and the end of the fade hides the counter
 * again.
 */
#include "game/effects/ComboEffectMC.h"

#include "game/ScenePieces.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MyFuncs.h"

ComboEffectMC::ComboEffectMC()
{
    ScenePieces::get().populate(*this, "ComboEffectMC");
    for (int i = 0; i < 3; ++i)
        digits[static_cast<size_t>(i)] = &rt::child<rt::MovieClip>(*this, "digit" + std::to_string(i));
    kankaku_ = digits[0]->x - digits[1]->x;
    stdScale_ = static_cast<int32_t>(scaleX);
    stdAlpha_ = static_cast<int32_t>(alpha);
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
}

void ComboEffectMC::_set(int32_t comboCount)
{
    visible = true;
    stat_ = STAT_ACTIVE;
    draw(comboCount);
    pop_.stop();
    scaleX = scaleY = stdScale_;
    alpha = stdAlpha_;
    pop_.start(*this, [this] { _del(); });
}

void ComboEffectMC::_del()
{
    visible = false;
    stat_ = STAT_DEACTIVE;
}

void ComboEffectMC::draw(int32_t count)
{
    for (rt::MovieClip* d : digits)
        d->visible = false;
    // The digits are centred on DIGIT_STD_X: with a spacing of 40, two stand at 20 and -20, three
    // at 40, 0 and -40. Any other length leaves them all hidden.
    uint32_t n = MyFuncs::getDigitLength(count);
    auto put = [&](int i, double x) {
        rt::MovieClip& d = *digits[static_cast<size_t>(i)];
        d.x = x;
        // Frames count from 1, so digit 0 is on frame 1 and digit 9 on frame 10.
        d.gotoAndStop(MyFuncs::getDigit(count, i + 1) + 1);
        d.visible = true;
    };
    if (n == 1) {
        put(0, DIGIT_STD_X);
    } else if (n == 2) {
        put(0, DIGIT_STD_X + kankaku_ / 2);
        put(1, DIGIT_STD_X - kankaku_ / 2);
    } else if (n == 3) {
        put(0, DIGIT_STD_X + kankaku_);
        put(1, DIGIT_STD_X);
        put(2, DIGIT_STD_X - kankaku_);
    }
}
