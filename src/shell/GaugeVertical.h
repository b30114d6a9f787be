#pragma once
#include "shell/GaugeBase.h"

// A gauge drawn as a height: the inner piece stretches, or moves down, by the length.
class GaugeVertical : public GaugeBase {
public:
    static constexpr std::uint32_t INNER_TYPE_EXPANSION = 0;
    static constexpr std::uint32_t INNER_TYPE_MOVE = 1;

    explicit GaugeVertical(std::int32_t heightMax, std::uint32_t innerType = INNER_TYPE_EXPANSION)
        : HEIGHT_MAX(heightMax), innerType_(innerType)
    {
    }
    void display() override;

    const std::int32_t HEIGHT_MAX;

protected:
    void setInner(rt::DisplayObject* inner);

    rt::WeakRef<rt::DisplayObject> inner_;
    std::uint32_t innerType_;
    std::int32_t innerStdY_ = 0;
};
