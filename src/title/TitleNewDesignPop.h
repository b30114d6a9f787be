#pragma once
#include "popups/GamePop.h"

namespace rt {
class TextField;
}
class MC_SUSHI_Container;

// The one-time notice that the title's design switch is available: it shows the sushi from
// which it is, and closing it stores that it was seen.
class TitleNewDesignPop : public GamePop {
public:
    TitleNewDesignPop(Main* main, rt::DisplayObjectContainer* scene);

    void _init() override;
    void play_loop() override;

    rt::TextField& sushiNo_text() const { return sushiNoText_; }
    MC_SUSHI_Container& sushi_container() const { return sushiContainer_; }

private:
    rt::TextField& sushiNoText_;
    MC_SUSHI_Container& sushiContainer_;
    bool closeBtnFlg_ = false;
};
