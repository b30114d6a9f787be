/*
 * Fills and runs the announcement of a gained rank. Opening starts the clip at frame 2 and
 * prepares board, reward and digits at once, with both reward panels hidden. The operations
 * registered by name in the constructor then let the clip bring up the advert, one reward panel
 * and the close delay. The two halves meet in rewardType_: setReward chooses it on opening, and
 * call_dispReward reads it when the clip asks.
 */
#include "popups/RankupPop.h"

#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/IPopupBoards.h"
#include "shell/MyFuncs.h"
#include "sound/SOUND_ID.h"
#include "state/Pro.h"

#include <string>

// digit1HomeX_ must be read here, before setRankNo can move the digit, and stay declared after
// digit1_, from which it is initialised.
RankupPop::RankupPop(Main* m, rt::DisplayObjectContainer* scene)
    : MRecPop(m, scene, "RankupPop", GamePopShape::withoutSlide(), CLOSE_BTN_CNT_MAX), in_(part<rt::MovieClip>("_in")), adWaku_(part("_in.ad_waku")), adDummy_(part("_in.ad_dummy")),
      digit1_(part<rt::MovieClip>("_in.waku.sushirankNo_mc.digit1_mc")),
      digit2_(part<rt::MovieClip>("_in.waku.sushirankNo_mc.digit2_mc")),
      shariNum_(part<rt::MovieClip>("_in.waku.shariNum_mc")),
      shariSupply_(part<rt::MovieClip>("_in.waku.shariSupply_mc")),
      rankBoard_(part<IRankBoard>("_in.rank_board_outer.rank_board")), digit1HomeX_(digit1_.x)
{
    registerOperation("call_dispAd", [this] { call_dispAd(adDummy_); });
    registerOperation("call_dispReward", [this] { call_dispReward(); });
    registerOperation("call_dispComplete", [this] { call_dispComplete(); });
    soundOperation("se_EFFECT_WAVE", SOUND_ID::EFFECT_WAVE);
    soundOperation("se_SYSTEM_PUT", SOUND_ID::SYSTEM_PUT);
}

void RankupPop::_init()
{
    MRecPop::_init();
    flagButton(closeBtn, closeBtnFlg);
}

void RankupPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    MRecPop::_open(slideStartX, slideStartY);
    in_.gotoAndPlay(2);
    adWaku_.visible = true;
    rankBoard_.fill(rankNo);
    rankBoard_.expand_loop();
    setReward();
    setRankNo();
}

void RankupPop::call_closed()
{
    // The board's pulse has nothing to show while the popup is parked.
    rankBoard_.endAllTween();
    MRecPop::call_closed();
}

void RankupPop::play_loop()
{
    MRecPop::play_loop();
    if (take(closeBtnFlg)) {
        _close();
        mrec.takeDown();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}

void RankupPop::call_dispReward()
{
    rt::MovieClip& panel = rewardType_ == REWARD_TYPE_SHARISUPPLY ? shariSupply_ : shariNum_;
    panel.visible = true;
    panel.gotoAndPlay(2);
}

void RankupPop::call_dispComplete() { startCloseDelay(); }

void RankupPop::setReward()
{
    shariNum_.visible = false;
    shariSupply_.visible = false;
    if (!pro)
        return;
    auto show = [](rt::MovieClip& panel, std::int32_t before, std::int32_t after) {
        rt::child<rt::TextField>(panel, "stockNum1_text").setText(std::to_string(before));
        rt::child<rt::TextField>(panel, "stockNum2_text").setText(std::to_string(after));
    };
    // The new rank is compared with the one before it, and more cells win over a larger supply. If
    // cells go from 8 to 10 and supply from 20 to 25, only the cell panel is filled, with 8 and
    // 10.
    std::int32_t c0 = pro->getRankShariNo(rankNo - 1), c1 = pro->getRankShariNo(rankNo);
    std::int32_t s0 = pro->getRankShariSupplyNum(rankNo - 1), s1 = pro->getRankShariSupplyNum(rankNo);
    if (c0 < c1) {
        rewardType_ = REWARD_TYPE_SHARIPOSITION;
        show(shariNum_, c0, c1);
    } else if (s0 < s1) {
        rewardType_ = REWARD_TYPE_SHARISUPPLY;
        show(shariSupply_, s0, s1);
    }
}

// A rank that has neither one nor two digits leaves both clips hidden.
void RankupPop::setRankNo()
{
    digit1_.visible = false;
    digit2_.visible = false;
    std::uint32_t len = MyFuncs::getDigitLength(rankNo);
    if (len == 1) {
        // Frames count from 1 and digit 0 has the first, so a 7 stops at frame 8.
        digit1_.gotoAndStop(MyFuncs::getDigit(rankNo, 1) + 1);
        digit1_.visible = true;
        // A lone digit stands in the middle of the pair's place.
        digit1_.x = (digit1HomeX_ + digit2_.x) / 2;
    } else if (len == 2) {
        digit1_.gotoAndStop(MyFuncs::getDigit(rankNo, 1) + 1);
        digit2_.gotoAndStop(MyFuncs::getDigit(rankNo, 2) + 1);
        digit1_.visible = true;
        digit2_.visible = true;
        // Undoes the centring left by an earlier one-digit rank. With a home of 0 and digit2_ at
        // 40, that one stood at 20.
        digit1_.x = digit1HomeX_;
    }
}
