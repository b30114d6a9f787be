#include "lane/pieces/ShariGauge.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

#include <string>

ShariGauge::ShariGauge() : GaugeVertical(HEIGHT_FULL)
{
    PieceLibrary::get().populate(static_cast<rt::Sprite&>(*this), "ShariGauge");
    setInner(&rt::child(*this, "_in"));
    shariNum_text = &rt::child<rt::TextField>(*this, "shariNum_text");
    _del();
}

void ShariGauge::update(int32_t point, uint32_t pointMax)
{
    GaugeVertical::update(point, pointMax);
    // NOTE: without a capacity the text keeps the one it shows; writing "0" there would tell
    // the player the dispenser holds nothing.
    if (pointMax > 0)
        shariNum_text->setText(std::to_string(pointMax));
}

void ShariGauge::_set()
{
    stat_ = 1;
    visible = true;
}

void ShariGauge::_del()
{
    stat_ = 0;
    visible = false;
}
