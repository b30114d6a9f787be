/*
 * Binds symbol names to C++ classes in the one shared symbol library. get() is the way in: its
 * first call registers the lane's pieces, the classes listed here and the popups' pieces, then
 * hands the lane's pieces to the shell, while later calls only return the library. Code that
 * creates or populates a symbol through get() therefore finds the registrations in place.
 */
#include "game/ScenePieces.h"

#include "game/effects/ComboEffectMC.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/NetaEffLayer.h"
#include "game/effects/TicketEffect.h"
#include "game/effects/WasabiBurstEffect.h"
#include "game/fever/FeverHaikei.h"
#include "game/fever/FeverIcon.h"
#include "game/fever/FeverRewardBtn.h"
#include "game/fever/FeverScoreBoard.h"
#include "game/fever/FeverTimeGauge.h"
#include "game/fever/SphereGauge.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/AchievementBtn.h"
#include "game/hud/AchievementNotice.h"
#include "game/hud/GameHaikei.h"
#include "game/hud/HaikeiGuide.h"
#include "game/hud/KiwamiButton.h"
#include "game/hud/MoneyBoard.h"
#include "game/hud/NetaShopBtn.h"
#include "game/hud/ProduceBoard.h"
#include "game/hud/RankBoard.h"
#include "game/hud/TicketBtn.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "popups/PopupPieces.h"


namespace ScenePieces {

namespace {
// Stores a factory and builds nothing yet; T needs a default constructor, as the factory passes no
// arguments.
template <class T>
void add(rt::SymbolLibrary& lib, const char* name)
{
    lib.registerClass(name, [] { return std::make_unique<T>(); });
}
} // namespace

// Fills whichever library it is given and has no guard of its own against a second run; the
// once-only rule lives in get().
void registerClasses(rt::SymbolLibrary& lib)
{
    PieceLibrary::registerClasses(lib);
    add<MoneyBoard>(lib, "MoneyBoard");
    add<ProduceBoard>(lib, "ProduceBoard");
    add<RankBoard>(lib, "RankBoard");
    add<ExpGauge>(lib, "ExpGauge");
    add<NetaShopBtn>(lib, "NetaShopBtn");
    add<TicketBtn>(lib, "TicketBtn");
    add<MoneyEffLayer>(lib, "MoneyEffLayer");
    add<NetaEffLayer>(lib, "NetaEffLayer");
    add<ComboEffectMC>(lib, "ComboEffectMC");
    add<TicketEffect>(lib, "TicketEffect");
    add<WasabiBurstEffect>(lib, "WasabiBurstEffect");
    add<GachaMachine>(lib, "GachaMachine");
    add<FeverIcon>(lib, "FeverIcon");
    add<SphereGauge>(lib, "SphereGauge");
    add<FeverRewardBtn>(lib, "FeverRewardBtn");
    add<FeverScoreBoard>(lib, "FeverScoreBoard");
    add<FeverTimeGauge>(lib, "FeverTimeGauge");
    add<FeverHaikei>(lib, "FeverHaikei");
    add<GameHaikei>(lib, "GameHaikei");
    add<HaikeiGuide>(lib, "HaikeiGuide");
    add<KiwamiButton>(lib, "KiwamiButton");
    add<AchievementBtn>(lib, "AchievementBtn");
    add<AchievementNotice>(lib, "AchievementNotice");
    PopupPieces::registerClasses(lib);
}

rt::SymbolLibrary& get()
{
    rt::SymbolLibrary& lib = rt::SymbolLibrary::instance();
    static bool registered = false;
    if (!registered) {
        // Set before the registration, so that a get() reached from inside it would return the
        // library instead of starting over.
        registered = true;
        registerClasses(lib);
        PieceLibrary::registerWithShell();
    }
    return lib;
}

rt::Point takeSpot(rt::DisplayObjectContainer& layout, const std::string& name)
{
    return rt::dummySpot(layout, name);
}

} // namespace ScenePieces
