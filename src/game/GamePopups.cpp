#include "game/GamePopups.h"

#include "shell/Main.h"
#include "state/StatesManager.h"

namespace {
// The saved state, when the application has one.
States* statesOf(Main* main) { return main && main->stm ? &main->stm->states() : nullptr; }
void save(Main* main) { main->stm->save(); }
} // namespace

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
