#pragma once
#include "popups/GamePop.h"

#include <array>

class MC_SUSHI_Container;

// The free sort of the lane, offered by the scene at most once every 12 hours from sushi 25 on:
// accepting sorts the lane from the highest sushi down; either answer records the time, which
// starts the next wait. Its help button shows and hides a bubble with the two rules.
class LoginSortPop : public GamePop {
public:
    LoginSortPop(Main* main, rt::DisplayObjectContainer* scene);

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    MC_SUSHI_Container& sushi(int no) const { return *sushi_[static_cast<std::size_t>(no - 1)]; }

private:
    void answered();

    rt::DisplayObject& bubble_;
    // sushi1 .. sushi4, one in each holder of the layout.
    std::array<MC_SUSHI_Container*, 4> sushi_{};
    bool closeBtnFlg_ = false;
    bool okBtnFlg_ = false;
};
