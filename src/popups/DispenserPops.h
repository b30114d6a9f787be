#pragma once
#include "popups/GamePop.h"
#include "popups/OfferPop.h"

#include <string>

// The two ways to end the rice dispenser's rest at once, opened by the board when the dispenser
// panel reports its buttons. `ShariRewardPop` offers it for a rewarded video ("EVENT_OK": the
// scene plays the video). `OhitsuUsePop` spends a rice tub: it shows the tubs held, sends
// "EVENT_OK" and stays open until the scene, having spent one, closes it.

class ShariRewardPop : public OfferPop {
public:
    ShariRewardPop(Main* main, rt::DisplayObjectContainer* scene);
};

class OhitsuUsePop : public GamePop {
public:
    static inline const std::string EVENT_OK = "EVENT_OK";

    OhitsuUsePop(Main* main, rt::DisplayObjectContainer* scene);

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

private:
    bool closeBtnFlg_ = false;
    bool okBtnFlg_ = false;
};
