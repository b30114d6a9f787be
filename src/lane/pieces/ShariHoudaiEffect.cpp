/*
 * Runs a grain on two tweens, of which the y tween decides the lifetime: its finish calls end,
 * which hides the clip, while the first alpha tween's finish starts the fade back to 0 over the
 * other 9.5 frames.
 */
#include "lane/pieces/ShariHoudaiEffect.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

ShariHoudaiEffect::ShariHoudaiEffect()
{
    PieceLibrary::get().populate(*this, "ShariHoudaiEffect");
    _in = &rt::child(*this, "_in");
    visible = false;
    mouseEnabled = false;
    mouseChildren = false;
}

ShariHoudaiEffect::~ShariHoudaiEffect() { end(); }

void ShariHoudaiEffect::start()
{
    end();
    active_ = true;
    visible = true;
    _in->alpha = 0;
    _in->y = IN_START_Y;
    const double half = FRAME_LENGTH / 2.0;
    yTween_ = rt::Tween::play(*_in, rt::TweenProp::Y, rt::Ease::regularEaseIn, IN_START_Y, IN_STD_Y, FRAME_LENGTH);
    alphaTween_ = rt::Tween::play(*_in, rt::TweenProp::Alpha, rt::Ease::regularEaseIn, 0, 1, half);
    rt::WeakRef<ShariHoudaiEffect> self(this);
    alphaTween_->onFinish = [self, half] {
        ShariHoudaiEffect* e = self.get();
        // The weak reference covers a clip that is gone, active_ one that was ended; either way no
        // second fade starts.
        if (!e || !e->active_)
            return;
        e->alphaTween_ = rt::Tween::play(*e->_in, rt::TweenProp::Alpha, rt::Ease::regularEaseIn, 1, 0, half);
    };
    yTween_->onFinish = [self] {
        if (ShariHoudaiEffect* e = self.get())
            e->end();
    };
}

void ShariHoudaiEffect::end()
{
    for (rt::WeakRef<rt::Tween>* w : {&yTween_, &alphaTween_}) {
        if (auto* t = w->get()) {
            // The handler is cleared before stop, so stopping can neither start the second fade
            // nor re-enter end.
            t->onFinish = nullptr;
            t->stop();
        }
        w->reset();
    }
    if (!active_)
        return;
    active_ = false;
    visible = false;
}
