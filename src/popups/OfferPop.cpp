/*
 * Turns two button presses into flags, which play_loop() takes and passes on as closeWith() calls
 * carrying the cancel or OK event.
 */
#include "popups/OfferPop.h"

OfferPop::OfferPop(Main* m, rt::DisplayObjectContainer* scene, const std::string& symbol) : GamePop(m, scene, symbol) {}

void OfferPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(part("_in.ok_btn"), okBtnFlg_);
}

void OfferPop::play_loop()
{
    GamePop::play_loop();
    if (take(closeBtnFlg_))
        closeWith(EVENT_CANCEL);
    if (take(okBtnFlg_))
        closeWith(EVENT_OK);
}
