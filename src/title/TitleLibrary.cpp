/*
 * Registers the title's panels, end pictures and lane under their symbol names in the library that
 * PieceLibrary hands out, so one library serves both sets of classes. Callers go through get,
 * which does the registration on its first call.
 */
#include "title/TitleLibrary.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/SymbolLibrary.h"
#include "title/EndRoll.h"
#include "title/EndSushi.h"
#include "title/KisekaePanel.h"
#include "title/KisekaeSushiBelt.h"
#include "title/KiwamiLane.h"
#include "title/UniversePanel.h"

namespace TitleLibrary {

namespace {
template <class T>
void add(rt::SymbolLibrary& lib, const char* name)
{
    // make_unique is called without arguments, so T must be default-constructible.
    lib.registerClass(name, [] { return std::make_unique<T>(); });
}
} // namespace

void registerClasses(rt::SymbolLibrary& lib)
{
    add<EndSushi>(lib, "EndSushi");
    add<EndRoll>(lib, "EndRoll");
    add<UniversePanel>(lib, "UniversePanel");
    add<KisekaeSushiBelt>(lib, "KisekaeSushiBelt");
    add<KisekaePanel>(lib, "KisekaePanel");
    add<KiwamiLane>(lib, "KiwamiLane");
}

rt::SymbolLibrary& get()
{
    // The screens place the lane's pieces too.
    rt::SymbolLibrary& lib = PieceLibrary::get();
    static bool registered = false;
    if (!registered) {
        registerClasses(lib);
        registered = true;
    }
    return lib;
}

} // namespace TitleLibrary
