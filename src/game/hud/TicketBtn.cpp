/*
 * Shows the summed ticket count in a badge, which stays hidden while the sum is zero or no
 * StatesManager is found. The constructor only looks up the parts, so _update has to run before a
 * count appears.
 */
#include "game/hud/TicketBtn.h"

#include "game/ScenePieces.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"
#include "state/StatesManager.h"

TicketBtn::TicketBtn(StatesManager* stm) : stm_(stm)
{
    if (!stm_ && Main::getInstance())
        stm_ = Main::getInstance()->stm;
    ScenePieces::get().populate(*this, "TicketBtn");
    num_mc = &rt::child<rt::MovieClip>(*this, "num_mc");
    num_text = &rt::child<rt::TextField>(*num_mc, "num_text");
    mouseChildren = false;
    num_mc->visible = false;
}

void TicketBtn::_update()
{
    num_mc->visible = false;
    if (!stm_)
        return;
    const IntVector& tickets = stm_->states().ticketsNum;
    int64_t sum = 0;
    // A missing list leaves the sum at 0, and the 64-bit total cannot overflow from adding 32-bit
    // counts.
    if (tickets)
        for (int32_t n : *tickets)
            sum += n;
    if (sum > 0) {
        num_text->setText(std::to_string(sum));
        num_mc->visible = true;
    }
}

void TicketBtn::bounce() { bounce_.start(*this); }
