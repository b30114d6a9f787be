/*
 * Shows the rank as one or two digits with an experience gauge, and plays an effect in which a
 * picture of the whole board grows and fades. A single pass comes from expand; expand_loop repeats
 * passes, each finish callback starting the next, until endAllTween clears the flag. The picture
 * lives only as long as its pass.
 */
#include "game/hud/RankBoard.h"

#include "game/ScenePieces.h"
#include "game/Tweens.h"
#include "platform/Bitmap.h"
#include "platform/Graveyard.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MyFuncs.h"
#include "state/Pro.h"

#include <cmath>

ExpGauge::ExpGauge() : GaugeHorizontal(WIDTH_FULL)
{
    ScenePieces::get().populate(static_cast<rt::Sprite&>(*this), "ExpGauge");
    // The inner bar exists only once the pieces are placed, so the gauge gets it here and not
    // through its base constructor.
    setInner(&rt::child(*this, "_in"));
    mouseEnabled = false;
    mouseChildren = false;
}

RankBoard::RankBoard()
{
    ScenePieces::get().populate(*this, "RankBoard");
    haikei = &rt::child(*this, "haikei");
    exp_gauge = &rt::child<ExpGauge>(*this, "exp_gauge");
    mask_mc = &rt::child(*this, "mask_mc");
    waku = &rt::child(*this, "waku");
    rank_mc = &rt::child<rt::MovieClip>(*this, "rank_mc");
    digit1 = &rt::child<rt::MovieClip>(*rank_mc, "digit1");
    digit2 = &rt::child<rt::MovieClip>(*rank_mc, "digit2");
    logo = &rt::child(*this, "logo");
    max_mc = &rt::child(*this, "max_mc");
    // The layout's positions for two digits, kept because a single digit moves digit1 to 0.
    digit1X = static_cast<int32_t>(digit1->x);
    digit2X = static_cast<int32_t>(digit2->x);
    exp_gauge->setMask(mask_mc);

    // The enlarged copy lies behind the board's own pictures.
    effHolder_ = &addChild(std::make_unique<rt::Sprite>());
    effHolder_->visible = false;
    // Raising each piece to the top in turn keeps this order among them, haikei lowest and max_mc
    // highest, with the holder beneath.
    for (rt::DisplayObject* o : {haikei, static_cast<rt::DisplayObject*>(exp_gauge), mask_mc, waku,
                                 static_cast<rt::DisplayObject*>(rank_mc), logo, max_mc})
        setChildIndex(*o, numChildren() - 1);
    mouseEnabled = false;
    mouseChildren = false;
    max_mc->visible = false;
}

RankBoard::~RankBoard() { Tweens::stop({&effX_, &effY_, &effA_}); }

void RankBoard::update(int32_t rank)
{
    // The highest rank has a full bar, and its digits are still drawn below.
    if (rank >= Pro::RANK_MAX) {
        max_mc->visible = true;
        exp_gauge->update(1, 1);
        exp_gauge->display();
    }
    // Both digits are hidden first, so a negative rank or one of three digits leaves no number.
    digit1->visible = false;
    digit2->visible = false;
    uint32_t digits = MyFuncs::getDigitLength(rank);
    if (rank < 0 || digits > 2)
        return;
    if (digits == 1) {
        digit1->x = 0;
        // Frame 1 shows 0, so rank 7 stops on frame 8.
        digit1->gotoAndStop(rank + 1);
        digit1->visible = true;
        return;
    }
    // An earlier single digit may have left digit1 at 0, so its layout position is put back.
    digit1->x = digit1X;
    digit1->gotoAndStop(MyFuncs::getDigit(rank, 1) + 1);
    digit1->visible = true;
    digit2->x = digit2X;
    digit2->gotoAndStop(MyFuncs::getDigit(rank, 2) + 1);
    digit2->visible = true;
}

void RankBoard::updateExp(int32_t exp, int32_t expMax)
{
    // A negative maximum goes in as 0, since the conversion to unsigned would make a huge number
    // of it.
    exp_gauge->update(exp, expMax > 0 ? static_cast<uint32_t>(expMax) : 0u);
    // NOTE: a maximum of 0 leaves the old maximum in the gauge; the bar is empty then.
    if (expMax <= 0)
        exp_gauge->update(0, 0);
    exp_gauge->display();
}

void RankBoard::fill(int32_t rank)
{
    // Shows the rank being completed with its bar full: given 5, the digits read 4.
    update(rank - 1);
    exp_gauge->update(1, 1);
    exp_gauge->display();
}

void RankBoard::expand()
{
    // The loop is already playing passes, and another call would only restart the current one.
    if (loopFlg_)
        return;
    expandPass();
}

void RankBoard::expand_loop()
{
    // Set for the finish callback, which reads it to decide whether another pass follows.
    loopFlg_ = true;
    expandPass();
}

void RankBoard::expandPass()
{
    // The old copy is hidden, reset to normal size and removed before the board is measured and
    // drawn, or it would end up in the new picture.
    effHolder_->visible = false;
    effHolder_->scaleX = effHolder_->scaleY = 1;
    dropSnapshot();
    // Measured in the board's own coordinates, so the bitmap placed at b.x, b.y covers what it was
    // taken from before it grows.
    rt::Rectangle b = getBounds(this);
    auto picture = MyFuncs::movieClipToBitmapData(*this, b.x, b.y, b.width, b.height, 1, true);
    auto bm = std::make_unique<rt::Bitmap>(picture);
    bm->x = b.x;
    bm->y = b.y;
    snapshot_ = &effHolder_->addChild(std::move(bm));
    effHolder_->visible = true;
    // A call to expand can arrive in the middle of a pass, whose tweens would go on changing the
    // same holder.
    Tweens::stop({&effX_, &effY_, &effA_});
    auto ease = rt::Ease::regularEaseOut;
    effX_ = rt::Tween::play(*effHolder_, rt::TweenProp::ScaleX, ease, 1, EXPAND_SCALE, EXPAND_FRAMES);
    effY_ = rt::Tween::play(*effHolder_, rt::TweenProp::ScaleY, ease, 1, EXPAND_SCALE, EXPAND_FRAMES);
    effA_ = rt::Tween::play(*effHolder_, rt::TweenProp::Alpha, ease, EXPAND_ALPHA, 0, EXPAND_FRAMES);
    rt::WeakRef<RankBoard> self(this);
    // The three tweens share EXPAND_FRAMES, so one callback ends the pass. The weak reference
    // covers a board destroyed in the meantime.
    effX_->onFinish = [self] {
        RankBoard* r = self.get();
        if (!r)
            return;
        r->effHolder_->visible = false;
        r->dropSnapshot();
        // Only repeats come with a bounce; the first pass of a loop has none.
        if (r->loopFlg_) {
            r->expandPass();
            r->bounce();
        }
    };
}

void RankBoard::dropSnapshot()
{
    // Dropped from tween ends, inside the frame: freed at its end.
    if (snapshot_)
        rt::bury(effHolder_->removeChild(*snapshot_));
    snapshot_ = nullptr;
}

void RankBoard::bounce() { bounce_.start(*this); }

void RankBoard::endAllTween()
{
    // The bounce stops before the scale is put back to 1, or its next step would change the scale
    // again.
    bounce_.stop();
    scaleX = scaleY = 1;
    Tweens::stop({&effX_, &effY_, &effA_});
    effHolder_->visible = false;
    dropSnapshot();
    // With the flag cleared, expand works again.
    loopFlg_ = false;
}
