/*
 * Keeps the ring as one angle in degrees, stdKakudo_, and derives the slots' places from it. A
 * play_loop drive saves the old angle in prevStdKakudo_, moves on by its step and feeds the
 * statistics; update then places the slots from a table of points and reports those that crossed
 * KANKIN_KAKUDO between the two angles. _start fits the table spacing to the number of slots, so
 * it comes first. Call update once after each drive: a second update would report the same
 * crossings again, and two drives in a row would lose those of the first.
 */
#include "lane/RotateManager.h"

#include "platform/DisplayObject.h"

#include <cmath>
#include <numbers>

namespace {

// Whole-number places on the circle, one per half degree: entry k lies at (k + 1) * 0.5 degrees,
// so entry 719 is back at 0. The table runs on past one turn so that a slot's offset can be added
// without wrapping.
struct PointTable {
    std::array<int32_t, RotateManager::POINT_NUM> x{};
    std::array<int32_t, RotateManager::POINT_NUM> y{};
    PointTable()
    {
        for (int32_t k = 0; k < RotateManager::POINT_NUM; ++k) {
            // Reduced before the conversion: that decides a few of the values (30 and 60 degrees).
            double a = std::fmod((k + 1) * 0.5, 360.0);
            double rad = a * std::numbers::pi / 180;
            x[k] = static_cast<int32_t>(RotateManager::ROTATE_RADIUS * std::cos(rad));
            y[k] = static_cast<int32_t>(RotateManager::ROTATE_RADIUS * std::sin(rad));
        }
    }
};

const PointTable& points()
{
    static const PointTable table;
    return table;
}

const std::string* levelEvent(int32_t lv)
{
    switch (lv) {
    case 1: return &RotateManager::EVENT_SPEED_LV_UP1;
    case 2: return &RotateManager::EVENT_SPEED_LV_UP2;
    case 3: return &RotateManager::EVENT_SPEED_LV_UP3;
    case 4: return &RotateManager::EVENT_SPEED_LV_MAX;
    case 5: return &RotateManager::EVENT_SPEED_LV_OVER;
    default: return nullptr;
    }
}

} // namespace

RotateManager::RotateManager(std::vector<rt::DisplayObject*> rotations, std::vector<rt::DisplayObject*> rotations_extra)
    : rotations_(std::move(rotations)), rotationsExtra_(std::move(rotations_extra))
{
    points();
    if (rotations_.empty())
        return;
    rotationsNum_ = static_cast<int32_t>(rotations_.size());
    rotationsKakudo_.resize(rotations_.size());
    for (int32_t i = 0; i < rotationsNum_; ++i) {
        // Even spacing, 20 degrees for 18 slots; the index and degree lookups and update count on
        // that 20.
        rotationsKakudo_[i] = 360.0 / rotationsNum_ * i;
        double rad = rotationsKakudo_[i] * std::numbers::pi / 180;
        if (rotations_[i]) {
            rotations_[i]->x = ROTATE_RADIUS * std::cos(rad);
            rotations_[i]->y = ROTATE_RADIUS * std::sin(rad);
        }
    }
}

int32_t RotateManager::pointX(int32_t k) { return k >= 0 && k < POINT_NUM ? points().x[k] : 0; }
int32_t RotateManager::pointY(int32_t k) { return k >= 0 && k < POINT_NUM ? points().y[k] : 0; }

void RotateManager::registCallFunction_kankin(std::function<void(int32_t)> callback)
{
    callFunctionKankin_ = std::move(callback);
    // An empty callback switches reporting off, so update never calls an empty function, which
    // would throw.
    kankinMode_ = static_cast<bool>(callFunctionKankin_);
}

int32_t RotateManager::getEnterIndex() const
{
    // Adding 10, half a slot, makes the division pick the slot whose 20 degrees contain
    // INIT_KAKUDO: at angle 0 this is 100 / 20, slot 5, which spans 90 to 110.
    double e = std::fmod(INIT_KAKUDO - stdKakudo_ + 360 + 10, 360.0);
    return static_cast<int32_t>(e / 20);
}

// Expects a degree from 0 to 359. A slot owns the 10 degrees on either side of its centre, lower
// edge included and upper edge not, so neighbours do not both match.
int32_t RotateManager::getIndexFromDegree(int32_t degree) const
{
    if (rotationsNum_ == 0)
        return -1;
    auto bound = [&](int32_t i) {
        int32_t b = static_cast<int32_t>(stdKakudo_ + 20.0 * i - 10);
        return ((b % 360) + 360) % 360;
    };
    for (int32_t i = 0; i < rotationsNum_; ++i) {
        int32_t lo = bound(i);
        int32_t hi = bound((i + 1) % rotationsNum_);
        // A slot lying across 0 has its lower edge above its upper one: at angle 0, slot 0 runs
        // from 350 to 10.
        if (lo <= hi) {
            if (lo <= degree && degree < hi)
                return i;
        } else if (degree >= lo || degree < hi) {
            return i;
        }
    }
    return -1;
}

int32_t RotateManager::getDegreeFromIndex(int32_t index) const
{
    if (index < 0 || index >= 18 || index >= rotationsNum_)
        return -1;
    return static_cast<int32_t>(stdKakudo_ + 20.0 * index);
}

void RotateManager::_start()
{
    if (rotationsNum_ == 0)
        return;
    rotationsPointsKirokuCntMAX_ = static_cast<int32_t>(360 / DEFAULT_KAKUSOKUDO);
    rotationsPointsCnt_ = 0;
    rotationsPointsCntDef_ = rotationsPointsKirokuCntMAX_ / rotationsNum_;
    for (int32_t i = 0; i < rotationsNum_; ++i)
        place(i);
}

void RotateManager::_delete()
{
    rotations_.clear();
    rotationsExtra_.clear();
    rotationsNum_ = 0;
}

void RotateManager::resetStat()
{
    rotateCnt_ = 0;
    degreeCnt_ = 0;
    degreeDefMax_ = 0;
}

void RotateManager::advance(double step)
{
    prevStdKakudo_ = stdKakudo_;
    stdKakudo_ = std::fmod(stdKakudo_ + step + 360, 360.0);
}

void RotateManager::play_loop_auto()
{
    if (rotationsNum_ == 0)
        return;
    prevStdKakudo_ = stdKakudo_;
    stdKakudo_ = std::fmod(stdKakudo_ + DEFAULT_KAKUSOKUDO, 360.0);
    stat(DEFAULT_KAKUSOKUDO);
}

void RotateManager::play_loop_auto2(double step)
{
    if (rotationsNum_ == 0)
        return;
    prevStdKakudo_ = stdKakudo_;
    stdKakudo_ = std::fmod(stdKakudo_ + step, 360.0);
    // fmod keeps the sign of a backward step: 10 with a step of -30 gives -20, stored as 340.
    if (stdKakudo_ < 0)
        stdKakudo_ += 360;
    stat(step);
}

void RotateManager::play_loop_boost(int32_t power)
{
    if (rotationsNum_ == 0)
        return;
    if (power > 0)
        boostPowerStock_ += power;
    // The stock has no ceiling, so a surplus prolongs full speed: without new power, 40 lasts for
    // 8 calls at 37 before the ring slows.
    double step = std::min(boostPowerStock_, BOOST_SPEED_MAX);
    advance(step);
    if (boostPowerStock_ > 5 * BOOST_POWER_DECAY)
        boostPowerStock_ -= BOOST_POWER_DECAY;
    else
        boostPowerStock_ *= 1 - BOOST_POWER_DECAY / 5;
    if (boostPowerStock_ < 0)
        boostPowerStock_ = 0;
    stat(step);
}

// Power fills a stock, the stock gives the step, and keeping the step at the level's cap raises
// the level. At level 0 the cap is 37 * 0.35 = 12.95 and the stock stops at 16, so a short pause
// does not cost speed at once.
void RotateManager::play_loop_manual(int32_t power, int32_t /*plateNum*/)
{
    if (rotationsNum_ == 0)
        return;
    double cap = MANUAL_SPEED_MAX * MANUAL_SPEED_LV_OMOMI[manualSpeedLv_];
    double limit = static_cast<int32_t>(MANUAL_POWERSTOCK_MAX_BAIRITU * cap);
    if (power > 0) {
        manualPowerStock_ += MANUAL_POWER_OMOMI_MIN * power;
        if (manualPowerStock_ > limit)
            manualPowerStock_ = limit;
    }
    double step = std::min(manualPowerStock_, cap);
    advance(step);

    if (manualSpeedLv_ < MANUAL_SPEED_LV_MAX) {
        // Exact equality works because std::min returns cap itself once the stock reaches it. 48
        // such calls are counted and the next one raises the level.
        if (step == cap) {
            if (manualSpeedMaxFrameCnt_ < MANUAL_SPEED_MAX_FRAME_NUM) {
                ++manualSpeedMaxFrameCnt_;
            } else {
                manualSpeedMaxFrameCnt_ = 0;
                ++manualSpeedLv_;
                if (const std::string* type = levelEvent(manualSpeedLv_))
                    dispatchEvent(*type);
                if (manualSpeedLv_ == MANUAL_SPEED_LV_MAX)
                    manualSpeedOverFlg_ = true;
            }
            manualSpeedNotMaxFrameCnt_ = 0;
        } else if (manualSpeedNotMaxFrameCnt_ < MANUAL_SPEED_NOTMAX_FRAME_NUM) {
            // Up to 7 slower calls in a row keep the count at the cap; the 8th clears it.
            ++manualSpeedNotMaxFrameCnt_;
        } else {
            manualSpeedMaxFrameCnt_ = 0;
        }
    }
    // Strictly below the cap of the level beneath, so a level gained in this same call, whose step
    // equals that cap, is not lost at once.
    if (manualSpeedLv_ > 0 && step < MANUAL_SPEED_MAX * MANUAL_SPEED_LV_OMOMI[manualSpeedLv_ - 1]) {
        --manualSpeedLv_;
        manualSpeedMaxFrameCnt_ = 0;
        dispatchEvent(EVENT_SPEED_LV_DOWN);
    }
    if (manualPowerStock_ > 5 * MANUAL_POWER_DECAY_MIN)
        manualPowerStock_ -= MANUAL_POWER_DECAY_MIN;
    else
        manualPowerStock_ *= 0.96;
    if (manualPowerStock_ < 0)
        manualPowerStock_ = 0;
    stat(step);
    manualSpeed_ = static_cast<int32_t>(step);
}

void RotateManager::reset_manual()
{
    manualPowerStock_ = 0;
    manualSpeedLv_ = 0;
    manualSpeedMaxFrameCnt_ = 0;
    manualSpeed_ = 0;
    manualSpeedOverFlg_ = false;
}

// Counts forward motion only. The lap and the fastest step are kept in whole degrees and drop
// fractions at each call, so the 0.5 of play_loop_auto adds nothing to the lap.
void RotateManager::stat(double step)
{
    if (!(step > 0))
        return;
    degreeCnt_ = static_cast<int32_t>(degreeCnt_ + step);
    if (degreeCnt_ > 360) {
        degreeCnt_ %= 360;
        ++rotateCnt_;
    }
    if (degreeDefMax_ < step)
        degreeDefMax_ = static_cast<int32_t>(step);
    topSpeed_ = static_cast<int32_t>(static_cast<double>(degreeDefMax_) / 360 * 24 * 60);
}

// Forward distance in thousandths of a degree, across 0 when needed: from 350 to 10 it is 360000 -
// 350000 + 10000 = 20000.
int32_t RotateManager::forwardMillis(double from, double to)
{
    int32_t p = static_cast<int32_t>(from * 1000);
    int32_t c = static_cast<int32_t>(to * 1000);
    return c >= p ? c - p : 360000 - p + c;
}

void RotateManager::place(int32_t i)
{
    rt::DisplayObject* slot = rotations_[i];
    if (!slot)
        return;
    int32_t k = rotationsPointsCnt_ + rotationsPointsCntDef_ * i;
    slot->x = pointX(k);
    slot->y = pointY(k);
}

void RotateManager::update()
{
    if (rotationsNum_ == 0)
        return;
    int32_t moved = forwardMillis(prevStdKakudo_, stdKakudo_);
    for (int32_t i = 0; i < rotationsNum_; ++i) {
        // The point count is renewed after this loop, so slots are placed by the count of the
        // update before.
        place(i);
        if (!kankinMode_)
            continue;
        double q = std::fmod(prevStdKakudo_ + 20.0 * i + 360, 360.0);
        // Strictly less, so a slot that stops exactly on the angle is reported by the next move,
        // and only once: from 170, a step of 10 compares 10000 with 10000, and the next step
        // starts at distance 0.
        if (forwardMillis(q, KANKIN_KAKUDO) < moved)
            callFunctionKankin_(i);
    }
    int32_t c = static_cast<int32_t>(std::floor(stdKakudo_ / 360 * rotationsPointsKirokuCntMAX_));
    rotationsPointsCnt_ = c >= rotationsPointsKirokuCntMAX_ ? 0 : c;
    for (rt::DisplayObject* extra : rotationsExtra_) {
        if (extra)
            extra->rotation = stdKakudo_;
    }
}
