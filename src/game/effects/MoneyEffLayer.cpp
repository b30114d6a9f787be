/*
 * Shows each kind of money pop-up at its own fixed spot. The constructor reads the spots from
 * named placeholders in the layer's artwork, buildPools() registers the effects, and each display
 * call starts one pooled effect that play_loop() then steps. The pools must be built before the
 * first display call.
 */
#include "game/effects/MoneyEffLayer.h"

#include "game/ScenePieces.h"
#include "game/effects/BairitsuEffects.h"
#include "game/effects/MoneyEffects.h"
#include "platform/symbols/SymbolLibrary.h"

#include <string>

MoneyEffLayer::MoneyEffLayer() : effects_(this)
{
    // The placeholders are looked up by name among the children, so the artwork has to be in place
    // first.
    ScenePieces::get().populate(*this, "MoneyEffLayer");
    income_ = ScenePieces::takeSpot(*this, "income_eff_dummy");
    income2_ = ScenePieces::takeSpot(*this, "income_eff2_dummy");
    pay_ = ScenePieces::takeSpot(*this, "pay_eff_dummy");
    bairitsu_ = ScenePieces::takeSpot(*this, "bairitsu_eff_dummy");
    feverBairitsu_ = ScenePieces::takeSpot(*this, "fever_bairitsu_eff_dummy");
    mouseEnabled = false;
    mouseChildren = false;
}

void MoneyEffLayer::buildPools()
{
    // Later pools are drawn above earlier ones.
    effects_.registEffect<PlateBairitsuEffect>(BAIRITSU_EFF_NUM);
    effects_.registEffect<FeverBairitsuEffect>(FEVER_BAIRITSU_EFF_NUM);
    // Both income spots draw on these 7 effects, so either one can use them all.
    effects_.registEffect<IncomeMoneyEffect>(INCOME_EFF_NUM + INCOME_EFF2_NUM);
    effects_.registEffect<PayMoneyEffect>(PAY_EFF_NUM);
}

// The amount has to travel as a double: the pop-up checks for exactly that type and ignores an
// integer.
void MoneyEffLayer::displayIncome(double money) { effects_._start<IncomeMoneyEffect>(income_.x, income_.y, money); }

void MoneyEffLayer::displayIncome2(double money)
{
    effects_._start<IncomeMoneyEffect>(income2_.x, income2_.y, money);
}

void MoneyEffLayer::displayPay(double money) { effects_._start<PayMoneyEffect>(pay_.x, pay_.y, money); }

void MoneyEffLayer::displayBairitsu(int32_t bairitsu)
{
    effects_._start<PlateBairitsuEffect>(bairitsu_.x, bairitsu_.y, std::string(std::to_string(bairitsu)));
}

void MoneyEffLayer::displayFeverBairitsu(int32_t lv)
{
    effects_._start<FeverBairitsuEffect>(feverBairitsu_.x, feverBairitsu_.y, lv);
}

void MoneyEffLayer::play_loop() { effects_.play_loop(); }
