/*
 * Two popups built on shared bases: the first only passes its symbol name on, the second turns
 * button clicks into flags that its play_loop() consumes. Accepting there sends an event and
 * leaves the closing to the listener.
 */
#include "popups/DispenserPops.h"

#include "platform/TextField.h"
#include "sound/SOUND_ID.h"
#include "state/States.h"
#include "state/StatesManager.h"

ShariRewardPop::ShariRewardPop(Main* m, rt::DisplayObjectContainer* scene) : OfferPop(m, scene, "ShariRewardPop") {}

OhitsuUsePop::OhitsuUsePop(Main* m, rt::DisplayObjectContainer* scene) : GamePop(m, scene, "OhitsuUsePop") {}

void OhitsuUsePop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(part("_in.ok_btn"), okBtnFlg_);
}

void OhitsuUsePop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    part<rt::TextField>("_in.num_text").setText(std::to_string(stm ? stm->states().ohitsuNum() : 0));
}

void OhitsuUsePop::play_loop()
{
    GamePop::play_loop();
    if (take(okBtnFlg_)) {
        // A listener may destroy the popup while it handles the event, so the weak reference is
        // tested before a member is touched again.
        rt::WeakRef<OhitsuUsePop> self(this);
        dispatch(EVENT_OK);
        if (!self)
            return;
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}
