/*
 * Turns the contents of the lane into income, takes payments, values the time spent away and draws
 * toppings. getProduces gives the income of one lane round; getHouchiMoney stretches its plain
 * part over the absence in three bands and adds the rare plates' extra from rareShare. chusenNeta
 * draws from the range last set by updateChusenRange, so that call has to come first. Only
 * purchase and updateChusenRange change state.
 */
#include "state/StatesManager.h"

#include "shell/MyFuncs.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "state/TableText.h"

#include <algorithm>
#include <cmath>

namespace {
int32_t slotValue(const IntVector& v, size_t i, int32_t absent)
{
    return v && i < v->size() ? (*v)[i] : absent;
}

double slotNumber(const NumberVector& v, size_t i)
{
    return v && i < v->size() ? (*v)[i] : 0;
}
} // namespace

bool StatesManager::purchase(double price)
{
    // NOTE: written so that a price that is no number buys nothing instead of making money NaN.
    if (!(states_->money() >= price))
        return false;
    states_->money(states_->money() - price);
    return true;
}

// The first pass sums plain income, the second adds what rare plates bring on top. Callers that
// time the plates themselves pass false and get the first sum alone.
double StatesManager::getProduces(bool includeBairitsu) const
{
    const States& s = *states_;
    const size_t n = Pro::SUSHI_LANE_NUM_MAX;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        int32_t sushi = slotValue(s.sushisAtLane, i, -1);
        if (sushi >= 1)
            sum += pro.getLvProduce(sushi);
    }
    if (!includeBairitsu)
        return sum;
    for (size_t i = 0; i < n; ++i) {
        int32_t sushi = slotValue(s.sushisAtLane, i, -1);
        int32_t plate = slotValue(s.platesAtLane, i, -1);
        // Only the surplus is added because the first pass counted the sushi once: income 100 on a
        // plate of value 3 gives 100 + 200 = 300.
        if (sushi >= 1 && plate > 0)
            sum += (pro.getPlateValue(plate) - 1) * pro.getLvProduce(sushi);
    }
    return sum;
}

// Returns slot positions, not plate numbers; plate 0 and an absent plate (-1) do not count as
// rare.
std::vector<int32_t> StatesManager::getRarePlateNos() const
{
    std::vector<int32_t> out;
    for (size_t i = 0; i < static_cast<size_t>(Pro::SUSHI_LANE_NUM_MAX); ++i) {
        if (slotValue(states_->platesAtLane, i, -1) > 0)
            out.push_back(static_cast<int32_t>(i));
    }
    return out;
}

double StatesManager::rareShare(double now, bool wholeSeconds) const
{
    const States& s = *states_;
    const double last = s.lastLaneDeactiveTime();
    double share = 0;
    for (int32_t slot : getRarePlateNos()) {
        const auto i = static_cast<size_t>(slot);
        int32_t sushi = slotValue(s.sushisAtLane, i, -1);
        int32_t plate = slotValue(s.platesAtLane, i, -1);
        // A plate earns until its lifetime ends or until now, whichever is earlier. With a
        // lifetime of 60 s, a plate put down 20 s before the lane stopped still has 40 s to pay.
        double end = slotNumber(s.platesRarePutTimeAtLane, i) + Pro::PLATE_RARE_SECONDS * 1000.0;
        if (now < end)
            end = now;
        double r = (end - last) / 1000;
        if (wholeSeconds)
            r = toInt32(r);
        // A plate that ran out before the lane stopped gives a negative span. The negated test
        // also turns a NaN into 0.
        if (!(r >= 0))
            r = 0;
        if (sushi > 0 && plate >= 0)
            share += r / Pro::LANE_ROUND_SECONDS * pro.getLvProduce(sushi) * (pro.getPlateValue(plate) - 1);
    }
    return share;
}

double StatesManager::getHouchiMoney() const
{
    const double p = getProduces(false);
    const double last = states_->lastLaneDeactiveTime();
    const double now = rt::clock().epochMs();

    int32_t s = toInt32((now - last) / 1000);
    if (s > Pro::HOUCHI_SECONDS_T3)
        s = static_cast<int32_t>(Pro::HOUCHI_SECONDS_T3);
    // NOTE: a clock set back gives no time away at all, never a negative amount.
    if (s < 0)
        s = 0;
    double s1 = 0, s2 = 0, s3 = 0;
    // The absence is split into bands. If T1 were 10 and T2 30, then 40 seconds would give s1 =
    // 10, s2 = 20 and s3 = 10.
    if (s > Pro::HOUCHI_SECONDS_T2) {
        s1 = Pro::HOUCHI_SECONDS_T1;
        s2 = Pro::HOUCHI_SECONDS_T2 - Pro::HOUCHI_SECONDS_T1;
        s3 = s - Pro::HOUCHI_SECONDS_T2;
    } else if (s > Pro::HOUCHI_SECONDS_T1) {
        s1 = Pro::HOUCHI_SECONDS_T1;
        s2 = s - Pro::HOUCHI_SECONDS_T1;
    } else {
        s1 = s;
    }

    double m1 = s1 / Pro::LANE_ROUND_SECONDS * p;
    // The condition keeps a rare plate's lifetime shorter than the full-rate band, so its share is
    // added without any reduction.
    if (!getRarePlateNos().empty() && Pro::PLATE_RARE_SECONDS < Pro::HOUCHI_SECONDS_T1)
        m1 += rareShare(now, true);
    double m2 = 0;
    if (s2 > 0) {
        const double w = Pro::HOUCHI_SECONDS_T2 - Pro::HOUCHI_SECONDS_T1;
        // The rate falls in a straight line from p to p * HOUCHI_PRODUCE_KEISU_T2 across the band,
        // and the income is the area of that trapezoid. With p = 100, a factor of 0.5, w = 20 and
        // s2 = 10, the slope is -2.5, upper is 75 and the average rate 87.5.
        const double slope = (p * Pro::HOUCHI_PRODUCE_KEISU_T2 - p) / w;
        const double upper = slope * s2 + p;
        m2 = (upper + p) * (s2 / Pro::LANE_ROUND_SECONDS) / 2;
    }
    const double m3 = s3 / Pro::LANE_ROUND_SECONDS * p * Pro::HOUCHI_PRODUCE_KEISU_T2;
    const double total = m1 + m2 + m3;
    return total > 0 ? total : 0;
}

double StatesManager::getHouchiRarePlatesMoney() const
{
    if (getRarePlateNos().empty())
        return 0;
    return rareShare(rt::clock().epochMs(), false);
}

void StatesManager::updateChusenRange(int32_t max)
{
    // Widened to 64 bits so that adding 1 to a large max cannot overflow. With an area of 5 and
    // max 12, the range becomes 8 to 12.
    int64_t min = static_cast<int64_t>(max) + 1 - Pro::NETA_CHUSEN_AREA;
    if (min < Pro::MERGE_LV_MIN)
        min = Pro::MERGE_LV_MIN;
    netaChusenMin_ = static_cast<int32_t>(min);
    netaChusenMax_ = max;
}

int32_t StatesManager::chusenNeta() const
{
    const int32_t min = std::max(netaChusenMin_, Pro::MERGE_LV_MIN);
    const int64_t k = static_cast<int64_t>(netaChusenMax_) + 1 - min;
    // The width picks the weight row. Keeping it at 1 or more means a max below min still yields
    // min.
    const auto width = static_cast<int32_t>(std::clamp<int64_t>(k, 1, Pro::NETA_CHUSEN_AREA));
    int32_t j = MyFuncs::getRandomIndex(pro.getNetaKakuritsuArray(width));
    // NOTE: the tables reject unsound weight rows at start-up; should a row still be missing the
    // draw is even over the range, so it never gives plain rice or a topping outside the range.
    if (j < 0)
        j = std::min(static_cast<int32_t>(rt::randomDouble() * width), width - 1);
    return min + j;
}

bool StatesManager::isLaneFill() const
{
    const auto& lane = states_->sushisAtLane;
    if (!lane || lane->size() < static_cast<size_t>(Pro::SUSHI_LANE_NUM_MAX))
        return false;
    return std::all_of(lane->begin(), lane->end(), [](int32_t v) { return v > 0; });
}

bool StatesManager::isBaseFill() const
{
    const auto& base = states_->sushisAtBase;
    if (!base)
        return false;
    const auto inUse = static_cast<size_t>(std::max(pro.getRankShariNo(states_->rank()), 0));
    if (inUse > base->size())
        return false;
    // Here 0 counts as occupied, unlike on the lane, and only the slots in use at the current rank
    // are looked at.
    return std::all_of(base->begin(), base->begin() + static_cast<std::ptrdiff_t>(inUse),
                       [](int32_t v) { return v >= 0; });
}
