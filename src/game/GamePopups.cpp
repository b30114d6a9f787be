/*
 * Gives the main game's popups their own behaviour: what they work out on opening, the text and
 * event they offer, and what they write to the saved state when answered or closed. Opening fills
 * the fields that detail, okEvent and the answer read later, so onOpen has to run first. State
 * changed by an answer or a close is saved at once; without a state these hooks do nothing.
 */
#include "game/GamePopups.h"

#include "game/GameScene.h"
#include "shell/Currency.h"
#include "shell/Main.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

std::string HouchiGetMoneyPopTraits::detail() const { return Currency::getMoneyStringMarume(money); }

void HouchiGetMoneyPopTraits::onOpen(Main* main)
{
    StatesManager* stm = main ? main->stm : nullptr;
    if (!stm)
        return;
    money = stm->getHouchiMoney();
    double share = stm->getHouchiRarePlatesMoney();
    // A fresh share is remembered in the state and money is left as it is; without one, the
    // remembered share is added. With getHouchiMoney at 100, a share of 30 leaves money at 100,
    // while a share of 0 with 30 remembered makes it 130. rarePlateMoney is 30 both times.
    if (share > 0) {
        stm->states().rarePlateMoneyKioku(share);
        rarePlateMoney = share;
    } else {
        rarePlateMoney = stm->states().rarePlateMoneyKioku();
        money += rarePlateMoney;
    }
    openTime = main->getGameTime();
}

void HouchiGetMoneyPopTraits::_chudan(Main* main, std::int32_t stat)
{
    StatesManager* stm = main ? main->stm : nullptr;
    if (!stm || stat != PopUp::STAT_OPENED)
        return;
    States& st = stm->states();
    // Moves the time on by as long as the popup has been open: opened at 1000 and suspended at
    // 1060, it becomes 60 later.
    st.lastLaneDeactiveTime(st.lastLaneDeactiveTime() + main->getGameTime() - openTime);
    stm->save();
}

void HouchiGetMoneyPopTraits::_active(Main* main, std::int32_t stat)
{
    // Works the amounts out again and restarts openTime, so the next suspension adds only the time
    // since this return.
    if (stat == PopUp::STAT_OPENED)
        onOpen(main);
}

namespace {
// The saved state, when the application has one.
States* statesOf(Main* main) { return main && main->stm ? &main->stm->states() : nullptr; }
// Needs a main with a stm; callers make sure of it by testing statesOf first.
void save(Main* main) { main->stm->save(); }
} // namespace

// Writes an onClose that sets one flag to 1 and saves. The flag is set on closing, so a popup
// still open when the app ends is not yet marked.
#define NL_ONCE_FLAG(Name, field)                                                                  \
    void Name##Traits::onClose(Main* main)                                                         \
    {                                                                                              \
        if (States* st = statesOf(main)) {                                                         \
            st->field(1);                                                                          \
            save(main);                                                                            \
        }                                                                                          \
    }
NL_ONCE_FLAG(GachaInitPop, gachaInitPopDispFlg)
NL_ONCE_FLAG(FeverInitPop, feverInitPopDispFlg)
NL_ONCE_FLAG(EndingPop, endDispFlg)
#undef NL_ONCE_FLAG

void LoginSortPopTraits::onAnswer(Main* main, rt::DisplayObjectContainer* scene, bool ok)
{
    States* st = statesOf(main);
    if (!st)
        return;
    if (ok)
        if (auto* game = dynamic_cast<GameScene*>(scene))
            game->sortLane();
    // Stamped for either answer, so a refusal counts as much as a sort.
    st->lastLoginSortTime(main->getGameTime());
    save(main);
}

void TicketPopTraits::onOpen(Main* main)
{
    // -1 means no ticket to offer; detail is then empty and okEvent falls back to the plain OK.
    ticketType = -1;
    States* st = statesOf(main);
    if (!st || !st->ticketsNum)
        return;
    // The lowest type in stock wins: counts of 0, 2 and 1 give type 1. The limit of 3 matches the
    // names in detail.
    for (std::int32_t type = 0; type < static_cast<std::int32_t>(st->ticketsNum->size()) && type < 3; ++type) {
        if ((*st->ticketsNum)[static_cast<size_t>(type)] <= 0)
            continue;
        // A fill ticket is passed over while the lane is already full.
        if (type == Pro::TICKET_FILL && main->stm->isLaneFill())
            continue;
        ticketType = type;
        return;
    }
}

std::string TicketPopTraits::detail() const
{
    static const char* names[] = {"Raining Rice", "Rare plates", "Fill the lane"};
    return ticketType >= 0 && ticketType < 3 ? names[ticketType] : "";
}

std::string TicketPopTraits::okEvent() const
{
    switch (ticketType) {
    case Pro::TICKET_SHARI:
        return EVENT_SHARI_TICKET;
    case Pro::TICKET_RARE_PLATE:
        return EVENT_RAREPLATE_TICKET;
    case Pro::TICKET_FILL:
        return EVENT_FILL_TICKET;
    default:
        return StandInPopBase::EVENT_OK;
    }
}

void GachaPopTraits::onOpen(Main* main)
{
    choice.clear();
    States* st = statesOf(main);
    if (!st)
        return;
    // The free run comes before the plate gacha even when the points would suffice, and is due as
    // soon as the interval is reached exactly. If neither applies, choice stays empty.
    if (main->getGameTime() - st->lastGachaRenTime() >= Pro::GACHA_REN_BETWEEN_TIMES)
        choice = "free run";
    else if (st->gachaPoint() >= Pro::GACHA_POINT_TANNI)
        choice = "plate gacha";
}

void GachaPopTraits::onAnswer(Main* main, rt::DisplayObjectContainer*, bool ok)
{
    States* st = statesOf(main);
    // Only the free run is booked here; for a plate gacha the answer changes no state.
    if (!ok || !st || choice != "free run")
        return;
    // Added to the runs still left, so unused ones are kept.
    st->gachaRenNokori(st->gachaRenNokori() + Pro::GACHA_REN_NUM);
    st->lastGachaRenTime(main->getGameTime());
    save(main);
}

std::string GachaPopTraits::okEvent() const
{
    if (choice == "free run")
        return EVENT_REN_BTN;
    if (choice == "plate gacha")
        return EVENT_PLATE_BTN;
    return StandInPopBase::EVENT_OK;
}

std::string FeverResultPopTraits::detail() const
{
    return Currency::getMoneyStringMarume(score) + "  " + std::to_string(rotateCnt) + " laps  " +
           std::to_string(topSpeed) + " rpm" + (topSpeedOver ? " OVER" : "");
}

// The 32 is fixed text, not read from a field.
std::string TairyousaiRewardPopTraits::detail() const { return "No. " + std::to_string(sushiNo) + " x 32"; }
