#pragma once
#include <cstdint>
#include <functional>
#include <memory>

class BitmapDataMaster;
class MC_SUSHI;
class PictureTables;
class SushiPlate;
namespace rt {
class DisplayObject;
class MovieClip;
class SymbolLibrary;
}

// Builds the pieces that carry a sushi and the board layout clips. The pieces are the lane's: it
// hands the factory their makers at start-up (`setPieceMakers`), so the shell names no class above it.
class MCFactory {
public:
    // Each maker gives an object of its piece's class (an MC_SUSHI, a SushiPlate).
    struct PieceMakers {
        std::function<std::unique_ptr<rt::DisplayObject>(int32_t no, BitmapDataMaster* pictures)> sushi;
        // A plate showing the factory's sushi picture of sushiNo on plate plateNo.
        std::function<std::unique_ptr<rt::DisplayObject>(int32_t sushiNo, int32_t plateNo, MCFactory& factory)> plate;
    };
    static void setPieceMakers(PieceMakers makers);

    // The first factory built becomes the single instance. Missing services are taken from the
    // application object when they are asked for.
    explicit MCFactory(const PictureTables* tables = nullptr, BitmapDataMaster* bitmapDataMaster = nullptr,
                       rt::SymbolLibrary* library = nullptr);
    ~MCFactory();
    MCFactory(const MCFactory&) = delete;
    MCFactory& operator=(const MCFactory&) = delete;

    static MCFactory* getInstance();

    // Null when the sushi table has no row for the number, or no pieces were registered.
    // Templates only so that they are compiled where the piece classes are known.
    template <class Sushi = MC_SUSHI>
    std::unique_ptr<Sushi> getMC_SUSHI(int32_t no)
    {
        return std::unique_ptr<Sushi>(static_cast<Sushi*>(makeSushi(no).release()));
    }
    template <class Plate = SushiPlate>
    std::unique_ptr<Plate> getSushiPlate(int32_t sushiNo, int32_t plateNo = 0)
    {
        return std::unique_ptr<Plate>(static_cast<Plate*>(makePlate(sushiNo, plateNo).release()));
    }
    std::unique_ptr<rt::MovieClip> getShariPositionMC(int32_t count);

    BitmapDataMaster* bitmapDataMaster() const;
    const PictureTables* tables() const;

private:
    std::unique_ptr<rt::DisplayObject> makeSushi(int32_t no);
    std::unique_ptr<rt::DisplayObject> makePlate(int32_t sushiNo, int32_t plateNo);

    const PictureTables* tables_;
    BitmapDataMaster* bdm_;
    rt::SymbolLibrary* lib_;
};
