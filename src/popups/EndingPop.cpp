/*
 * Runs an animation between two moving belts and holds back the close button until the animation
 * is done. _open() rewinds to frame 1, call_opened() starts playing from frame 2, and play_loop()
 * watches for the last frame. Closing writes the seen mark and saves it.
 */
#include "popups/EndingPop.h"

#include "platform/MovieClip.h"
#include "popups/SushiBelt.h"
#include "sound/SOUND_ID.h"
#include "state/States.h"
#include "state/StatesManager.h"

EndingPop::EndingPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, "EndingPop"), in_(part<rt::MovieClip>("_in")), closeBtn_(part("close_btn")),
      beltTop_(part<SushiBelt>("belt_top")), beltBottom_(part<SushiBelt>("belt_bottom"))
{
    closeBtn_.visible = false;
}

void EndingPop::_init()
{
    GamePop::_init();
    flagButton(closeBtn_, closeBtnFlg_);
}

void EndingPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    closeBtn_.visible = false;
    dispComplete_ = false;
    // Without the rewind, a second showing would still stand on the last frame and play_loop()
    // would show the close button at once.
    in_.gotoAndStop(1);
}

void EndingPop::call_opened()
{
    GamePop::call_opened();
    in_.gotoAndPlay(2);
}

void EndingPop::play_loop()
{
    GamePop::play_loop();
    if (stat == STAT_CLOSED)
        return;
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
        if (stm) {
            stm->states().endDispFlg(1);
            stm->save();
        }
    }
    beltTop_.play_loop();
    beltBottom_.play_loop();
    if (!dispComplete_ && in_.currentFrame() == in_.totalFrames()) {
        dispComplete_ = true;
        closeBtn_.visible = true;
    }
}
