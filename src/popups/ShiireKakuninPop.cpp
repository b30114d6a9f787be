/*
 * Asks the player to confirm buying one item and carries the purchase out. _open works out the
 * price and whether the money covers it, and play_loop passes a press on the price button to buy.
 * sushiNo must be set before _open, which takes the price from it.
 */
#include "popups/ShiireKakuninPop.h"

#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/NetaView.h"
#include "shell/Currency.h"
#include "shell/SysUtil.h"
#include "sound/SOUND_ID.h"
#include "state/States.h"
#include "state/StatesManager.h"

ShiireKakuninPop::ShiireKakuninPop(Main* m, rt::DisplayObjectContainer* shop) : GamePop(m, shop, "ShiireKakuninPop")
{
}

void ShiireKakuninPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    // The lambda reads canBuy_ whenever it is asked, so each opening's answer applies.
    flagButton(part("_in.money_mc"), buyBtnFlg_, PRESS_SCALE, [this] { return canBuy_; });
}

void ShiireKakuninPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    NetaView::fill(part<rt::DisplayObjectContainer>("_in"), sushiNo, pro, bitmapDataMaster);
    price_ = pro ? pro->getLvReleasePrice(sushiNo) : 0;
    part<rt::TextField>("_in.money_mc.price_text").setText(Currency::getMoneyStringMarume(price_));
    canBuy_ = stm && price_ <= stm->states().money();
    part<rt::MovieClip>("_in.money_mc.bg").gotoAndStop(canBuy_ ? "FRAME_ON" : "FRAME_OFF");
}

void ShiireKakuninPop::play_loop()
{
    GamePop::play_loop();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(buyBtnFlg_))
        buy();
}

void ShiireKakuninPop::buy()
{
    // canBuy_ dates from the opening, so the result of purchase decides; if it fails, the popup
    // just closes.
    if (stm && stm->purchase(price_)) {
        States& s = stm->states();
        s.newestNetaNo(sushiNo);
        stm->updateChusenRange(sushiNo);
        stm->save();
        // A listener may destroy this popup during the dispatch, and then no member may be
        // touched.
        rt::WeakRef<ShiireKakuninPop> self(this);
        dispatch(EVENT_PURCHASE);
        if (!self)
            return;
        playSE(SOUND_ID::SYSTEM_PURCHASE);
        // True for 2, 5, 8 and so on, every third number.
        if (sushiNo % 3 == 2)
            SysUtil::sendEventUnique("Neta", sushiNo);
    }
    _close();
}
