#pragma once
#include "popups/GamePop.h"
#include "popups/IntroPops.h"

#include <cstdint>

// The money-unit notices: `TanniPop` announces the unit letter the money has just reached, once
// per unit; `TanniInitPop` explains the unit letters, once per game. The scene reserves them and
// hooks their closing to its refresh rule; each writes its flag as it closes.

class TanniPop : public GamePop {
public:
    static constexpr double OPEN_SEC = 2;
    static constexpr double TWEEN_OPEN_SEC = 0.5;
    // Opening steps before the contents come in: (2 - 0.5) x 24.
    static constexpr std::int32_t SLIDE_IN_WAIT = 36;

    TanniPop(Main* main, rt::DisplayObjectContainer* scene);

    // The unit to announce: 0 for "A" .. 129 for "DZ".
    std::int32_t no = 0;

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;

private:
    rt::DisplayObject& in_;
    rt::DisplayObject& closeBtn_;
    std::int32_t openCnt_ = 0;
    bool slideInStarted_ = false;
    bool closeBtnFlg_ = false;
};

class TanniInitPop : public IntroPop {
public:
    TanniInitPop(Main* main, rt::DisplayObjectContainer* scene);
};
