#pragma once
#include "platform/Sprite.h"

#include <cstdint>

// A point against a maximum; `update` only stores, `display` redraws.
class GaugeBase : public rt::Sprite {
public:
    virtual void setPointMax(std::uint32_t pointMax) { pointMax_ = pointMax; }
    virtual void update(std::int32_t point, std::uint32_t pointMax = 0);
    virtual void display() {}
    std::uint32_t pointMax() const { return pointMax_; }
    std::int32_t point() const { return point_; }

protected:
    // The bar's length for a full length of fullLength: cut toward zero, held within 0 .. full.
    std::int32_t lengthFor(double fullLength) const;

    std::uint32_t pointMax_ = 0;
    std::int32_t point_ = 0;
};
