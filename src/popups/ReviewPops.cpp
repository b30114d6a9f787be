/*
 * Turns the buttons of the review prompts into events. Each _init ties its buttons to flags, and
 * play_loop, after the base class's step, takes each raised flag, plays the click and dispatches
 * the matching event.
 */
#include "popups/ReviewPops.h"

#include "sound/SOUND_ID.h"

namespace {
GamePopShape questionShape()
{
    GamePopShape s;
    s.sliding = {"_in"};
    return s;
}
} // namespace

ReviewPop::ReviewPop(Main* m, rt::DisplayObjectContainer* scene) : GamePop(m, scene, "ReviewPop", questionShape()) {}

void ReviewPop::_init()
{
    GamePop::_init();
    flagButton(part("_in.good_btn"), goodBtnFlg_);
    flagButton(part("_in.notbad_btn"), notbadBtnFlg_);
    flagButton(part("_in.bad_btn"), badBtnFlg_);
}

void ReviewPop::play_loop()
{
    GamePop::play_loop();
    // The pairs hold addresses so that take works on the member flag and not on a copy.
    for (auto [flag, event] : {std::pair{&goodBtnFlg_, &EVENT_GOOD}, std::pair{&notbadBtnFlg_, &EVENT_NOTBAD},
                               std::pair{&badBtnFlg_, &EVENT_BAD}}) {
        if (take(*flag)) {
            playSE(SOUND_ID::SYSTEM_BUTTON);
            dispatch(*event);
        }
    }
}

Review2Pop::Review2Pop(Main* m, rt::DisplayObjectContainer* scene) : GamePop(m, scene, "Review2Pop", questionShape())
{
}

void Review2Pop::_init()
{
    GamePop::_init();
    flagButton(part("_in.ok_btn"), okBtnFlg_);
    flagButton(part("_in.cancel_btn"), cancelBtnFlg_);
}

void Review2Pop::play_loop()
{
    GamePop::play_loop();
    // If both flags are up in the same step, both events go out, cancel first.
    if (take(cancelBtnFlg_)) {
        playSE(SOUND_ID::SYSTEM_BUTTON);
        dispatch(EVENT_CANCEL);
    }
    if (take(okBtnFlg_)) {
        playSE(SOUND_ID::SYSTEM_BUTTON);
        dispatch(EVENT_OK);
    }
}

ReviewThanksPop::ReviewThanksPop(Main* m, rt::DisplayObjectContainer* scene) : NoticePop(m, scene, "ReviewThanksPop") {}
