#include "shell/MCFactory.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "state/Pro.h"

namespace {
MCFactory* g_instance = nullptr;
std::unique_ptr<MCFactory> g_owned;
} // namespace

MCFactory::MCFactory(Pro* pro, BitmapDataMaster* bitmapDataMaster, rt::SymbolLibrary* library)
    : pro_(pro), bdm_(bitmapDataMaster), lib_(library)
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
    if (!g_instance)
        g_owned = std::make_unique<MCFactory>();
    return g_instance;
}

Pro* MCFactory::pro() const
{
    if (pro_)
        return pro_;
    Main* m = Main::getInstance();
    return m ? m->pro : nullptr;
}

BitmapDataMaster* MCFactory::bitmapDataMaster() const
{
    if (bdm_)
        return bdm_;
    Main* m = Main::getInstance();
    return m ? m->bitmapDataMaster : nullptr;
}

std::unique_ptr<MC_SUSHI> MCFactory::getMC_SUSHI(int32_t no)
{
    Pro* p = pro();
    if (!p || !p->getSushinetaPrm(no))
        return nullptr;
    return std::make_unique<MC_SUSHI>(no, bitmapDataMaster());
}

std::unique_ptr<SushiPlate> MCFactory::getSushiPlate(int32_t sushiNo, int32_t plateNo)
{
    auto plate = std::make_unique<SushiPlate>(bitmapDataMaster());
    plate->_set(plateNo);
    plate->setSushi(getMC_SUSHI(sushiNo));
    return plate;
}

std::unique_ptr<rt::MovieClip> MCFactory::getShariPositionMC(int32_t count)
{
    rt::SymbolLibrary& lib = lib_ ? *lib_ : rt::SymbolLibrary::instance();
    return lib.create("ShariPosition" + std::to_string(count));
}
