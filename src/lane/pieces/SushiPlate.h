#pragma once
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"

#include <cstdint>
#include <memory>

class BitmapDataMaster;
class MC_SUSHI;
class SushiNoPlate;

// A plate picture of one plate number carrying one sushi picture, its number badge and the
// rare-plate time bar.
class SushiPlate : public rt::MovieClip {
public:
    static constexpr double STD_MC_SUSHI_X = 0;
    static constexpr double STD_MC_SUSHI_Y = -13;
    static constexpr double TIME_GAUGE_WIDTH = 69;

    explicit SushiPlate(BitmapDataMaster* bitmapDataMaster = nullptr);

    // Below 0: shown without touching the plate picture, time bar hidden. Otherwise false when
    // the plate number has no picture.
    bool _set(int32_t plateNo = -1);
    void _del();
    // A null picture is ignored.
    void setSushi(std::unique_ptr<MC_SUSHI> mcSushi);
    void delSushi();
    void dispTimeLimit(double time, double timeMax);

    bool isActive() const { return stat_ == 1; }
    bool isExistSushi() const { return existSushi_; }
    int32_t sushiNo() const;
    int32_t plateNo() const { return plateNo_; }
    MC_SUSHI* mcSushi() const { return sushi_.get(); }
    double timeBarWidth() const;

    rt::MovieClip* plate_mc = nullptr;
    SushiNoPlate* number_mc = nullptr;
    rt::MovieClip* time_gauge = nullptr;

private:
    BitmapDataMaster* bdm_;
    rt::Bitmap* plateBitmap_ = nullptr;
    rt::DisplayObject* timeInner_ = nullptr;
    rt::WeakRef<MC_SUSHI> sushi_;
    int32_t plateNo_ = 0;
    int32_t stat_ = 0;
    bool existSushi_ = false;
};
