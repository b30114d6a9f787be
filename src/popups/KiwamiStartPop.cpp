/*
 * Asks the player to confirm a switch of game mode. Presses on OK and close raise flags that
 * play_loop takes, OK first: OK saves the mode and asks for the title scene, while close only
 * shuts the popup. The close button is hidden from construction, shown by call_opened and hidden
 * again by _close.
 */
#include "popups/KiwamiStartPop.h"

#include "platform/MovieClip.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

namespace {
GamePopShape startPopShape()
{
    GamePopShape s;
    s.openSec = KiwamiStartPop::OPEN_SEC;
    s.closeSec = KiwamiStartPop::CLOSE_SEC;
    s.sliding = {"_in", "close_btn", "ok_btn"};
    return s;
}
} // namespace

KiwamiStartPop::KiwamiStartPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, "KiwamiStartPop", startPopShape()), okBtn_(part<rt::MovieClip>("ok_btn")),
      closeBtn_(part<rt::DisplayObject>("close_btn"))
{
    closeBtn_.visible = false;
}

void KiwamiStartPop::_init()
{
    GamePop::_init();
    flagButton(closeBtn_, closeBtnFlg_);
    flagButton(okBtn_, okBtnFlg_);
}

void KiwamiStartPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    // Restarts the button's animation at frame 2 on every opening; _close stops it.
    okBtn_.gotoAndPlay(2);
    closeBtn_.visible = false;
}

void KiwamiStartPop::call_opened()
{
    GamePop::call_opened();
    closeBtn_.visible = true;
}

void KiwamiStartPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    GamePop::_close(slideEndX, slideEndY);
    okBtn_.stop();
    closeBtn_.visible = false;
}

void KiwamiStartPop::play_loop()
{
    GamePop::play_loop();
    // switched_ is never set back, so after one OK this object acts on no later press, even if it
    // is opened again.
    if (switched_)
        return;
    if (take(okBtnFlg_)) {
        // NOTE: the popup stays open: the scene change takes it away with its scene, so the
        // mode is switched once.
        switched_ = true;
        // The mode is saved before toScene is called, so the save already holds it when the scene
        // changes.
        if (stm) {
            stm->states().gameMode(Pro::GAMEMODE_KIWAMI);
            stm->save();
        }
        playSE(SOUND_ID::SYSTEM_MERGE);
        if (soundMaster_capsule)
            soundMaster_capsule->stopFadeBGM(1000);
        if (main && main->sceneController && main->scenes.title)
            main->sceneController->toScene(*main->scenes.title);
        return;
    }
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}
