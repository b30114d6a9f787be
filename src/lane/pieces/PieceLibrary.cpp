#include "lane/pieces/PieceLibrary.h"

#include "lane/pieces/ShariTimeGauge.h"
#include "lane/pieces/SushiNoPlate.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MCFactory.h"

namespace PieceLibrary {

void registerClasses(rt::SymbolLibrary& lib)
{
    lib.registerClass("SushiNoPlate", [] { return std::make_unique<SushiNoPlate>(); });
    lib.registerClass("SushiPlate", [] { return std::make_unique<SushiPlate>(); });
    lib.registerClass("ShariTimeGauge", [] { return std::make_unique<ShariTimeGauge>(); });
}

rt::SymbolLibrary& get()
{
    rt::SymbolLibrary& lib = rt::SymbolLibrary::instance();
    static bool registered = false;
    if (!registered) {
        registerClasses(lib);
        registered = true;
    }
    return lib;
}

BitmapDataMaster* pictures()
{
    MCFactory* f = MCFactory::getInstance();
    return f ? f->bitmapDataMaster() : nullptr;
}

} // namespace PieceLibrary
