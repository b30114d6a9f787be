/*
 * Formats an amount as coloured money text and sets the coin mark according to the text's width.
 * The raw amount is kept for money(), and shown_ goes to showIn at each update along with the text
 * field.
 */
#include "game/fever/FeverScoreBoard.h"

#include "game/ScenePieces.h"
#include "game/hud/MoneyText.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

FeverScoreBoard::FeverScoreBoard()
{
    ScenePieces::get().populate(*this, "FeverScoreBoard");
    _text = &rt::child<rt::TextField>(*this, "_text");
    coin_mark = &rt::child(*this, "coin_mark");
    mouseEnabled = false;
    mouseChildren = false;
}

void FeverScoreBoard::update(double money)
{
    money_ = money;
    MoneyText t = MoneyText::make(money, DECIMAL_COLOR, TANNI_COLOR);
    t.showIn(*_text, shown_);
    coin_mark->x = MoneyText::coinMarkX(t.width, WIDTH_MAX, MARK_MARGIN);
}
