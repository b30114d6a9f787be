#pragma once
#include "platform/MovieClip.h"

#include <cstdint>
#include <string>
#include <vector>

class StatesManager;
class Lane;
class Base;
class PlateStock;
class SushiPlate;
class MCFactory;
namespace rt {
class TextField;
}

// The trash bin: takes a plate for one gacha point, keeps a one-step undo record of the last
// throw and shows the thrown plate while that record can be used; three looks, a point bubble,
// and a second place it slides to while Raining Rice runs.
class Gomibako : public rt::MovieClip {
public:
    static constexpr int32_t TYPE_NUM = 3;
    static constexpr int32_t TYPE_BAKETSU = 0;
    static constexpr int32_t TYPE_BLACKHOLE = 1;
    static constexpr int32_t TYPE_NEKO = 2;
    static constexpr int32_t HIT_AREA_RADIUS = 70;
    static constexpr int32_t STAT_POSITION1 = 0;
    static constexpr int32_t STAT_P1toP2 = 1;
    static constexpr int32_t STAT_POSITION2 = 2;
    static constexpr int32_t STAT_P2toP1 = 3;

    // Built from the bin's symbol (`symbol` names another one in tests); a missing named child is
    // a load error that names it.
    Gomibako(StatesManager& stm, MCFactory& mcFactory, const std::string& symbol = "Gomibako");
    ~Gomibako() override;

    void _init(Lane& lane, Base& base, PlateStock* plateStock, const rt::DisplayObject& position2);
    void play_loop();
    void update();
    // lastPutTime is the game-clock time the plate was put (0 for a plain plate), never a
    // remaining time.
    bool suteru(const SushiPlate& gomi, int32_t gomiType, int32_t index = -1, double lastPutTime = 0);
    void dispSaraNum();
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    bool isMoving() const { return stat_ == STAT_P1toP2 || stat_ == STAT_P2toP1; }
    void moveToPosition2();
    void moveToPosition1();
    void setPosition2();

    // The put time that leaves a plate the given remaining rare time now.
    static double putTimeFromNokori(double nokoriMs);

    int32_t type() const { return type_; }
    int32_t stat() const { return stat_; }

    rt::MovieClip* _in = nullptr;
    rt::MovieClip* inner = nullptr;
    rt::DisplayObject* sushi_mc = nullptr;
    SushiPlate* sushiPlate = nullptr;
    rt::DisplayObject* indicator = nullptr;
    rt::DisplayObject* cancel_btn = nullptr;
    rt::MovieClip* sara_fukidashi = nullptr;
    rt::TextField* sara_text = nullptr;
    rt::DisplayObject* tap_area = nullptr;
    rt::DisplayObject* ng_mark = nullptr;

private:
    void takeLookParts();
    void showRecordPlate();

    StatesManager& stm_;
    MCFactory& mcFactory_;
    Lane* lane_ = nullptr;
    Base* base_ = nullptr;
    PlateStock* plateStock_ = nullptr;
    const std::vector<int32_t>* sushisAtLane_ = nullptr;
    const std::vector<int32_t>* sushisAtBase_ = nullptr;
    int32_t type_ = TYPE_BAKETSU;
    int32_t stat_ = STAT_POSITION1;
    int32_t stdX_ = 0;
    int32_t stdY_ = 0;
    int32_t stdX2_ = 0;
    int32_t stdY2_ = 0;
};
