#pragma once
#include "platform/MovieClip.h"
#include "platform/Tween.h"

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
    ~TicketBtn() override;

    void _update();
    void bounce();

    rt::MovieClip* num_mc = nullptr;
    rt::TextField* num_text = nullptr;

private:
    StatesManager* stm_;
    double bounceScale_ = 0;
    rt::WeakRef<rt::Tween> bounceX_, bounceY_;
};
