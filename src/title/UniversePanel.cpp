/*
 * Fills a row of end sushi from the saved final clears. The constructor collects the displays
 * end0, end1 and so on from the symbol; _init sets up as many as there were clears, up to the
 * row's length, and _remove goes by the same last index, so it touches just the displays _init
 * used.
 */
#include "title/UniversePanel.h"

#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/Main.h"
#include "state/Pro.h"
#include "state/StatesManager.h"
#include "title/EndSushi.h"
#include "title/TitleLibrary.h"

UniversePanel::UniversePanel()
{
    TitleLibrary::get().populate(*this, "UniversePanel");
    if (Main* m = Main::getInstance())
        stm_ = m->stm;
    for (uint32_t i = 0; i < Pro::DARKMATTER_NUM_MAX; ++i)
        endSushi_.push_back(&rt::child<EndSushi>(*this, "end" + std::to_string(i)));
}

int32_t UniversePanel::lastShownIndex(int32_t kiwamiClearCnt)
{
    const int64_t n = Pro::DARKMATTER_NUM_MAX;
    // With n at 10, 0 clears give -1, 3 give 2, and 12 give 9. The 64-bit type keeps the
    // subtraction from overflowing.
    const int64_t c = static_cast<int64_t>(kiwamiClearCnt) - 1;
    // The remainder keeps the sign of the left side: -1 without any clear.
    return static_cast<int32_t>(c >= n ? n - 1 : c % n);
}

void UniversePanel::_init()
{
    if (!stm_)
        return;
    const States& s = stm_->states();
    DISP_SUSHI_NO_MAX = lastShownIndex(s.kiwamiClearCnt());
    for (int32_t i = 0; i <= DISP_SUSHI_NO_MAX; ++i) {
        const auto& v = s.darkmatterSushiNo;
        EndSushi& e = *endSushi_[static_cast<size_t>(i)];
        // A clear without a stored sushi number is passed on as -1.
        e._init(v && static_cast<size_t>(i) < v->size() ? (*v)[static_cast<size_t>(i)] : -1);
        e._display();
    }
}

void UniversePanel::_remove()
{
    for (int32_t i = 0; i <= DISP_SUSHI_NO_MAX; ++i)
        endSushi_[static_cast<size_t>(i)]->_remove();
}
