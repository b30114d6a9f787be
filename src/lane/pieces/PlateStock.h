#pragma once
#include "platform/MovieClip.h"
#include "shell/VibEffectManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class Pro;
class SushiPlate;
class StatesManager;

// The queue of four plates beside the lane. Its front plate carries every new sushi; a sushi
// waiting on it goes onto the lane's entry slot as soon as that slot is free. A rare plate's
// remaining time does not run while it waits here.
class PlateStock : public rt::MovieClip {
public:
    static constexpr int32_t PLATE_NUM_MAX = 4;
    static constexpr double RARE_TIME_FULL = 1800.0 * 1000;

    // What the stock calls in the lane and the scene.
    struct Links {
        std::function<bool()> canAddPlate_stock;
        std::function<bool(int32_t sushiNo, int32_t plateNo, int32_t index, double putTime)> addPlate;
        std::function<bool(int32_t sushiNo, int32_t plateNo)> dragPlateStock_start;
    };

    // Without services, the application's ones are used; `now` defaults to the game clock.
    explicit PlateStock(StatesManager* stm = nullptr, Pro* pro = nullptr, std::function<double()> now = {});
    ~PlateStock() override;

    void _init(Links links);
    void _remove();
    void _delete() {}
    void play_loop();

    bool setSushi(int32_t sushiNo);
    void delTopSushi();
    void delTopPlate();
    bool addPlateToLane();
    void dispCancel();
    void resetCtrl();
    void setTopPlateVisible(bool visible);
    bool backLastPlate();
    void backPlate(int32_t plateNo, double plateRareTime = 0);
    void mouseDown() { tapFlg_ = true; }

    bool isDragging() const { return dragging_; }
    bool isExistSushi() const;
    int32_t sushiNo() const { return sushiNo_; }
    int32_t topPlateNo() const { return plateNos_[0]; }
    double topPlateNokoriTime() const { return nokoriTimes_[0]; }
    double getTopPlateRareTime() const;
    const std::array<int32_t, PLATE_NUM_MAX>& plateNos() const { return plateNos_; }
    const std::array<double, PLATE_NUM_MAX>& plateStocksNokoriTime() const { return nokoriTimes_; }
    // Plates pushed out of the back by give-backs, newest last; they return before new draws.
    size_t backPlateCount() const { return backPlates_.size(); }

    SushiPlate* stock0 = nullptr;
    SushiPlate* stock1 = nullptr;
    SushiPlate* stock2 = nullptr;
    SushiPlate* stock3 = nullptr;
    std::array<SushiPlate*, PLATE_NUM_MAX> stocks{};
    rt::DisplayObject* tapArea_mc = nullptr;

    // The plate the last `delTopPlate` gave away. It outlives a scene reload for as long as the
    // trash bin's undo record does, so that an undo after a reload still gets its plate back.
    struct GivenAway {
        int32_t plateNo = -1;
        double nokoriTime = 0;
    };
    static void forgetGivenAway();

private:
    struct Place {
        int32_t plateNo;
        double nokoriTime;
    };
    int32_t getChusenPlateNo() const;
    void shiftBack();
    void draw();
    void save();
    double now() const;

    StatesManager* stm_;
    Pro* pro_;
    std::function<double()> now_;
    Links links_;
    std::array<int32_t, PLATE_NUM_MAX> plateNos_{0, 0, 0, 0};
    std::array<double, PLATE_NUM_MAX> nokoriTimes_{0, 0, 0, 0};
    int32_t sushiNo_ = -1;
    bool dragging_ = false;
    bool tapFlg_ = false;
    bool topPlateVisible_ = true;
    std::vector<Place> backPlates_;
    VibEffectManager vib_;
};
