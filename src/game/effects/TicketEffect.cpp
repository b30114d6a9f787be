/*
 * Flies a ticket picture from a fixed resting place to a given target and reports its landing.
 * _start returns to the resting place and starts two eased tweens; the end of the horizontal one
 * calls arrive, which hides the effect and dispatches EVENT_COMPLETE. _remove cuts that link,
 * after which the flight ends without the event.
 */
#include "game/effects/TicketEffect.h"

#include "game/ScenePieces.h"
#include "game/Tweens.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/Bitmap.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"

TicketEffect::TicketEffect()
{
    ScenePieces::get().populate(*this, "TicketEffect");
    _in = &rt::child<rt::Sprite>(*this, "_in");
    _in->removeChildren();
    picture_ = &_in->addChild(std::make_unique<rt::Bitmap>());
    mouseEnabled = false;
    mouseChildren = false;
    visible = false;
}

TicketEffect::~TicketEffect() { Tweens::stop({&x_, &y_}); }

void TicketEffect::_start(int32_t targetX, int32_t targetY, int32_t typeNo)
{
    // Read once only: after a flight x and y hold the target, so a second reading would take that
    // for the resting place.
    if (!restTaken_) {
        // The resting place is where the layout put the effect, known on first use.
        stdX_ = static_cast<int32_t>(x);
        stdY_ = static_cast<int32_t>(y);
        restTaken_ = true;
    }
    BitmapDataMaster* pictures = PieceLibrary::pictures();
    auto bd = pictures ? pictures->getTicketBd(typeNo) : nullptr;
    picture_->bitmapData = bd;
    picture_->smoothing = true;
    picture_->x = bd ? -bd->width() / 2.0 : 0;
    picture_->y = bd ? -bd->height() / 2.0 : 0;
    x = stdX_;
    y = stdY_;
    visible = true;
    active_ = true;
    Tweens::stop({&x_, &y_});
    auto ease = rt::Ease::regularEaseOut;
    // The horizontal tween, whose end lands the ticket, starts last: both have made their last step then.
    y_ = rt::Tween::play(*this, rt::TweenProp::Y, ease, stdY_, targetY, FRAME_NUM);
    x_ = rt::Tween::play(*this, rt::TweenProp::X, ease, stdX_, targetX, FRAME_NUM);
    rt::WeakRef<TicketEffect> self(this);
    x_->onFinish = [self] {
        if (auto* e = self.get())
            e->arrive();
    };
}

void TicketEffect::arrive()
{
    // The state is cleared before the event, so a listener that calls _start again does not have
    // its new flight hidden here.
    visible = false;
    active_ = false;
    Tweens::stop({&x_, &y_});
    dispatchEvent(EVENT_COMPLETE);
}

void TicketEffect::_remove()
{
    if (auto* t = x_.get())
        t->onFinish = nullptr;
}
