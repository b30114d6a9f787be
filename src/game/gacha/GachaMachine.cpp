#include "game/gacha/GachaMachine.h"

#include "game/ScenePieces.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"

GachaMachine::GachaMachine()
{
    ScenePieces::get().populate(*this, "GachaMachine");
    machine_normal = &rt::child<rt::MovieClip>(*this, "machine_normal");
    normal_fukidashi = &rt::child<rt::MovieClip>(*this, "normal_fukidashi");
    tap_area = &rt::child(*this, "tap_area");
    machine_normal->mouseChildren = false;
    // The tap area is a button of its own, not the machine's hit area.
    rt::useTapAreaAsButton(*tap_area);
}

void GachaMachine::updateMode()
{
    mode_ = MODE_NORMAL;
    normal_fukidashi->gotoAndStop(1);
    machine_normal->visible = true;
}

int32_t GachaMachine::gacha() { return -1; }
