#include "game/fever/FeverIcon.h"

#include "game/ScenePieces.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

FeverIcon::FeverIcon()
{
    ScenePieces::get().populate(*this, "FeverIcon");
    btn = &rt::child<rt::MovieClip>(*this, "btn");
    gauge = &rt::child(*this, "gauge");
    timelimit_text = &rt::child<rt::TextField>(*this, "timelimit_text");
    ng_mark = &rt::child(*this, "ng_mark");
    btn->mouseChildren = false;
    gauge->mouseEnabled = false;
    mouseEnabled = false;
    gotoAndStop(1);
    visible = false;
}

void FeverIcon::_init()
{
    stat_ = STAT_ACTIVE;
    visible = true;
    update();
}

void FeverIcon::update()
{
    if (stat_ != STAT_ACTIVE)
        return;
    btn->visible = false;
    gauge->visible = true;
    timelimit_text->visible = false;
    ng_mark->visible = false;
}

void FeverIcon::hideToNextUpdate()
{
    mode_ = MODE_FEVER;
    visible = false;
}
