/*
 * Stores a point and its maximum and scales them to a bar length: 30 of 40 on a full length of 200
 * gives 150.
 */
#include "shell/GaugeBase.h"

#include "shell/IntConv.h"

void GaugeBase::update(std::int32_t point, std::uint32_t pointMax)
{
    point_ = point;
    // Zero, the default, keeps the earlier maximum.
    if (pointMax > 0)
        pointMax_ = pointMax;
}

std::int32_t GaugeBase::lengthFor(double fullLength) const
{
    if (pointMax_ == 0)
        return 0;
    double v = static_cast<double>(point_) / pointMax_ * fullLength;
    if (v > fullLength)
        return toInt32(fullLength);
    if (v < 0)
        return 0;
    return toInt32(v);
}
