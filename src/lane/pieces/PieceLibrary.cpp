/*
 * Ties the lane's display classes to the names of their symbols and gives the shell what it needs
 * to make and draw them. The first call of `get` fills the shared symbol library, and pieces that
 * populate themselves through it can then receive game classes as nested children.
 * `registerWithShell` is a separate step: it gives the factory its makers for sushi and plates,
 * and the picture store its drawing functions. `pictures` leads back to the factory's store.
 */
#include "lane/pieces/PieceLibrary.h"

#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/HibanaEffLayer.h"
#include "lane/HibanaEffect.h"
#include "lane/Lane.h"
#include "lane/YokokuMC.h"
#include "lane/pieces/LaneFireEffect.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/PieceArt.h"
#include "lane/pieces/PlateEffectMC.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/ShariGauge.h"
#include "lane/pieces/ShariHoudaiScoreBoard.h"
#include "lane/pieces/ShariMachinePanel.h"
#include "lane/pieces/ShariTimeGauge.h"
#include "lane/pieces/SushiNoPlate.h"
#include "lane/pieces/SushiPlate.h"
#include "lane/pieces/Tachometer.h"
#include "platform/symbols/LoadError.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "state/Pro.h"

namespace PieceLibrary {

namespace {

// The class must be constructible without arguments; each time the library calls the lambda, a new
// object is built.
template <class T>
void add(rt::SymbolLibrary& lib, const char* name)
{
    lib.registerClass(name, [] { return std::make_unique<T>(); });
}

// The board and the bin keep the game state they are built over.
StatesManager& statesManager(const char* what)
{
    // Looked up when a board or bin is built, not at registration, so the classes can be
    // registered before `Main` has its state manager.
    Main* m = Main::getInstance();
    if (!m || !m->stm)
        throw rt::LoadError(std::string("symbol '") + what + "': built before the game state");
    return *m->stm;
}

} // namespace

void registerClasses(rt::SymbolLibrary& lib)
{
    add<SushiNoPlate>(lib, "SushiNoPlate");
    add<SushiPlate>(lib, "SushiPlate");
    add<ShariTimeGauge>(lib, "ShariTimeGauge");
    add<ShariGauge>(lib, "ShariGauge");
    add<ShariMachinePanel>(lib, "ShariMachinePanel");
    add<Tachometer>(lib, "Tachometer");
    add<LaneFireEffect>(lib, "LaneFireEffect");
    add<HibanaEffect>(lib, "HibanaEffect");
    add<HibanaEffLayer>(lib, "HibanaEffLayer");
    add<NewYokokuMC>(lib, "NewYokokuMC");
    add<MergeYokokuMC>(lib, "MergeYokokuMC");
    add<PlateStock>(lib, "PlateStock");
    add<PlateEffectMC>(lib, "PlateEffectMC");
    add<ShariHoudaiScoreBoard>(lib, "ShariHoudaiScoreBoard");
    add<Lane>(lib, "Lane");
    add<MC_SUSHI_Container>(lib, "MC_SUSHI_Container");
    lib.registerClass("Base", [] { return std::make_unique<Base>(statesManager("Base")); });
    lib.registerClass("Gomibako", [] {
        MCFactory* f = MCFactory::getInstance();
        return std::make_unique<Gomibako>(statesManager("Gomibako"), *f);
    });
}

void registerWithShell()
{
    MCFactory::PieceMakers makers;
    makers.sushi = [](int32_t no, BitmapDataMaster* pictures) { return std::make_unique<MC_SUSHI>(no, pictures); };
    // The plate draws from the picture store of the factory that makes it, and its sushi is
    // requested from that same factory.
    makers.plate = [](int32_t sushiNo, int32_t plateNo, MCFactory& factory) {
        auto plate = std::make_unique<SushiPlate>(factory.bitmapDataMaster());
        plate->_set(plateNo);
        plate->setSushi(factory.getMC_SUSHI(sushiNo));
        return plate;
    };
    MCFactory::setPieceMakers(std::move(makers));
    // The drawings read the sushi rows' kinds too, which only the game's own tables have.
    auto registerAll = [](rt::SymbolLibrary& lib, const PictureTables& tables) {
        // Tables of another type are passed over, and no picture names are registered for them.
        if (auto* pro = dynamic_cast<const Pro*>(&tables))
            PieceArt::registerAll(lib, *pro);
    };
    BitmapDataMaster::setArtist({registerAll, &PieceArt::drawNamed});
}

rt::SymbolLibrary& get()
{
    rt::SymbolLibrary& lib = rt::SymbolLibrary::instance();
    static bool registered = false;
    if (!registered) {
        // The flag is set only after registration returns, so if it throws, the next call tries
        // again.
        registerClasses(lib);
        registered = true;
    }
    return lib;
}

BitmapDataMaster* pictures()
{
    // Null until a factory exists, so callers must check the result before drawing.
    MCFactory* f = MCFactory::getInstance();
    return f ? f->bitmapDataMaster() : nullptr;
}

} // namespace PieceLibrary
