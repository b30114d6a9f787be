/*
 * Holds the tuning values and the state of a ring driven by its angle alone. The drives write the
 * two angles and the statistics, and update reads the angles to write the pictures and the point
 * count. The manual and boost drives each keep a stock that outlives the call, so switching from
 * one to the other leaves the first stock standing.
 */
#pragma once
#include "platform/EventDispatcher.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
}

// Turns a ring of slot pictures about the owner's origin and reports each slot that passes the
// cash-in angle. Knows nothing of sushi: only angles, the four drives, the point table that
// places the slots, and the lap statistics of a fever.
class RotateManager : public rt::EventDispatcher {
public:
    static constexpr int32_t ROTATE_RADIUS = 250;
    // The angle at which getEnterIndex looks for a slot.
    static constexpr double INIT_KAKUDO = 90;
    static constexpr double KANKIN_KAKUDO = 180;
    // _start derives 360 / 0.5 = 720 points a turn from this, which must agree with the
    // half-degree spacing of the point table.
    static constexpr double DEFAULT_KAKUSOKUDO = 0.5;
    static constexpr double MANUAL_SPEED_MAX = 37;
    static constexpr double BOOST_SPEED_MAX = 37;
    static constexpr double BOOST_POWER_DECAY = 0.4;
    static constexpr double MANUAL_POWER_OMOMI_MIN = 0.4;
    static constexpr double MANUAL_POWER_DECAY_MIN = 0.2;
    static constexpr double MANUAL_POWERSTOCK_MAX_BAIRITU = 1.3;
    // Share of MANUAL_SPEED_MAX allowed at each level from 0 to MANUAL_SPEED_LV_MAX, so it needs
    // one entry more than that maximum. The last two are equal: level 5 adds no speed and is lost
    // as soon as the step is below 37.
    static constexpr std::array<double, 6> MANUAL_SPEED_LV_OMOMI{0.35, 0.55, 0.7, 0.85, 1, 1};
    static constexpr int32_t MANUAL_SPEED_LV_MAX = 5;
    static constexpr int32_t MANUAL_SPEED_MAX_FRAME_NUM = 24 * 2;
    // 7.2 is cut to 7.
    static constexpr int32_t MANUAL_SPEED_NOTMAX_FRAME_NUM = static_cast<int32_t>(24 * 0.3);
    // Just enough for 18 slots: the highest index is 719 + 40 * 17 = 1399.
    static constexpr int32_t POINT_NUM = 1400;

    static inline const std::string EVENT_SPEED_LV_UP1 = "EVENT_SPEED_LV_UP1";
    static inline const std::string EVENT_SPEED_LV_UP2 = "EVENT_SPEED_LV_UP2";
    static inline const std::string EVENT_SPEED_LV_UP3 = "EVENT_SPEED_LV_UP3";
    static inline const std::string EVENT_SPEED_LV_MAX = "EVENT_SPEED_LV_MAX";
    static inline const std::string EVENT_SPEED_LV_OVER = "EVENT_SPEED_LV_OVER";
    static inline const std::string EVENT_SPEED_LV_DOWN = "EVENT_SPEED_LV_DOWN";

    // The pictures are not owned; an empty slot list leaves the manager inert.
    RotateManager(std::vector<rt::DisplayObject*> rotations, std::vector<rt::DisplayObject*> rotations_extra = {});

    void registCallFunction_kankin(std::function<void(int32_t)> callback);
    int32_t getEnterIndex() const;
    int32_t getIndexFromDegree(int32_t degree) const;
    int32_t getDegreeFromIndex(int32_t index) const;

    void _start();
    void _remove() {}
    void _delete();
    void resetStat();

    int32_t stat_rotateCnt() const { return rotateCnt_; }
    int32_t stat_topSpeed() const { return topSpeed_; }
    // Stays true after the level drops again, until reset_manual clears it.
    bool stat_topSpeedOver() const { return manualSpeedOverFlg_; }

    void play_loop_auto();
    void play_loop_auto2(double step);
    void play_loop_boost(int32_t power);
    void play_loop_manual(int32_t power, int32_t plateNum);
    void reset_manual();
    void update();

    int32_t manualSpeed() const { return manualSpeed_; }
    int32_t manualSpeedLv() const { return manualSpeedLv_; }

    int32_t ROTATIONS_NUM() const { return rotationsNum_; }
    double stdKakudo() const { return stdKakudo_; }
    double prevStdKakudo() const { return prevStdKakudo_; }
    double manualPowerStock() const { return manualPowerStock_; }
    double boostPowerStock() const { return boostPowerStock_; }
    int32_t rotationsPointsCnt() const { return rotationsPointsCnt_; }
    static int32_t pointX(int32_t k);
    static int32_t pointY(int32_t k);

private:
    void advance(double step);
    void stat(double step);
    void place(int32_t i);
    static int32_t forwardMillis(double from, double to);

    int32_t rotationsNum_ = 0;
    double stdKakudo_ = 0;
    // The angle before the latest drive, from which update measures the crossings.
    double prevStdKakudo_ = 0;
    std::vector<double> rotationsKakudo_;
    std::vector<rt::DisplayObject*> rotations_;
    std::vector<rt::DisplayObject*> rotationsExtra_;
    std::function<void(int32_t)> callFunctionKankin_;
    // True exactly while callFunctionKankin_ holds a function.
    bool kankinMode_ = false;

    // Table entries in one full turn; _start divides them by the number of slots to get the
    // distance between neighbours, 720 / 18 = 40.
    int32_t rotationsPointsKirokuCntMAX_ = 720;
    int32_t rotationsPointsCntDef_ = 40;
    // Table entry of slot 0; the other slots add their offset to it.
    int32_t rotationsPointsCnt_ = 0;

    double manualPowerStock_ = 0;
    int32_t manualSpeedLv_ = 0;
    int32_t manualSpeedMaxFrameCnt_ = 0;
    // Calls below the cap since it was last reached, counted no further than 7.
    int32_t manualSpeedNotMaxFrameCnt_ = 0;
    int32_t manualSpeed_ = 0;
    bool manualSpeedOverFlg_ = false;

    // Has no upper limit, unlike manualPowerStock_.
    double boostPowerStock_ = 0;

    int32_t rotateCnt_ = 0;
    // Whole degrees into the current lap.
    int32_t degreeCnt_ = 0;
    int32_t degreeDefMax_ = 0;
    int32_t topSpeed_ = 0;
};
