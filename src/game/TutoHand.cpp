/*
 * Shows and moves the pointing hand. _set and _del switch its visibility and its inner clip's
 * motion, while move_start and move_stop handle a pair of tweens on x and y. The two sides are
 * independent: _del leaves a running move going, so ending both takes both calls.
 */
#include "game/TutoHand.h"

#include "platform/Tween.h"
#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolLibrary.h"

TutoHand::TutoHand()
{
    rt::SymbolLibrary::instance().populate(*this, "TutoHand");
    _in = dynamic_cast<rt::MovieClip*>(getChildByName("_in"));
    if (!_in)
        throw rt::LoadError("symbol TutoHand: no clip '_in'");
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
    _in->gotoAndStop(1);
}

TutoHand::~TutoHand() = default;

void TutoHand::_set()
{
    stat_ = STAT_ACTIVE;
    visible = true;
    _in->gotoAndPlay(2);
}

void TutoHand::_del()
{
    stat_ = STAT_DEACTIVE;
    visible = false;
    _in->gotoAndStop(1);
}

void TutoHand::move_start(rt::Point from, rt::Point to, int32_t frames, bool loop)
{
    move_stop();
    from_ = from;
    to_ = to;
    x = from.x;
    y = from.y;
    tweenX_ = std::make_unique<rt::Tween>(*this, rt::TweenProp::X, rt::Ease::noneEaseNone, from.x, to.x, frames);
    tweenY_ = std::make_unique<rt::Tween>(*this, rt::TweenProp::Y, rt::Ease::noneEaseNone, from.y, to.y, frames);
    tweenX_->looping = loop;
    tweenY_->looping = loop;
}

void TutoHand::move_stop()
{
    if (tweenX_)
        tweenX_->stop();
    if (tweenY_)
        tweenY_->stop();
    // Dropping the tweens makes isMoving false and leaves the hand where it stopped; from_ and to_
    // keep the last move's ends.
    tweenX_.reset();
    tweenY_.reset();
}

bool TutoHand::isMoving() const { return tweenX_ && tweenX_->isPlaying(); }
