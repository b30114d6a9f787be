#pragma once
#include "shell/GaugeBase.h"

// A gauge drawn as a width: the inner piece stretches, or moves right, by the length.
class GaugeHorizontal : public GaugeBase {
public:
    static constexpr std::uint32_t INNER_TYPE_EXPANSION = 0;
    static constexpr std::uint32_t INNER_TYPE_MOVE = 1;

    explicit GaugeHorizontal(std::uint32_t widthMax, std::uint32_t innerType = INNER_TYPE_EXPANSION)
        : WIDTH_MAX(widthMax), innerType_(innerType)
    {
    }
    void display() override;

    const std::uint32_t WIDTH_MAX;

protected:
    void setInner(rt::DisplayObject* inner);

    rt::WeakRef<rt::DisplayObject> inner_;
    std::uint32_t innerType_;
    std::int32_t innerStdX_ = 0;
};
