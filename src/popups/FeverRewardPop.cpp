/*
 * Turns two button clicks into flags and, on the next step, closes the popup with the matching
 * event.
 */
#include "popups/FeverRewardPop.h"


FeverRewardPop::FeverRewardPop(Main* m, rt::DisplayObjectContainer* scene) : GamePop(m, scene, "FeverRewardPop") {}

void FeverRewardPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(part("_in.ok_btn"), okBtnFlg_);
}

void FeverRewardPop::play_loop()
{
    GamePop::play_loop();
    // If both flags are up, declining wins: closing clears the other one.
    if (take(closeBtnFlg_))
        closeWith(EVENT_CANCEL);
    if (take(okBtnFlg_))
        closeWith(EVENT_OK);
}
