#pragma once
#include <cstdint>
#include <memory>

class BitmapDataMaster;
class MC_SUSHI;
class Pro;
class SushiPlate;
namespace rt {
class MovieClip;
class SymbolLibrary;
}

// Builds the pieces that carry a sushi and the board layout clips.
class MCFactory {
public:
    // The first factory built becomes the single instance. Missing services are taken from the
    // application object when they are asked for.
    explicit MCFactory(Pro* pro = nullptr, BitmapDataMaster* bitmapDataMaster = nullptr,
                       rt::SymbolLibrary* library = nullptr);
    ~MCFactory();
    MCFactory(const MCFactory&) = delete;
    MCFactory& operator=(const MCFactory&) = delete;

    static MCFactory* getInstance();

    // Null when the sushi table has no row for the number.
    std::unique_ptr<MC_SUSHI> getMC_SUSHI(int32_t no);
    std::unique_ptr<SushiPlate> getSushiPlate(int32_t sushiNo, int32_t plateNo = 0);
    std::unique_ptr<rt::MovieClip> getShariPositionMC(int32_t count);

    BitmapDataMaster* bitmapDataMaster() const;
    Pro* pro() const;

private:
    Pro* pro_;
    BitmapDataMaster* bdm_;
    rt::SymbolLibrary* lib_;
};
