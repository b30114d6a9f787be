/*
 * Builds pieces through maker functions registered beforehand and layout clips by symbol name from
 * the library. The makers are shared by all factories, while the picture tables, bitmap source and
 * library belong to each one. A service not given at construction is looked up at each request, so
 * a factory may be built before the application object has its services.
 */
#include "shell/MCFactory.h"

#include "platform/DisplayObject.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "shell/PictureTables.h"

namespace {
MCFactory* g_instance = nullptr;
std::unique_ptr<MCFactory> g_owned;

// A local static is built on first use, so makers can be registered even during static
// initialisation.
MCFactory::PieceMakers& makers()
{
    static MCFactory::PieceMakers m;
    return m;
}
} // namespace

void MCFactory::setPieceMakers(PieceMakers m) { makers() = std::move(m); }

MCFactory::MCFactory(const PictureTables* tables, BitmapDataMaster* bitmapDataMaster, rt::SymbolLibrary* library)
    : tables_(tables), bdm_(bitmapDataMaster), lib_(library)
{
    if (!g_instance)
        g_instance = this;
}

MCFactory::~MCFactory()
{
    if (g_instance == this)
        g_instance = nullptr;
}

MCFactory* MCFactory::getInstance()
{
    // The constructor sets g_instance itself; g_owned only keeps the object alive.
    if (!g_instance)
        g_owned = std::make_unique<MCFactory>();
    return g_instance;
}

const PictureTables* MCFactory::tables() const
{
    if (tables_)
        return tables_;
    Main* m = Main::getInstance();
    return m ? m->pictureTables : nullptr;
}

BitmapDataMaster* MCFactory::bitmapDataMaster() const
{
    if (bdm_)
        return bdm_;
    Main* m = Main::getInstance();
    return m ? m->bitmapDataMaster : nullptr;
}

std::unique_ptr<rt::DisplayObject> MCFactory::makeSushi(int32_t no)
{
    const PictureTables* t = tables();
    // Checked before the maker runs, so a maker is called only for numbers the sushi table knows.
    if (!t || !t->sushiId(no) || !makers().sushi)
        return nullptr;
    return makers().sushi(no, bitmapDataMaster());
}

std::unique_ptr<rt::DisplayObject> MCFactory::makePlate(int32_t sushiNo, int32_t plateNo)
{
    if (!makers().plate)
        return nullptr;
    return makers().plate(sushiNo, plateNo, *this);
}

std::unique_ptr<rt::MovieClip> MCFactory::getShariPositionMC(int32_t count)
{
    rt::SymbolLibrary& lib = lib_ ? *lib_ : rt::SymbolLibrary::instance();
    // A count of 3 asks for "ShariPosition3".
    return lib.create("ShariPosition" + std::to_string(count));
}
