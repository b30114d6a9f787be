/*
 * Shows the design notice and stores that it was seen once it is closed. _init ties the close
 * button to a flag and fills in the sushi number and picture; play_loop picks the flag up on a
 * frame and does the closing.
 */
#include "title/TitleNewDesignPop.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "platform/TextField.h"
#include "shell/MCFactory.h"
#include "sound/SOUND_ID.h"
#include "state/StatesManager.h"
#include "title/TitleLibrary.h"
#include "title/TitleScene.h"

namespace {
// The notice's layout places the lane's sushi box, so the lane's classes are registered first.
const char* symbol()
{
    TitleLibrary::get();
    return "TitleNewDesignPop";
}
} // namespace

// symbol() runs as a base-class argument, before GamePop builds anything, and the two parts are
// looked up after that.
TitleNewDesignPop::TitleNewDesignPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, symbol()), sushiNoText_(part<rt::TextField>("_in.sushiNo_text")),
      sushiContainer_(part<MC_SUSHI_Container>("_in.sushi_container"))
{
}

void TitleNewDesignPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    sushiNoText_.setText(std::to_string(TitleScene::DESIGN_ADD_SUSHINO_KISEKAE));
    if (mcFactory)
        sushiContainer_._set(mcFactory->getMC_SUSHI(TitleScene::DESIGN_ADD_SUSHINO_KISEKAE), true);
    sushiContainer_._on();
}

void TitleNewDesignPop::play_loop()
{
    GamePop::play_loop();
    if (!take(closeBtnFlg_))
        return;
    _close();
    playSE(SOUND_ID::SYSTEM_BUTTON);
    // Without a state manager the notice still closes, but nothing is stored.
    if (stm) {
        stm->states().newDesignInitFlg(1);
        stm->save();
    }
}
