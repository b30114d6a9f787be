/*
 * Turns speed samples into a needle angle and an rpm text, both smoothed so that they lag behind
 * the input. _init sets the scale, _set starts a showing, and each _update advances the smoothing
 * by one step. Updates are ignored while the gauge is off.
 */
#include "lane/pieces/Tachometer.h"

#include "lane/pieces/PieceLibrary.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MyFuncs.h"

#include <cmath>
#include <cstdio>

namespace {

// A rotation as the display list keeps it: -180 (excluded) to 180 degrees.
int32_t normalised(int32_t a)
{
    // The remainder keeps its sign in C++, so both ends need folding: 190 becomes -170 and -190
    // becomes 170.
    a %= 360;
    if (a > 180)
        a -= 360;
    if (a <= -180)
        a += 360;
    return a;
}

} // namespace

Tachometer::Tachometer()
{
    PieceLibrary::get().populate(*this, "Tachometer");
    needle = &rt::child(*this, "needle");
    rpm_board = &rt::child<rt::MovieClip>(*this, "rpm_board");
    rpm_text = &rt::child<rt::TextField>(*rpm_board, "_text");
    auto& max1 = rt::child(*this, "dummy_max1");
    auto& max2 = rt::child(*this, "dummy_max2");
    minAngle_ = static_cast<int32_t>(std::trunc(needle->rotation));
    maxAngle_ = static_cast<int32_t>(std::trunc(max1.rotation));
    overAngle_ = static_cast<int32_t>(std::trunc(max2.rotation));
    removeChild(max1);
    removeChild(max2);
    sweep_ = MyFuncs::getCircleDefLonger(360, minAngle_, maxAngle_);
    needleAngle_ = minAngle_;
    visible = false;
    mouseEnabled = false;
    mouseChildren = false;
}

void Tachometer::_init(int32_t speedMax)
{
    // _update divides by speedMax_, so it is kept at 1 or more.
    speedMax_ = speedMax > 0 ? speedMax : 1;
    redZone_ = static_cast<int32_t>(speedMax * REDZONE_BORDER);
}

void Tachometer::_set()
{
    stat_ = 1;
    visible = true;
    average_ = 0;
    rpm_ = 0;
    // stat_ must be 1 by now, or _update would return at once.
    _update(0);
}

void Tachometer::_del()
{
    stat_ = 0;
    visible = false;
}

void Tachometer::_update(double speed, bool overFlg)
{
    if (stat_ != 1)
        return;
    average_ = (average_ * (INPUT_AVERAGE_LENGTH - 1) + speed) / INPUT_AVERAGE_LENGTH;
    double target = minAngle_ + average_ / speedMax_ * sweep_;
    int32_t diff = MyFuncs::getCircleDefShorter(360, needleAngle_, static_cast<int32_t>(std::trunc(target)));
    // Half the gap is taken as a whole number: a gap of 9 degrees moves the needle 4, and a gap of
    // 1 leaves it at rest.
    int32_t next = normalised(needleAngle_ + diff / 2);
    if (average_ <= 0 && next < minAngle_)
        next = minAngle_;
    needleAngle_ = next;

    // An average of 90 gives 90 / 360 * 24 * 60 = 360; rpm_ then closes 37 percent of the gap,
    // from 0 to 133.2.
    double rpmTarget = std::trunc(average_ / 360 * 24 * 60);
    rpm_ += (rpmTarget - rpm_) * 0.37;
    red_ = average_ > redZone_;
    rt::ColorTransform ct;
    if (red_) {
        ct.redMultiplier = 1;
        ct.greenMultiplier = 0;
        ct.blueMultiplier = 0.5;
    }
    rpm_board->colorTransform = ct;
    if (overFlg) {
        // Below overAngle_ each call adds 5 degrees on top of the smoothed move.
        if (needleAngle_ < overAngle_)
            needleAngle_ = normalised(needleAngle_ + 5);
        rpm_text->setText("OVER");
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", rpm_);
        rpm_text->setText(buf);
    }
    needle->rotation = needleAngle_;
}
