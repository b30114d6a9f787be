#pragma once
#include "popups/MRecPop.h"

#include <cstdint>

class IRankBoard;
namespace rt {
class MovieClip;
class TextField;
}

// Announces a rank gained and what it brings: more board cells, or else a larger rice dispenser.
// Everything it shows is carried by one 150-frame clip that calls the popup back at its frames
// 128 (the page MRec's place), 136 (the reward) and 150 (the close button's delay starts). The
// whole popup fades; nothing slides. The scene sets `rankNo` and reserves it in the notification
// group; it sends no events, the scene hooks its closing.
class RankupPop : public MRecPop {
public:
    static constexpr std::int32_t REWARD_TYPE_SHARIPOSITION = 0;
    static constexpr std::int32_t REWARD_TYPE_SHARISUPPLY = 1;
    static constexpr std::int32_t CLOSE_BTN_CNT_MAX = 48;

    RankupPop(Main* main, rt::DisplayObjectContainer* scene);

    // The rank to announce, set before the popup is reserved.
    std::int32_t rankNo = 1;

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    // The announcement clip's calls (and call_dispAd).
    void call_dispReward();
    void call_dispComplete();

    std::int32_t rewardType() const { return rewardType_; }

protected:
    void call_closed() override;

private:
    void setReward();
    void setRankNo();

    rt::MovieClip& in_;
    rt::DisplayObject& adWaku_;
    rt::DisplayObject& adDummy_;
    rt::MovieClip& digit1_;
    rt::MovieClip& digit2_;
    rt::MovieClip& shariNum_;
    rt::MovieClip& shariSupply_;
    IRankBoard& rankBoard_;
    double digit1HomeX_;
    std::int32_t rewardType_ = REWARD_TYPE_SHARIPOSITION;
};
