/*
 * Drops a picture into place while fading it in, then passes the index given to `start` to the
 * callback and hides itself. Two tweens of equal length run side by side, and the finish of the
 * alpha tween closes the run. Calling `end` earlier stops both without a callback.
 */
#include "lane/pieces/ShariFallEffect.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

ShariFallEffect::ShariFallEffect(std::function<void(int32_t)> callback) : callback_(std::move(callback))
{
    PieceLibrary::get().populate(*this, "ShariFallEffect");
    _in = &rt::child(*this, "_in");
    visible = false;
    mouseEnabled = false;
    mouseChildren = false;
}

ShariFallEffect::~ShariFallEffect()
{
    // The tweens must not go on driving `_in` once its owner is gone.
    if (auto* t = yTween_.get())
        t->stop();
    if (auto* t = alphaTween_.get())
        t->stop();
}

void ShariFallEffect::start(int32_t index)
{
    active_ = true;
    visible = true;
    index_ = index;
    _in->alpha = 0;
    _in->y = IN_START_Y;
    // The height tween starts first so it lands in the step that ends the fade.
    yTween_ = rt::Tween::play(*_in, rt::TweenProp::Y, rt::Ease::regularEaseIn, IN_START_Y, IN_STD_Y, FRAME_LENGTH);
    alphaTween_ = rt::Tween::play(*_in, rt::TweenProp::Alpha, rt::Ease::regularEaseIn, 0, 1, FRAME_LENGTH);
    rt::WeakRef<ShariFallEffect> self(this);
    rt::WeakRef<rt::Tween> mine = alphaTween_;
    alphaTween_->onFinish = [self, mine] {
        ShariFallEffect* e = self.get();
        // A fall ended and started again meanwhile belongs to a newer tween.
        if (!e || !e->active_ || !(e->alphaTween_ == mine))
            return;
        int32_t idx = e->index_;
        if (e->callback_)
            e->callback_(idx);
        // The callback may have destroyed the effect or started a new fall, so both are checked
        // again before this run is ended.
        if (self.get() && e->alphaTween_ == mine)
            e->end();
    };
}

void ShariFallEffect::end()
{
    if (!active_)
        return;
    active_ = false;
    visible = false;
    if (auto* t = yTween_.get()) {
        // Detached before stopping, so an early end cannot report a landing.
        t->onFinish = nullptr;
        t->stop();
    }
    if (auto* t = alphaTween_.get()) {
        t->onFinish = nullptr;
        t->stop();
    }
    yTween_.reset();
    alphaTween_.reset();
    index_ = -1;
}
