#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PictureTables;
struct SceneClass;
namespace rt {
class BitmapData;
class SymbolLibrary;
}

// The store of the named pictures: a few built at start-up, the per-sushi pictures built on first
// use and cached until the next build of the main game scene. Users borrow the pictures. The
// drawings are the lane's: it hands the store its artist at start-up (`setArtist`).
class BitmapDataMaster {
public:
    struct Artist {
        // Registers every picture name the tables can form with the library.
        std::function<void(rt::SymbolLibrary& lib, const PictureTables& tables)> registerAll;
        // A new drawing of a registered name, kept by nobody; null for a name never registered.
        std::function<std::shared_ptr<rt::BitmapData>(const std::string& name)> drawNamed;
    };
    static void setArtist(Artist artist);

    static constexpr int32_t HAIKEI_ICON_NUM = 5;
    static inline const std::string MAIN_SCENE_NAME = "GameScene";

    // Without a library, the game's library is used.
    explicit BitmapDataMaster(const PictureTables& tables, rt::SymbolLibrary* library = nullptr);
    ~BitmapDataMaster();

    void _start();

    const std::shared_ptr<rt::BitmapData>& shari() const { return shari_; }
    const std::shared_ptr<rt::BitmapData>& wasabi() const { return wasabi_; }
    const std::shared_ptr<rt::BitmapData>& effect_kome() const { return effectKome_; }
    const std::shared_ptr<rt::BitmapData>& share_default() const { return shareDefault_; }

    std::shared_ptr<rt::BitmapData> getSushiBd(int32_t no);
    std::shared_ptr<rt::BitmapData> getShiireBd(int32_t no);
    std::shared_ptr<rt::BitmapData> getNetaBd(int32_t no);
    std::shared_ptr<rt::BitmapData> getPlateBd(int32_t no) const;
    std::shared_ptr<rt::BitmapData> getAchievementBd(int32_t no) const;
    std::shared_ptr<rt::BitmapData> getTicketBd(int32_t no) const;
    std::shared_ptr<rt::BitmapData> getHaikeiIconBd(int32_t no);

    // Empties the sushi caches when the scene is the main game scene.
    void initScene(const SceneClass& scene);
    void initScene(const std::string& sceneName);

    // How many sushi pictures of the three kinds are held now.
    int32_t cachedSushiPictures() const;

private:
    using Cache = std::vector<std::shared_ptr<rt::BitmapData>>;
    std::shared_ptr<rt::BitmapData> cached(Cache& cache, const char* prefix, int32_t no);
    std::shared_ptr<rt::BitmapData> load(const std::string& name) const;
    void registerNames();

    const PictureTables& tables_;
    rt::SymbolLibrary* lib_;
    std::shared_ptr<rt::BitmapData> shari_, effectKome_, shareDefault_, wasabi_;
    std::vector<std::shared_ptr<rt::BitmapData>> _plates, _achievements, _tickets;
    Cache _sushis, _shiires, _netas;
    std::array<std::shared_ptr<rt::BitmapData>, HAIKEI_ICON_NUM> _haikeiIcons{};
};
