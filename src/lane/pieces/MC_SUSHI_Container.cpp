/*
 * Shows a sushi picture with a number badge and switches it between hidden, active and dimmed.
 * `_set` fills the display but leaves it as visible as it was, so a hidden one needs `_on` or
 * `_off` as well. `_del` also discards the picture, so a new `_set` is needed before the next
 * showing.
 */
#include "lane/pieces/MC_SUSHI_Container.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/SushiNoPlate.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

MC_SUSHI_Container::MC_SUSHI_Container(int32_t no) : no_(no)
{
    PieceLibrary::get().populate(*this, "MC_SUSHI_Container");
    number_mc = &rt::child<SushiNoPlate>(*this, "number_mc");
    if (auto* dummy = rt::findChild(*this, "dummy_mc"))
        removeChild(*dummy);
    number_mc->visible = false;
    _del();
}

void MC_SUSHI_Container::_set(std::unique_ptr<MC_SUSHI> mcSushi, bool numberOnFlg)
{
    if (!mcSushi)
        return;
    if (MC_SUSHI* old = sushi_.get(); old && old->parent() == this)
        removeChild(*old);
    MC_SUSHI& s = addChild(std::move(mcSushi));
    sushi_ = &s;
    // The new picture was added on top; the badge goes back to the last index or it would be
    // covered.
    setChildIndex(*number_mc, numChildren() - 1);
    number_mc->_update(s.sushiNo());
    mouseChildren = false;
    number_mc->visible = numberOnFlg;
}

void MC_SUSHI_Container::_on()
{
    stat_ = STAT_ON;
    visible = true;
    alpha = 1;
    mouseEnabled = true;
}

void MC_SUSHI_Container::_off()
{
    stat_ = STAT_OFF;
    visible = true;
    alpha = 0.4;
    mouseEnabled = false;
}

void MC_SUSHI_Container::_del()
{
    stat_ = STAT_NONE;
    visible = false;
    mouseEnabled = false;
    if (MC_SUSHI* old = sushi_.get(); old && old->parent() == this)
        removeChild(*old);
    sushi_.reset();
}

int32_t MC_SUSHI_Container::sushiNo() const
{
    MC_SUSHI* s = sushi_.get();
    // The weak reference also reads as empty once the picture is destroyed elsewhere, which gives
    // -1 too.
    return s ? s->sushiNo() : -1;
}

void MC_SUSHI_Container::updateNumberDisplay(bool numberOnFlg) { number_mc->visible = numberOnFlg; }

void MC_SUSHI_Container::displayCanMerge(bool canMerge)
{
    // Only visibility changes and `stat_` stays, so a later call with false can bring an active
    // display back; a dimmed one stays as it is.
    if (canMerge)
        visible = false;
    else if (stat_ == STAT_ON)
        visible = true;
}
