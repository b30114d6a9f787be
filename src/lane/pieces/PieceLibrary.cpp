#include "lane/pieces/PieceLibrary.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/PieceArt.h"
#include "lane/pieces/ShariTimeGauge.h"
#include "lane/pieces/SushiNoPlate.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"

namespace PieceLibrary {

void registerClasses(rt::SymbolLibrary& lib)
{
    lib.registerClass("SushiNoPlate", [] { return std::make_unique<SushiNoPlate>(); });
    lib.registerClass("SushiPlate", [] { return std::make_unique<SushiPlate>(); });
    lib.registerClass("ShariTimeGauge", [] { return std::make_unique<ShariTimeGauge>(); });
}

void registerWithShell()
{
    MCFactory::PieceMakers makers;
    makers.sushi = [](int32_t no, BitmapDataMaster* pictures) { return std::make_unique<MC_SUSHI>(no, pictures); };
    makers.plate = [](int32_t sushiNo, int32_t plateNo, MCFactory& factory) {
        auto plate = std::make_unique<SushiPlate>(factory.bitmapDataMaster());
        plate->_set(plateNo);
        plate->setSushi(factory.getMC_SUSHI(sushiNo));
        return plate;
    };
    MCFactory::setPieceMakers(std::move(makers));
    BitmapDataMaster::setArtist({&PieceArt::registerAll, &PieceArt::drawNamed});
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
