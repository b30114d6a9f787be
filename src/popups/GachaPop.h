#pragma once
#include "popups/GamePop.h"
#include "popups/OnceASecond.h"

#include <cstdint>
#include <string>

class GachaRewardKanyuuPop;
class RewardedVideo;
namespace rt {
class TextField;
}

// The gacha menu, opened when the machine is tapped with no free or premium pulls left: the
// plate gacha for 5 points, and a free run of 3 pulls every 5 minutes, shown meanwhile as a
// countdown. Once two pulls were made, and no premium reward came in the last 15 minutes, the
// free-run button offers 3 premium pulls for a video instead (its child popup), whose free-run
// choice grants the free run after all. Stepped every frame, also while closed, it keeps its
// clock going.
class GachaPop : public GamePop {
public:
    static constexpr double TIME_GAUGE_WIDTH = 105;
    static inline const std::string EVENT_REN_BTN = "EVENT_REN_BTN";
    static inline const std::string EVENT_PLATE_BTN = "EVENT_PLATE_BTN";
    static inline const std::string AD_EVENT_NAME = "PremiumGacha";

    GachaPop(Main* main, rt::DisplayObjectContainer* gameScene);

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    GachaRewardKanyuuPop& rewardKanyuuPop() const { return kanyuu_; }
    const RewardedVideo& offer() const { return offer_; }

private:
    void updateRen(double now);
    void grantRen(double now);
    void onPremiumOk();
    void onPremiumGranted();
    double now() const;

    GachaRewardKanyuuPop& kanyuu_;
    RewardedVideo& offer_;
    rt::DisplayObject& plateBtn_;
    rt::DisplayObject& renBtn_;
    rt::DisplayObject& renSetsumei_;
    rt::DisplayObject& renTime_;
    rt::TextField& renTimeText_;
    rt::DisplayObject& renGaugeBar_;
    OnceASecond perSecond_;
    bool closeBtnFlg_ = false;
    bool renBtnFlg_ = false;
    bool plateBtnFlg_ = false;
};

// The premium offer over the gacha menu: a video for 3 premium pulls, or the free run instead.
// Its close button acts on the press and does not shrink; closing it grants nothing.
class GachaRewardKanyuuPop : public GamePop {
public:
    static inline const std::string EVENT_OK = "EVENT_OK";
    static inline const std::string EVENT_CANCEL = "EVENT_CANCEL";

    GachaRewardKanyuuPop(Main* main, rt::DisplayObjectContainer* owner);

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

private:
    bool closeBtnFlg_ = false;
    bool okBtnFlg_ = false;
    bool normalBtnFlg_ = false;
};
