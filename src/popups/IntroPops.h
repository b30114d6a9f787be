#pragma once
#include "popups/GamePop.h"

#include <cstdint>
#include <string>

class States;

// The one-time explanations: opening reports the analytics event (when it has one) once, the
// close button closes it, and closing sets the saved flag that keeps the scene from opening it
// again.
class IntroPop : public GamePop {
public:
    using Flag = void (States::*)(double);

    IntroPop(Main* main, rt::DisplayObjectContainer* scene, const std::string& symbol, std::string analyticsName,
             Flag flag);

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;

private:
    std::string analyticsName_;
    Flag flag_;
    bool closeBtnFlg_ = false;
};

// The fever mode, from rank 3.
class FeverInitPop : public IntroPop {
public:
    static inline const std::string ANALYTICS_NAME = "OpenFever";
    FeverInitPop(Main* main, rt::DisplayObjectContainer* scene);
};

// The capsule gacha, from rank 2.
class GachaInitPop : public IntroPop {
public:
    static inline const std::string ANALYTICS_NAME = "OpenGacha";
    GachaInitPop(Main* main, rt::DisplayObjectContainer* scene);
};
