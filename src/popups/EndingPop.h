#pragma once
#include "popups/GamePop.h"

#include <cstdint>

class SushiBelt;
namespace rt {
class MovieClip;
}

// The ending of the normal mode, between two belts of random sushi. Its animation plays from the
// end of the opening; the close button shows only once it has reached its last frame, and
// closing records that the ending was seen. The belts move only while the popup is not closed
// and stay where they were between showings; they do not slide.
class EndingPop : public GamePop {
public:
    EndingPop(Main* main, rt::DisplayObjectContainer* scene);

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    bool dispComplete() const { return dispComplete_; }
    rt::MovieClip& ending() const { return in_; }
    SushiBelt& beltTop() const { return beltTop_; }
    SushiBelt& beltBottom() const { return beltBottom_; }

protected:
    void call_opened() override;

private:
    rt::MovieClip& in_;
    rt::DisplayObject& closeBtn_;
    SushiBelt& beltTop_;
    SushiBelt& beltBottom_;
    bool closeBtnFlg_ = false;
    bool dispComplete_ = false;
};
