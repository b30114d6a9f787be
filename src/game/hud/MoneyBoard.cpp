/*
 * Turns an amount into text, unit and width through MoneyText, then can pulse a copy of the unit
 * that grows and fades. The pulse uses the unit and width stored by update, so update has to come
 * first. Each pulse starts the next from its finish callback until stopTanniEff clears the flag.
 */
#include "game/hud/MoneyBoard.h"

#include "game/ScenePieces.h"
#include "game/Tweens.h"
#include "game/hud/MoneyText.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

MoneyBoard::MoneyBoard()
{
    ScenePieces::get().populate(*this, "MoneyBoard");
    _text = &rt::child<rt::TextField>(*this, "_text");
    coin_mark = &rt::child(*this, "coin_mark");
    expandEffMC = &rt::child<rt::MovieClip>(*this, "expandEffMC");
    expandText = &rt::child<rt::TextField>(*expandEffMC, "_text");
    mouseEnabled = false;
    mouseChildren = false;
    expandEffMC->visible = false;
}

// The tweens act on a child clip, so they end before the board takes it away.
MoneyBoard::~MoneyBoard() { stopTweens(); }

void MoneyBoard::update(double money)
{
    money_ = money;
    MoneyText t = MoneyText::make(money, DECIMAL_COLOR, TANNI_COLOR);
    text_ = t.text;
    unit_ = t.unit;
    width_ = t.width;
    t.showIn(*_text, shown_);
    coin_mark->x = MoneyText::coinMarkX(width_, WIDTH_MAX, MARK_MARGIN);
}

void MoneyBoard::dispTanniEff()
{
    if (unit_.empty())
        return;
    expandText->setText(unit_);
    // The unit code ends the text: half a large character in from its right end.
    expandEffMC->x = width_ / 2 - CHARACTER_WIDTH_LARGE / 2;
    looping_ = true;
    expand_loop();
}

void MoneyBoard::stopTanniEff()
{
    // Cleared before the tweens stop, so that a finish callback finds no reason to start another
    // pulse.
    looping_ = false;
    stopTweens();
    expandEffMC->visible = false;
}

void MoneyBoard::stopTweens() { Tweens::stop({&scaleX_, &scaleY_, &alpha_}); }

void MoneyBoard::expand_loop()
{
    // A call during a running pulse would otherwise leave two sets of tweens on the clip.
    stopTweens();
    expandEffMC->scaleX = 1;
    expandEffMC->scaleY = 1;
    expandEffMC->visible = true;
    auto ease = rt::Ease::regularEaseOut;
    scaleX_ = rt::Tween::play(*expandEffMC, rt::TweenProp::ScaleX, ease, 1, 3, EXPAND_FRAMES);
    scaleY_ = rt::Tween::play(*expandEffMC, rt::TweenProp::ScaleY, ease, 1, 3, EXPAND_FRAMES);
    alpha_ = rt::Tween::play(*expandEffMC, rt::TweenProp::Alpha, ease, 1, 0, EXPAND_FRAMES);
    // The weak reference lets the callback notice that the board is gone. One tween can speak for
    // all three, as they share EXPAND_FRAMES.
    rt::WeakRef<MoneyBoard> self(this);
    scaleX_->onFinish = [self] {
        if (auto* b = self.get(); b && b->looping_)
            b->expand_loop();
    };
}
