/*
 * Adds a follow button to the notice popup: its press raises a flag, and play_loop then opens the
 * account page and closes the popup.
 */
#include "popups/LineAtPop.h"

#include "shell/SysUtil.h"
#include "sound/SOUND_ID.h"

LineAtPop::LineAtPop(Main* m, rt::DisplayObjectContainer* scene) : NoticePop(m, scene, "LineAtPop") {}

void LineAtPop::_init()
{
    NoticePop::_init();
    flagButton(part("_in.lineAt_btn"), followBtnFlg_);
}

void LineAtPop::play_loop()
{
    NoticePop::play_loop();
    if (take(followBtnFlg_)) {
        SysUtil::openInstagramFriend();
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}
