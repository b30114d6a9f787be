/*
 * Turns presses on a bar and two arrow buttons into a window of ten consecutive numbers, stored as
 * its first number, selectRangeMin_. The input callbacks only raise flags; play_loop() consumes
 * them, moves the window and redraws it through display(). _open() has to run before that, since
 * it reads the newest number and the current range on which the clamps and bar positions depend.
 * _close() compares the window with the one seen at opening and, if they differ, apply() writes
 * the new range to the state and enters a scene again.
 */
#include "popups/NetaSettingPop.h"

#include "platform/Stage.h"
#include "platform/TextField.h"
#include "popups/PopPicture.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/SceneController.h"
#include "sound/SOUND_ID.h"
#include "state/Pro.h"
#include "state/States.h"
#include "state/StatesManager.h"

#include <algorithm>
#include <cmath>

namespace {
void setNumber(rt::DisplayObjectContainer& clip, std::int32_t n)
{
    rt::child<rt::TextField>(clip, "_text").setText(std::to_string(n));
}
} // namespace

NetaSettingPop::NetaSettingPop(Main* m, rt::DisplayObjectContainer* shop)
    : GamePop(m, shop, "NetaSettingPop"), in_(part<rt::DisplayObjectContainer>("_in")), slider_(part("_in.slider")),
      sliderLeft_(part("_in.sliderLeft")), sliderRight_(part("_in.sliderRight")), tap_(part("_in.tap_mc"))
{
    for (std::int32_t i = 0; i < NETA_SELECT_NUM; ++i)
        icons_[static_cast<std::size_t>(i)] = &part<rt::DisplayObjectContainer>("_in.neta" + std::to_string(i));
    // The bar's resting x is the origin for both conversions: targetAt() subtracts it from a
    // pointer position and display() adds it to place the slider.
    barHomeX_ = part("_in.bar").x;
}

void NetaSettingPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(part("_in.left_btn"), leftBtnFlg_);
    flagButton(part("_in.right_btn"), rightBtnFlg_);
    if (myClickManager) {
        // The callback is held by the click manager, so it keeps a weak reference and does nothing
        // once the popup is gone.
        rt::WeakRef<NetaSettingPop> self(this);
        myClickManager->addEventListenerDown(tap_, [self](rt::Event&) {
            if (NetaSettingPop* p = self.get())
                p->onBarDown();
        });
    }
    // Any release, wherever the finger is, ends a slide: the bar's own callbacks would miss one
    // that lands outside the popup.
    if (rt::Stage* s = rt::Stage::current(); s && !upListener_)
        upListener_ = s->addEventListener(rt::MouseEvent::MOUSE_UP, [this](rt::Event&) { slidingFlg_ = false; }, *this);
}

void NetaSettingPop::_remove()
{
    if (myClickManager)
        myClickManager->removeEventListener(tap_);
    if (rt::Stage* s = rt::Stage::current(); s && upListener_)
        s->removeEventListener(upListener_);
    // _init() skips the stage listener while an id is held, so the id must be cleared for a later
    // _init() to register again.
    upListener_ = 0;
    GamePop::_remove();
}

bool NetaSettingPop::acceptsInput() const
{
    // Without a cover, or once the cover is destroyed, the base class alone decides.
    const PopUp* cover = cover_.get();
    return GamePop::acceptsInput() && !(cover && cover->_isActive());
}

void NetaSettingPop::onBarDown()
{
    if (!acceptsInput())
        return;
    // This flag makes play_loop() jump the window to the finger once, even after a quick tap;
    // slidingFlg_ below makes it keep following.
    barPressedFlg_ = true;
    // The press reaches us a moment late: a finger already lifted starts no slide.
    rt::Stage* s = stage();
    slidingFlg_ = s && s->pointerDown();
}

void NetaSettingPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    // At least 1, because targetAt(), display() and the width below use it as a divisor or scale.
    fullRange_ = stm ? std::max(1, stm->states().newestNetaNo()) : 1;
    // A stored start outside the reachable range is pulled in: with 25 toppings a stored 20 opens
    // as 16. openRangeMin_ takes the clamped value, so this correction alone does not count as a
    // change on closing.
    selectRangeMin_ = std::clamp(stm ? stm->netaChusenMin() : 1, lowest(), highest());
    openRangeMin_ = selectRangeMin_;
    selectWidth_ = static_cast<std::int32_t>(double(NETA_SELECT_NUM) / fullRange_ * BAR_WIDTH);
    barPressedFlg_ = false;
    slidingFlg_ = false;
    display();
}

// The last start that still fits a full window: 25 toppings give 16, covering 16 to 25. With ten
// or fewer it is 1, which keeps the lower bound from exceeding the upper one in std::clamp.
std::int32_t NetaSettingPop::highest() const { return std::max(lowest(), fullRange_ - NETA_SELECT_NUM + 1); }

// Places the window roughly centred on the finger. With 25 toppings selectWidth_ is 194, so a
// finger 300 units along the bar gives (300 - 97) / 487 * 25 = 10.4, cut to 10.
std::int32_t NetaSettingPop::targetAt(double stageX) const
{
    double position = std::trunc(in_.globalToLocal({stageX, 0}).x - barHomeX_);
    double target = std::trunc((position - selectWidth_ / 2.0) / BAR_WIDTH * fullRange_);
    // Clamped while still a double, so that a position far off the bar cannot overflow the integer
    // cast.
    return static_cast<std::int32_t>(std::clamp(target, double(lowest()), double(highest())));
}

void NetaSettingPop::play_loop()
{
    GamePop::play_loop();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    rt::Stage* s = stage();
    if (barPressedFlg_) {
        // Cleared even if the popup is not fully opened, so such a press is dropped instead of
        // being acted on later.
        barPressedFlg_ = false;
        if (stat == STAT_OPENED && s) {
            selectRangeMin_ = targetAt(s->mouseX());
            display();
            playSE(SOUND_ID::EFFECT_KACHI);
        }
    }
    // Polling the pointer as well ends a slide whose release event did not reach the listener.
    if (slidingFlg_ && !(stat == STAT_OPENED && s && s->pointerDown()))
        slidingFlg_ = false;
    if (slidingFlg_) {
        // Each call covers a fifth of the remaining distance, rounded away from zero so that the
        // window does arrive. From 10 towards 1, d is -9, -1.8 becomes -2 and the window moves to
        // 8.
        std::int32_t d = targetAt(s->mouseX()) - selectRangeMin_;
        if (d >= 1)
            selectRangeMin_ += static_cast<std::int32_t>(std::ceil(d * 0.2));
        else if (d <= -1)
            selectRangeMin_ += static_cast<std::int32_t>(std::floor(d * 0.2));
        if (d != 0)
            playSE(SOUND_ID::EFFECT_KACHI);
        display();
    }
    if (take(leftBtnFlg_))
        step(-1);
    if (take(rightBtnFlg_))
        step(1);
}

void NetaSettingPop::step(std::int32_t by)
{
    std::int32_t next = selectRangeMin_ + by;
    // A step past either end changes nothing and makes no sound.
    if (next < lowest() || next > highest())
        return;
    selectRangeMin_ = next;
    display();
    playSE(SOUND_ID::EFFECT_KACHI);
}

void NetaSettingPop::display()
{
    // The share is capped at 1 for fewer than ten toppings. With 25 toppings and a start of 16 the
    // slider is 194.8 wide and begins 292.2 into the bar, so it ends exactly at 487.
    double width = std::min(1.0, double(NETA_SELECT_NUM) / fullRange_) * BAR_WIDTH;
    slider_.setWidth(width);
    slider_.x = barHomeX_ + double(selectRangeMin_ - 1) / fullRange_ * BAR_WIDTH;
    sliderLeft_.x = slider_.x + 1;
    sliderRight_.x = slider_.x + width - 1;
    for (std::int32_t i = 0; i < NETA_SELECT_NUM; ++i) {
        rt::DisplayObjectContainer& icon = *icons_[static_cast<std::size_t>(i)];
        std::int32_t no = selectRangeMin_ + i;
        // With fewer than ten toppings the last slots lie past the newest one; they still show
        // their number but get no picture.
        bool known = no <= fullRange_ && pro && pro->getSushinetaPrm(no);
        PopPicture::put(rt::child<rt::DisplayObjectContainer>(icon, "_in"),
                        known && bitmapDataMaster ? bitmapDataMaster->getSushiBd(no) : nullptr);
        setNumber(rt::child<rt::DisplayObjectContainer>(icon, "number_mc"), no);
    }
    setNumber(part<rt::DisplayObjectContainer>("_in.numberMin_mc"), selectRangeMin_);
    setNumber(part<rt::DisplayObjectContainer>("_in.numberMax_mc"), selectRangeMin_ + NETA_SELECT_NUM - 1);
}

void NetaSettingPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    // Members are touched again only if this popup survived the base class's close.
    rt::WeakRef<NetaSettingPop> self(this);
    GamePop::_close(slideEndX, slideEndY);
    if (!self)
        return;
    barPressedFlg_ = false;
    slidingFlg_ = false;
    if (selectRangeMin_ != openRangeMin_)
        apply();
}

void NetaSettingPop::apply()
{
    // Only once per change: a second close of the same showing finds nothing to apply.
    openRangeMin_ = selectRangeMin_;
    if (!stm)
        return;
    States& s = stm->states();
    // A running festival is ended and saved before the range changes; its end time is 0 when there
    // is no main object.
    if (s.tairyouNokoriCnt() > 0) {
        s.tairyouNokoriCnt(0);
        s.lastTairyousaiEndTime(main ? main->getGameTime() : 0);
        stm->save();
    }
    // The range is passed by its last number: a window starting at 16 passes 25.
    stm->updateChusenRange(selectRangeMin_ + NETA_SELECT_NUM - 1);
    if (!main || !main->sceneController)
        return;
    // Without a registered game scene, the current scene class is entered again.
    const SceneClass* game = main->scenes.game ? main->scenes.game : main->sceneController->currentClass();
    if (game)
        main->sceneController->toScene(*game);
}
