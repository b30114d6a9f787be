#pragma once
#include "popups/GamePop.h"

#include <cstdint>
#include <string>

// The confirmation of buying the next topping, a child popup of the topping shop. Its buy button
// takes taps only when the money covered the price at opening; a purchase that the money no longer
// covers changes nothing and closes it silently.
class ShiireKakuninPop : public GamePop {
public:
    static inline const std::string EVENT_PURCHASE = "EVENT_PURCHASE";

    ShiireKakuninPop(Main* main, rt::DisplayObjectContainer* shop);

    // The topping to buy, set by the shop before opening.
    std::int32_t sushiNo = 0;

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    double price() const { return price_; }
    bool canBuy() const { return canBuy_; }

private:
    void buy();

    double price_ = 0;
    bool canBuy_ = false;
    bool closeBtnFlg_ = false;
    bool buyBtnFlg_ = false;
};
