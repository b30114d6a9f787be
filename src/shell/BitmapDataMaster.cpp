/*
 * Loads pictures by building their names from a prefix and a table id, then asking the artist
 * first and the library second. The constructor registers the names and fills the fixed pictures,
 * plates, achievements and tickets at once; sushi, shiire, neta and background icon pictures wait
 * for their first request. The artist is shared by all stores and has to be set before a store is
 * built, because the constructor already draws through it.
 */
#include "shell/BitmapDataMaster.h"

#include "platform/BitmapData.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/PictureTables.h"
#include "shell/SceneClass.h"

namespace {
// A function-local static is built on first use, so setArtist works however early it is called.
BitmapDataMaster::Artist& artist()
{
    static BitmapDataMaster::Artist a;
    return a;
}
} // namespace

void BitmapDataMaster::setArtist(Artist a) { artist() = std::move(a); }

BitmapDataMaster::BitmapDataMaster(const PictureTables& tables, rt::SymbolLibrary* library)
    : tables_(tables), lib_(library ? library : &rt::SymbolLibrary::instance())
{
    registerNames();
    shari_ = load("IMG_SHARI");
    effectKome_ = load("IMG_EFFECT_KOME");
    shareDefault_ = load("IMG_SHARE_DEFAULT");
    wasabi_ = load("IMG_WASABI");
    for (int32_t i = 0; i < tables_.plateCount(); ++i)
        _plates.push_back(load("IMG_PLATE_" + tables_.plateName(i)));
    for (int32_t i = 0; i < tables_.achievementCount(); ++i)
        _achievements.push_back(load("IMG_ACHIEVEMENT_" + std::to_string(i)));
    for (int32_t i = 0; i < tables_.ticketCount(); ++i)
        _tickets.push_back(load("IMG_TICKET_" + tables_.ticketId(i)));
    // The caches are indexed directly by sushi number, hence the extra slot: a maximum of 40 needs
    // 41 entries. cached() checks numbers against the table's maximum and not the vector size, so
    // that maximum must not grow after construction.
    _sushis.resize(tables_.sushiNoMax() + 1);
    _shiires.resize(tables_.sushiNoMax() + 1);
    _netas.resize(tables_.sushiNoMax() + 1);
}

BitmapDataMaster::~BitmapDataMaster() = default;

// The sushi table is read only now, so its pictures can be named only now.
void BitmapDataMaster::_start() { registerNames(); }

void BitmapDataMaster::registerNames()
{
    if (artist().registerAll)
        artist().registerAll(*lib_, tables_);
}

// Nothing is remembered here, so keeping the picture is up to the caller. Without an artist, or
// when the artist returns null, the library decides.
std::shared_ptr<rt::BitmapData> BitmapDataMaster::load(const std::string& name) const
{
    // NOTE: a name the library lacks (a damaged table) gives no picture rather than ending the
    // game; the pieces show nothing in its place.
    if (artist().drawNamed)
        if (auto drawn = artist().drawNamed(name))
            return drawn;
    if (!lib_->has(name))
        return nullptr;
    return lib_->picture(name);
}

std::shared_ptr<rt::BitmapData> BitmapDataMaster::cached(Cache& cache, const char* prefix, int32_t no)
{
    if (no < tables_.sushiNoMin() || no > tables_.sushiNoMax())
        return nullptr;
    // Only a picture that was found fills the slot. A null result leaves it empty, so a missing
    // name is looked up again at the next request.
    if (!cache[no]) {
        const std::string* id = tables_.sushiId(no);
        if (!id)
            return nullptr;
        cache[no] = load(prefix + *id);
    }
    return cache[no];
}

std::shared_ptr<rt::BitmapData> BitmapDataMaster::getSushiBd(int32_t no) { return cached(_sushis, "IMG_SUSHI_", no); }
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getShiireBd(int32_t no) { return cached(_shiires, "IMG_SHIIRE_", no); }
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getNetaBd(int32_t no) { return cached(_netas, "IMG_NETA_", no); }

namespace {

// Bounds-checked access for the lists filled in the constructor; a slot inside the range can still
// be null when its picture failed to load.
std::shared_ptr<rt::BitmapData> at(const std::vector<std::shared_ptr<rt::BitmapData>>& v, int32_t no)
{
    if (no < 0 || no >= static_cast<int32_t>(v.size()))
        return nullptr;
    return v[no];
}

} // namespace

std::shared_ptr<rt::BitmapData> BitmapDataMaster::getPlateBd(int32_t no) const { return at(_plates, no); }
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getAchievementBd(int32_t no) const { return at(_achievements, no); }
std::shared_ptr<rt::BitmapData> BitmapDataMaster::getTicketBd(int32_t no) const { return at(_tickets, no); }

std::shared_ptr<rt::BitmapData> BitmapDataMaster::getHaikeiIconBd(int32_t no)
{
    // The array has a fixed size, so the range check comes before the indexing. These icons stay
    // cached for the life of the store, as initScene does not touch them.
    if (no < 0 || no >= HAIKEI_ICON_NUM)
        return nullptr;
    if (!_haikeiIcons[no])
        _haikeiIcons[no] = load("IMG_HAIKEI_ICON" + std::to_string(no));
    return _haikeiIcons[no];
}

void BitmapDataMaster::initScene(const SceneClass& scene) { initScene(scene.name); }

void BitmapDataMaster::initScene(const std::string& sceneName)
{
    if (sceneName != MAIN_SCENE_NAME)
        return;
    for (int32_t i = tables_.sushiNoMin(); i <= tables_.sushiNoMax(); ++i) {
        // Resetting drops only the store's own reference: a picture still held elsewhere through
        // its shared pointer lives on, and the next request here loads it anew.
        _sushis[i].reset();
        _shiires[i].reset();
        _netas[i].reset();
    }
}

int32_t BitmapDataMaster::cachedSushiPictures() const
{
    int32_t n = 0;
    // The three caches have the same size, so one index serves them all, and each non-null slot
    // adds 1.
    for (size_t i = 0; i < _sushis.size(); ++i)
        n += (_sushis[i] != nullptr) + (_shiires[i] != nullptr) + (_netas[i] != nullptr);
    return n;
}
