/*
 * Writes the income with its suffix and works out the text's width from the number of characters,
 * which in turn places the coin mark.
 */
#include "game/hud/ProduceBoard.h"

#include "game/ScenePieces.h"
#include "game/hud/MoneyText.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Currency.h"

#include <cmath>

ProduceBoard::ProduceBoard()
{
    ScenePieces::get().populate(*this, "ProduceBoard");
    _text = &rt::child<rt::TextField>(*this, "_text");
    coin_mark = &rt::child(*this, "coin_mark");
    mouseEnabled = false;
    mouseChildren = false;
}

void ProduceBoard::update(double money)
{
    if (!std::isfinite(money) || money < 0)
        money = 0;
    std::string text = Currency::getMoneyStringMarume(money);
    _text->setText(text + "/lap");
    // The suffix counts as a fixed width: an amount of four characters gives 4 * 15.5 + 46 = 108.
    width_ = static_cast<double>(text.size()) * CHARACTER_WIDTH + TANNI_WIDTH;
    coin_mark->x = MoneyText::coinMarkX(width_, WIDTH_MAX, MARK_MARGIN);
}
