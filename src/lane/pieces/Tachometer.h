/*
 * Declares a dial clip that keeps its readings in private numbers, which callers can read through
 * getters but not set directly.
 */
#pragma once
#include "platform/MovieClip.h"
#include "platform/TextField.h"

#include <cstdint>

// The fever spin-speed dial: a needle on an 8-sample running average and the laps per minute.
class Tachometer : public rt::MovieClip {
public:
    static constexpr int32_t INPUT_AVERAGE_LENGTH = 8;
    static constexpr double REDZONE_BORDER = 0.83;

    Tachometer();
    void _init(int32_t speedMax);
    void _set();
    void _del();
    void _update(double speed, bool overFlg = false);
    // Only a state of exactly 1 counts as active; the default of 0 does not.
    bool isActive() const { return stat_ == 1; }

    double average() const { return average_; }
    double displayedRpm() const { return rpm_; }
    int32_t redZone() const { return redZone_; }
    bool isRedZone() const { return red_; }
    int32_t needleAngle() const { return needleAngle_; }
    int32_t minAngle() const { return minAngle_; }
    int32_t sweep() const { return sweep_; }

    // These are plain pointers that start null and own nothing by themselves.
    rt::DisplayObject* needle = nullptr;
    rt::MovieClip* rpm_board = nullptr;
    rt::TextField* rpm_text = nullptr;

private:
    int32_t stat_ = 0;
    // The default is 1 rather than 0, so it is a valid divisor from the start.
    int32_t speedMax_ = 1;
    int32_t redZone_ = 0;
    double average_ = 0;
    double rpm_ = 0;
    bool red_ = false;
    int32_t minAngle_ = 0;
    int32_t maxAngle_ = 0;
    int32_t overAngle_ = 0;
    int32_t sweep_ = 0;
    int32_t needleAngle_ = 0;
};
