/*
 * Times the arrival of the unit notice within its opening and records on closing that the unit was
 * shown. _open hides the contents, play_loop counts opening steps and then starts the slide and
 * shows them, and _close sets the unit's flag and saves.
 */
#include "popups/TanniPops.h"

#include "platform/TextField.h"
#include "shell/Currency.h"
#include "sound/SOUND_ID.h"
#include "state/States.h"
#include "state/StatesManager.h"

namespace {
GamePopShape tanniShape()
{
    GamePopShape s;
    s.openSec = TanniPop::OPEN_SEC;
    s.slideInSec = TanniPop::TWEEN_OPEN_SEC;
    // The slide waits for the startSlideIn call in play_loop instead of starting with the opening.
    s.slideInAtOpen = false;
    return s;
}
} // namespace

TanniPop::TanniPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, "TanniPop", tanniShape()), in_(part("_in")), closeBtn_(part("close_btn"))
{
}

void TanniPop::_init()
{
    GamePop::_init();
    flagButton(closeBtn_, closeBtnFlg_);
}

void TanniPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    openCnt_ = 0;
    slideInStarted_ = false;
    in_.visible = false;
    closeBtn_.visible = false;
}

void TanniPop::play_loop()
{
    GamePop::play_loop();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (stat != STAT_OPENING || slideInStarted_)
        return;
    // 36 steps only count up, from 0 to 36; the 37th starts the slide, and slideInStarted_ keeps
    // it from starting twice.
    if (openCnt_ < SLIDE_IN_WAIT) {
        ++openCnt_;
        return;
    }
    slideInStarted_ = true;
    startSlideIn();
    part<rt::TextField>("_in.currentTanni_text").setText(Currency::getTanni(no));
    in_.visible = true;
    closeBtn_.visible = true;
}

void TanniPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    GamePop::_close(slideEndX, slideEndY);
    if (!stm)
        return;
    // The sign is tested before the cast, since a negative number would become a huge index. A
    // number outside the list marks nothing, but the save still follows.
    const IntVector& flags = stm->states().tanniDispFlgs;
    if (flags && no >= 0 && static_cast<std::size_t>(no) < flags->size())
        (*flags)[static_cast<std::size_t>(no)] = 1;
    stm->save();
}

TanniInitPop::TanniInitPop(Main* m, rt::DisplayObjectContainer* scene)
    : IntroPop(m, scene, "TanniInitPop", "", static_cast<Flag>(&States::tanniInitPopDispFlg))
{
}
