/*
 * Adds a close button to the base popup: a press sets a flag, which play_loop() later takes to
 * close and play the sound.
 */
#include "popups/NoticePop.h"

#include "sound/SOUND_ID.h"

NoticePop::NoticePop(Main* m, rt::DisplayObjectContainer* parent, const std::string& symbol, Shape shape)
    : GamePop(m, parent, symbol, std::move(shape))
{
}

void NoticePop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
}

void NoticePop::play_loop()
{
    GamePop::play_loop();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}
