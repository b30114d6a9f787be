#include "popups/FeverRewardPop.h"

#include "sound/SOUND_ID.h"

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
    if (take(closeBtnFlg_)) {
        _close();
        dispatch(EVENT_CANCEL);
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(okBtnFlg_)) {
        _close();
        dispatch(EVENT_OK);
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}
