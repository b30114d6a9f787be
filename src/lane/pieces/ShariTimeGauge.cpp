/*
 * Adds a time string to the base class's bar, rewritten from point_ on each display.
 */
#include "lane/pieces/ShariTimeGauge.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MyFuncs.h"

ShariTimeGauge::ShariTimeGauge() : GaugeHorizontal(WIDTH_FULL)
{
    PieceLibrary::get().populate(static_cast<rt::Sprite&>(*this), "ShariTimeGauge");
    setInner(&rt::child(*this, "_in"));
    timeLimit_text = &rt::child<rt::TextField>(*this, "timeLimit_text");
}

void ShariTimeGauge::display()
{
    GaugeHorizontal::display();
    // A tap can leave the remaining time below 0; the text then shows zero.
    double t = point_ < 0 ? 0 : point_;
    timeLimit_text->setText(MyFuncs::TimeGetTimeString(t, 1));
}
