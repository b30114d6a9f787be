/*
 * Runs the same flow for both introductions, which differ only in the symbol, the event name and
 * the States setter they pass in. A close press goes from its flag through play_loop to the
 * virtual _close, which writes the saved flag.
 */
#include "popups/IntroPops.h"

#include "shell/SysUtil.h"
#include "sound/SOUND_ID.h"
#include "state/States.h"
#include "state/StatesManager.h"

IntroPop::IntroPop(Main* m, rt::DisplayObjectContainer* scene, const std::string& symbol, std::string analyticsName,
                   Flag flag)
    : GamePop(m, scene, symbol), analyticsName_(std::move(analyticsName)), flag_(flag)
{
}

void IntroPop::_init()
{
    GamePop::_init();
    flagButton(part("close_btn"), closeBtnFlg_);
}

void IntroPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    // An empty name means this introduction reports nothing.
    if (!analyticsName_.empty())
        SysUtil::sendEventUnique(analyticsName_);
}

void IntroPop::play_loop()
{
    GamePop::play_loop();
    if (take(closeBtnFlg_)) {
        _close();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}

void IntroPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    GamePop::_close(slideEndX, slideEndY);
    if (!stm)
        return;
    (stm->states().*flag_)(1);
    stm->save();
}

FeverInitPop::FeverInitPop(Main* m, rt::DisplayObjectContainer* scene)
    : IntroPop(m, scene, "FeverInitPop", ANALYTICS_NAME, static_cast<Flag>(&States::feverInitPopDispFlg))
{
}

// The cast selects the setter, as States also has a getter of this name; HelpPop shows its gacha
// callout once the value is at least 1.
GachaInitPop::GachaInitPop(Main* m, rt::DisplayObjectContainer* scene)
    : IntroPop(m, scene, "GachaInitPop", ANALYTICS_NAME, static_cast<Flag>(&States::gachaInitPopDispFlg))
{
}
