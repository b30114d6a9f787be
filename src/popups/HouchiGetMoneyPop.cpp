#include "popups/HouchiGetMoneyPop.h"

#include "platform/TextField.h"
#include "popups/RewardedVideo.h"
#include "shell/Currency.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "state/States.h"
#include "state/StatesManager.h"

#include <algorithm>
#include <cmath>

namespace {
GamePopShape houchiShape()
{
    GamePopShape s;
    s.fadeType = PopUp::FADE_TYPE_CLOSE;
    s.sliding = {"_in", "close_btn", "reward_btn"};
    return s;
}
} // namespace

HouchiGetMoneyPop::HouchiGetMoneyPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, "HouchiGetMoneyPop", houchiShape()), offer_(addOffer(AD_EVENT_NAME)),
      rewardBtn_(part("reward_btn"))
{
    rewardBtn_.visible = false;
}

void HouchiGetMoneyPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(rewardBtn_, rewardBtnFlg_);
}

double HouchiGetMoneyPop::now() const { return main ? main->getGameTime() : Main::gameTime(); }

HouchiGetMoneyPop::Amounts HouchiGetMoneyPop::compute()
{
    Amounts a;
    if (!stm)
        return a;
    a.money = stm->getHouchiMoney();
    double share = stm->getHouchiRarePlatesMoney();
    if (share > 0) {
        stm->states().rarePlateMoneyKioku(share);
        a.rarePlate = share;
    } else {
        // A share computed earlier, when the rare plates ran out meanwhile or the game ended
        // with the popup open.
        a.rarePlate = stm->states().rarePlateMoneyKioku();
        a.money += a.rarePlate;
    }
    return a;
}

void HouchiGetMoneyPop::drawTexts()
{
    part<rt::TextField>("_in._text").setText(Currency::getMoneyStringMarume(money_));
    part<rt::TextField>("_in.rarePlate_mc._text").setText(Currency::getMoneyStringMarume(rarePlateMoney_));
}

void HouchiGetMoneyPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    base_ = compute();
    money_ = base_.money;
    rarePlateMoney_ = base_.rarePlate;
    drawTexts();
    rewardBtn_.visible = true;
    part("_in.double_mark").visible = false;
    part("_in.rarePlate_mc").visible = rarePlateMoney_ > 0;
    openTime_ = now();
    rewarded_ = false;
    bonus_ = 0;
    heldBonus_ = 0;
}

void HouchiGetMoneyPop::play_loop()
{
    GamePop::play_loop();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(rewardBtnFlg_)) {
        playSE(SOUND_ID::SYSTEM_BUTTON);
        playRewarded(offer_, [this] { onRewarded(); });
    }
}

void HouchiGetMoneyPop::onRewarded()
{
    bonus_ = money_;
    money_ *= 2;
    rarePlateMoney_ *= 2;
    drawTexts();
    rewardBtn_.visible = false;
    part("_in.double_mark").visible = true;
    rewarded_ = true;
}

// NOTE: also while still opening, and also after a doubling: a suspend that adjusted nothing
// there would lose the absence that follows.
void HouchiGetMoneyPop::_chudan()
{
    if (!_isActive() || !stm)
        return;
    States& s = stm->states();
    s.lastLaneDeactiveTime(s.lastLaneDeactiveTime() + std::max(0.0, now() - openTime_));
    openTime_ = now();
    if (rewarded_ && heldBonus_ == 0 && bonus_ > 0 && std::isfinite(bonus_)) {
        heldBonus_ = bonus_;
        s.money(s.money() + heldBonus_);
    }
    stm->save();
}

// Back from the background (or closing at last): the bonus is paid with the rest as the popup closes.
void HouchiGetMoneyPop::takeBackBonus()
{
    if (heldBonus_ == 0 || !stm)
        return;
    States& s = stm->states();
    s.money(s.money() - heldBonus_);
    heldBonus_ = 0;
    stm->save();
}

void HouchiGetMoneyPop::_active()
{
    takeBackBonus();
    if (!_isActive())
        return;
    Amounts fresh = compute();
    if (rewarded_) {
        // The doubled amount stays; the absence since is paid on top, once.
        money_ += std::max(0.0, fresh.money - base_.money);
        rarePlateMoney_ += std::max(0.0, fresh.rarePlate - base_.rarePlate);
    } else {
        money_ = fresh.money;
        rarePlateMoney_ = fresh.rarePlate;
    }
    base_ = fresh;
    drawTexts();
    openTime_ = now();
}

void HouchiGetMoneyPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    // The amount covers the time up to now: the scene's payment (in the closing hook below) is
    // saved together with the last-seen time, so neither can be paid again after a suspend or a
    // restart.
    takeBackBonus();
    bool wasActive = _isActive();
    if (wasActive && stm)
        stm->states().lastLaneDeactiveTime(now());
    rt::WeakRef<HouchiGetMoneyPop> self(this);
    GamePop::_close(slideEndX, slideEndY);
    if (self && wasActive && stm)
        stm->save();
}
