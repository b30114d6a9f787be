#include "game/GamePopups.h"

#include "game/GameScene.h"
#include "shell/Currency.h"
#include "shell/Main.h"
#include "state/StatesManager.h"

std::string HouchiGetMoneyPopTraits::detail() const { return Currency::getMoneyStringMarume(money); }

void HouchiGetMoneyPopTraits::onOpen(Main* main)
{
    StatesManager* stm = main ? main->stm : nullptr;
    if (!stm)
        return;
    money = stm->getHouchiMoney();
    double share = stm->getHouchiRarePlatesMoney();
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
    st.lastLaneDeactiveTime(st.lastLaneDeactiveTime() + main->getGameTime() - openTime);
    stm->save();
}

void HouchiGetMoneyPopTraits::_active(Main* main, std::int32_t stat)
{
    if (stat == PopUp::STAT_OPENED)
        onOpen(main);
}

namespace {
// The saved state, when the application has one.
States* statesOf(Main* main) { return main && main->stm ? &main->stm->states() : nullptr; }
void save(Main* main) { main->stm->save(); }
} // namespace

void LoginSortPopTraits::onAnswer(Main* main, rt::DisplayObjectContainer* scene, bool ok)
{
    States* st = statesOf(main);
    if (!st)
        return;
    if (ok)
        if (auto* game = dynamic_cast<GameScene*>(scene))
            game->sortLane();
    st->lastLoginSortTime(main->getGameTime());
    save(main);
}
