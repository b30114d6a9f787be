/*
 * Flies a centred picture from the effect's current position to a board cell while it grows, then
 * announces its end. _setNeta supplies the picture and _set starts four tweens; the finish handler
 * of the vertical one runs _del and then dispatches EVENT_COMPLETE. The effect must be placed
 * before _set, since the flight starts at its x and y of that moment.
 */
#include "game/effects/NetaPutEffect.h"

#include "game/Tweens.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/Bitmap.h"
#include "shell/BitmapDataMaster.h"

NetaPutEffect::NetaPutEffect() { picture_ = &addChild(std::make_unique<rt::Bitmap>()); }

NetaPutEffect::~NetaPutEffect() { Tweens::stop({&x_, &y_, &scaleX_, &scaleY_}); }

void NetaPutEffect::_set(const std::any& data)
{
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so such a call returns before anything has changed.
    auto* const* cell = std::any_cast<MC_SUSHI_Container*>(&data);
    if (!cell || !*cell)
        return;
    Effect::_set(data);
    target_ = *cell;
    // The cell's bounds where the flight flies: in the layer (which lies at the stage's origin).
    const rt::DisplayObject* space = parent() ? static_cast<const rt::DisplayObject*>(parent()) : (*cell)->root();
    rt::Rectangle b = (*cell)->getBounds(space);
    // A cell at x 100 with width 80 gives 100 + 40 - 30 = 110.
    rt::Point to{b.x + b.width / 2 - TARGET_OFFSET, b.y + b.height / 2 - TARGET_OFFSET};
    Tweens::stop({&x_, &y_, &scaleX_, &scaleY_});
    auto linear = rt::Ease::noneEaseNone;
    // The vertical tween starts last, so the others have made their last step when it ends.
    x_ = rt::Tween::play(*this, rt::TweenProp::X, linear, x, to.x, TWEEN_FRAME_NUM);
    scaleX_ = rt::Tween::play(*this, rt::TweenProp::ScaleX, linear, 1, SCALE_TO, TWEEN_FRAME_NUM);
    scaleY_ = rt::Tween::play(*this, rt::TweenProp::ScaleY, linear, 1, SCALE_TO, TWEEN_FRAME_NUM);
    y_ = rt::Tween::play(*this, rt::TweenProp::Y, linear, y, to.y, TWEEN_FRAME_NUM);
    rt::WeakRef<NetaPutEffect> self(this);
    y_->onFinish = [self] {
        if (auto* e = self.get()) {
            e->_del();
            e->dispatchEvent(EVENT_COMPLETE);
        }
    };
}

void NetaPutEffect::_del()
{
    Effect::_del();
    Tweens::stop({&x_, &y_, &scaleX_, &scaleY_});
}

void NetaPutEffect::_setNeta(int32_t sushiNo)
{
    BitmapDataMaster* pictures = PieceLibrary::pictures();
    auto bd = pictures ? pictures->getNetaBd(sushiNo) : nullptr;
    picture_->bitmapData = bd;
    picture_->smoothing = true;
    // Shifting by half the size puts the picture's centre on the effect's origin, so it grows
    // about its centre; a picture 60 wide sits at -30.
    picture_->x = bd ? -bd->width() / 2.0 : 0;
    picture_->y = bd ? -bd->height() / 2.0 : 0;
}
