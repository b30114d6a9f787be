/*
 * Supplies the symbol names of the two festival popups and, for the reward popup, fills in the
 * topping and the serving count.
 */
#include "popups/TairyousaiPops.h"

#include "platform/TextField.h"
#include "popups/NetaView.h"
#include "state/Pro.h"

TairyousaiRewardPop::TairyousaiRewardPop(Main* m, rt::DisplayObjectContainer* scene)
    : OfferPop(m, scene, "TairyousaiRewardPop")
{
}

void TairyousaiRewardPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    // The contents are written at each opening, so sushiNo may differ from one showing to the
    // next.
    OfferPop::_open(slideStartX, slideStartY);
    NetaView::fill(part<rt::DisplayObjectContainer>("_in"), sushiNo, pro, bitmapDataMaster);
    part<rt::TextField>("_in.num_mc.num_text").setText(std::to_string(Pro::TAIRYOU_NETA_NUM));
}

TairyousaiCautionPop::TairyousaiCautionPop(Main* m, rt::DisplayObjectContainer* parent)
    : NoticePop(m, parent, "TairyousaiCautionPop")
{
}
