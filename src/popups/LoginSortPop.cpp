/*
 * Offers a sort of the lane and records when it was answered. OK and close go through flags taken
 * in play_loop, while the help button and the bubble act at once in their handlers. Both answers
 * end in answered(), which saves the time.
 */
#include "popups/LoginSortPop.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "platform/TextField.h"
#include "popups/IPopupScene.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "sound/SOUND_ID.h"
#include "state/Pro.h"
#include "state/States.h"
#include "state/StatesManager.h"

LoginSortPop::LoginSortPop(Main* m, rt::DisplayObjectContainer* scene)
    : GamePop(m, scene, "LoginSortPop"), bubble_(part("help_fukidashi"))
{
    bubble_.visible = false;
    for (int i = 1; i <= 4; ++i) {
        auto& holder = part<rt::DisplayObjectContainer>("_in.sushi" + std::to_string(i));
        // The holder owns the new container; the array keeps a plain pointer, with sushi1 at index
        // 0.
        sushi_[static_cast<std::size_t>(i - 1)] = &holder.addChild(std::make_unique<MC_SUSHI_Container>());
    }
}

void LoginSortPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
    flagButton(part("_in.ok_btn"), okBtnFlg_);
    actButton(part("_in.help_btn"), [this] { bubble_.visible = !bubble_.visible; });
    pressButton(bubble_, [this] { bubble_.visible = false; });
    for (int i = 1; i <= 4; ++i) {
        if (mcFactory)
            sushi(i)._set(mcFactory->getMC_SUSHI(i), true);
        sushi(i)._on();
    }
    part<rt::TextField>("help_fukidashi.sushiNo_text").setText(std::to_string(Pro::LOGIN_SORT_START_SUSHINO));
    part<rt::TextField>("help_fukidashi.hours_text").setText(std::to_string(Pro::LOGIN_SORT_BETWEEN_HOURS));
}

void LoginSortPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    bubble_.visible = false;
}

void LoginSortPop::answered()
{
    if (!stm)
        return;
    stm->states().lastLoginSortTime(main ? main->getGameTime() : Main::gameTime());
    stm->save();
}

void LoginSortPop::play_loop()
{
    GamePop::play_loop();
    if (take(okBtnFlg_)) {
        // Over a parent that is not an IPopupScene the lane is left alone, but the popup still
        // closes and the time is recorded.
        if (auto* scene = dynamic_cast<IPopupScene*>(parentObj))
            scene->sortLane();
        _close();
        answered();
        playSE(SOUND_ID::SYSTEM_USE_TICKET);
        // If both buttons were pressed before this step, OK wins and the close press is dropped.
        closeBtnFlg_ = false;
        return;
    }
    if (take(closeBtnFlg_)) {
        _close();
        answered();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}
