/*
 * Looks a topping up by number and writes its details into the matching fields of a box, so that
 * boxes with different layouts can share one routine.
 */
#include "popups/NetaView.h"

#include "popups/PopPicture.h"

#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Currency.h"
#include "state/Pro.h"
#include "state/SushinetaPrm.h"

namespace NetaView {

std::string nameOf(const Pro* pro, std::int32_t no)
{
    // A missing table gives the same result as a number without a row.
    const SushinetaPrm* prm = pro ? pro->getSushinetaPrm(no) : nullptr;
    return prm ? prm->name() : UNKNOWN;
}

void fill(rt::DisplayObjectContainer& box, std::int32_t no, const Pro* pro, BitmapDataMaster* pictures)
{
    const bool known = pro && pro->getSushinetaPrm(no);
    // The holder is updated even when there is no picture, since a reused box may still show the
    // previous topping.
    if (auto* icon = rt::findChild<rt::DisplayObjectContainer>(box, "icon"))
        PopPicture::put(*icon, known && pictures ? pictures->getShiireBd(no) : nullptr);
    if (auto* icon2 = rt::findChild<rt::DisplayObjectContainer>(box, "icon2"))
        PopPicture::put(*icon2, known && pictures ? pictures->getSushiBd(no) : nullptr);
    if (auto* t = rt::findChild<rt::TextField>(box, "sushiNo_text"))
        t->setText(std::to_string(no));
    if (auto* t = rt::findChild<rt::TextField>(box, "name_text"))
        t->setText(nameOf(pro, no));
    // The income is asked for only when the row exists.
    if (auto* t = rt::findChild<rt::TextField>(box, "produce_text"))
        t->setText(known ? Currency::getMoneyStringMarume(pro->getLvProduce(no)) : UNKNOWN);
}

} // namespace NetaView
