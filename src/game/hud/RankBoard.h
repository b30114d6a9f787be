#pragma once
#include "platform/MovieClip.h"
#include "game/Tweens.h"
#include "platform/Tween.h"
#include "popups/IPopupBoards.h"
#include "shell/GaugeHorizontal.h"

#include <cstdint>

namespace rt {
class Bitmap;
}

// The bar of the rank board: a width gauge that stretches its own bar `_in`, 214 units full.
class ExpGauge : public GaugeHorizontal {
public:
    static constexpr uint32_t WIDTH_FULL = 214;
    ExpGauge();
    rt::DisplayObject* bar() const { return inner_.get(); }
};

// The rank (one or two digit pictures, the MAX sign from the top rank) and the experience
// gauge, with an enlarging, fading copy of itself and a bounce for a rank-up.
class RankBoard : public rt::MovieClip, public IRankBoard {
public:
    static constexpr int32_t EXPAND_FRAMES = 36;
    static constexpr double EXPAND_SCALE = 1.5;
    static constexpr double EXPAND_ALPHA = 0.8;
    static constexpr double BOUNCE_FRAMES = 7.2;
    static constexpr double BOUNCE_SCALE = 0.95;

    RankBoard();
    ~RankBoard() override;

    void update(int32_t rank);
    void updateExp(int32_t exp, int32_t expMax);
    void fill(int32_t rank) override;
    void expand();
    void expand_loop() override;
    void bounce();
    void endAllTween() override;

    bool isExpandLooping() const { return loopFlg_; }
    bool isExpanding() const { return effHolder_ && effHolder_->visible; }

    rt::DisplayObject* haikei = nullptr;
    ExpGauge* exp_gauge = nullptr;
    rt::DisplayObject* mask_mc = nullptr;
    rt::DisplayObject* waku = nullptr;
    rt::MovieClip* rank_mc = nullptr;
    rt::MovieClip* digit1 = nullptr;
    rt::MovieClip* digit2 = nullptr;
    rt::DisplayObject* logo = nullptr;
    rt::DisplayObject* max_mc = nullptr;
    int32_t digit1X = 0;
    int32_t digit2X = 0;

private:
    void expandPass();
    void dropSnapshot();

    rt::Sprite* effHolder_ = nullptr;
    rt::Bitmap* snapshot_ = nullptr;
    bool loopFlg_ = false;
    BounceTweens bounce_{BOUNCE_SCALE, BOUNCE_FRAMES, rt::Ease::bounceEaseOut};
    rt::WeakRef<rt::Tween> effX_, effY_, effA_;
};
