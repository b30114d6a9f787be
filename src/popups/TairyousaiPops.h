#pragma once
#include "popups/NoticePop.h"
#include "popups/OfferPop.h"

#include <cstdint>

// The big-catch festival's popups. `TairyousaiRewardPop` offers the festival for the topping the
// scene hands it (`sushiNo`), with the servings it brings; the scene plays the video on its
// "EVENT_OK". `TairyousaiCautionPop` warns, above the draw-range setting, that changing the range
// ends the running festival.

class TairyousaiRewardPop : public OfferPop {
public:
    TairyousaiRewardPop(Main* main, rt::DisplayObjectContainer* scene);

    // The festival topping, set by the scene before opening and read back when the video finished.
    std::int32_t sushiNo = 0;

    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
};

class TairyousaiCautionPop : public NoticePop {
public:
    TairyousaiCautionPop(Main* main, rt::DisplayObjectContainer* parent);
};
