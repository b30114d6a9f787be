#pragma once
#include "game/Tweens.h"
#include "platform/MovieClip.h"

namespace rt {
class TextField;
}
class StatesManager;

// The ticket button, with a badge of the number of tickets held while there are any.
class TicketBtn : public rt::MovieClip {
public:
    static constexpr double BOUNCE_SCALE = 1.1;
    static constexpr int32_t BOUNCE_FRAMES = 12;

    explicit TicketBtn(StatesManager* stm = nullptr);

    void _update();
    void bounce();

    rt::MovieClip* num_mc = nullptr;
    rt::TextField* num_text = nullptr;

private:
    StatesManager* stm_;
    BounceTweens bounce_{BOUNCE_SCALE, BOUNCE_FRAMES, rt::Ease::bounceEaseOut};
};
