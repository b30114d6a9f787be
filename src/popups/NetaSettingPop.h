#pragma once
#include "popups/GamePop.h"

#include <array>
#include <cstdint>

namespace rt {
class DisplayObjectContainer;
}

// The draw-range setting, a child popup of the topping shop: a window of ten consecutive bought
// toppings moved over the bar with a slider (pressed or slid) or a step at a time with the arrows.
// Only the display moves meanwhile; a range that differs from the one at opening is applied when
// the popup closes (ending a running festival) and the main game is entered anew.
//
// The slide follows the finger only while it is down: any release anywhere on the stage, the
// popup's closing, or a finger found up ends it.
class NetaSettingPop : public GamePop {
public:
    static constexpr std::int32_t NETA_SELECT_NUM = 10;
    static constexpr double BAR_WIDTH = 487;

    NetaSettingPop(Main* main, rt::DisplayObjectContainer* shop);

    void _init() override;
    void _remove() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;

    // A popup that, while active, lies over this one and takes its input (the festival caution).
    void setCover(const PopUp* cover) { cover_ = rt::WeakRef<const PopUp>(cover); }

    std::int32_t fullRange() const { return fullRange_; }
    std::int32_t selectRangeMin() const { return selectRangeMin_; }
    std::int32_t selectWidth() const { return selectWidth_; }
    bool sliding() const { return slidingFlg_; }
    // The first topping a pointer at this stage x chooses.
    std::int32_t targetAt(double stageX) const;

protected:
    bool acceptsInput() const override;

private:
    std::int32_t lowest() const { return 1; }
    std::int32_t highest() const;
    void display();
    void step(std::int32_t by);
    void onBarDown();
    void apply();

    rt::DisplayObjectContainer& in_;
    rt::DisplayObject& slider_;
    rt::DisplayObject& sliderLeft_;
    rt::DisplayObject& sliderRight_;
    rt::DisplayObject& tap_;
    std::array<rt::DisplayObjectContainer*, NETA_SELECT_NUM> icons_{};
    double barHomeX_ = 0;
    std::int32_t fullRange_ = 1;
    std::int32_t selectRangeMin_ = 1;
    std::int32_t openRangeMin_ = 1;
    std::int32_t selectWidth_ = 0;
    rt::WeakRef<const PopUp> cover_;
    rt::ListenerId upListener_ = 0;
    bool closeBtnFlg_ = false;
    bool leftBtnFlg_ = false;
    bool rightBtnFlg_ = false;
    bool barPressedFlg_ = false;
    bool slidingFlg_ = false;
};
