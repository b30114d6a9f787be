/*
 * Slides seven parts and the close button as one layer, and at each opening picks from the saved
 * state whether the gacha and bin callouts show.
 */
#include "popups/HelpPop.h"

#include "shell/Main.h"
#include "state/Pro.h"
#include "state/States.h"
#include "state/StatesManager.h"

namespace {
GamePopShape helpShape()
{
    GamePopShape s;
    s.sliding = {"line_mc", "logo_mc", "gomibako_mc", "gacha_mc", "neta_mc", "lane_mc", "base_mc", "close_btn"};
    s.containerTakesInput = false;
    return s;
}
} // namespace

HelpPop::HelpPop(Main* m, rt::DisplayObjectContainer* scene) : NoticePop(m, scene, "HelpPop", helpShape())
{
    // The bin itself sits half the edge offset lower; its callout follows it.
    if (main)
        part("gomibako_mc").y += main->stdY / 2;
}

void HelpPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    NoticePop::_open(slideStartX, slideStartY);
    // Without a states manager both callouts keep the visibility they had, and the opening is not
    // counted.
    if (!stm)
        return;
    States& s = stm->states();
    part("gacha_mc").visible = s.gachaInitPopDispFlg() >= 1;
    part("gomibako_mc").visible = s.rank() >= Pro::GACHA_RELEASE_RANK;
    s.log_helpOpenCnt(s.log_helpOpenCnt() + 1);
    stm->save();
}
