#pragma once
#include "popups/GamePop.h"

#include <cstdint>

class RewardedVideo;

// The idle earnings: what the lane earned while the game was away, rare-plate share included
// (shown in a panel of its own), with one rewarded video that doubles both. The scene reads
// `money()` and pays it as the popup starts closing.
//
// The time the popup stays open is not time away: a suspend moves the game's last-seen time
// forward by the time it has been showing, and the return adds the absence to the amount (after a
// doubling the absence is added once, not doubled). Closing moves the last-seen time to now, so
// that the time it covered is never paid a second time.
//
// The doubling's bonus is the one part the last-seen time cannot bring back: while the game is
// suspended after a doubling it is held in the saved money, and taken back out on return, so a
// game that is quit (or killed) in the background keeps it.
class HouchiGetMoneyPop : public GamePop {
public:
    static inline const std::string AD_EVENT_NAME = "DoubleRewardsHouchi";

    HouchiGetMoneyPop(Main* main, rt::DisplayObjectContainer* scene);

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;

    // The app goes to the background / comes back while the popup is opening or open.
    void _chudan();
    void _active();

    double money() const { return money_; }
    double rarePlateMoney() const { return rarePlateMoney_; }
    bool rewarded() const { return rewarded_; }
    double openTime() const { return openTime_; }

private:
    struct Amounts {
        double money = 0;
        double rarePlate = 0;
    };
    Amounts compute();
    void drawTexts();
    void onRewarded();
    void takeBackBonus();
    double now() const;

    RewardedVideo& offer_;
    rt::DisplayObject& rewardBtn_;
    double money_ = 0;
    double rarePlateMoney_ = 0;
    // The amounts as last computed, before any doubling.
    Amounts base_;
    // What the doubling added, and the part of it held in the saved money during a suspend.
    double bonus_ = 0;
    double heldBonus_ = 0;
    double openTime_ = 0;
    bool rewarded_ = false;
    bool closeBtnFlg_ = false;
    bool rewardBtnFlg_ = false;
};
