#pragma once
#include "popups/MRecPop.h"
#include "shell/FrameCounter.h"

#include <cstdint>
#include <memory>
#include <string>

class IFeverScoreBoard;
class RewardedVideo;
namespace rt {
class BitmapData;
class MovieClip;
class TextField;
}

// The result of a fever: the score, the lane's laps and top speed (and the over-speed mark), a
// picture blended from the fever, its share buttons, a video that doubles the score once, and
// the page MRec in an advert frame. The video's button shows 36 steps after the opening ended,
// the close button 72 steps after it. It fades in and out; nothing slides. The scene hands it
// the values before opening it and takes `score` as it starts to close.
class FeverResultPop : public MRecPop {
public:
    static constexpr std::int32_t CLOSE_BTN_CNT_MAX = 72;
    static constexpr std::int32_t REWARD_BTN_CNT_MAX = 36;
    static inline const std::string AD_EVENT_NAME = "DoubleRewardsFever";

    FeverResultPop(Main* main, rt::DisplayObjectContainer* gameScene);

    // Set by the scene before opening; `score` is doubled by the video.
    double score = 0;
    std::int32_t rotateCnt = 0;
    std::int32_t topSpeed = 0;
    bool topSpeedOver = false;
    std::shared_ptr<rt::BitmapData> captureBd;

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    // "Cosmic Spin", the laps and the top speed, and the common tail.
    std::string shareText() const;
    bool instaDispFlg() const { return instaDispFlg_; }
    const RewardedVideo& offer() const { return offer_; }

protected:
    void call_opened() override;

private:
    void onDoubled();

    IFeverScoreBoard& scoreBoard_;
    rt::TextField& rotateCntText_;
    rt::TextField& topSpeedText_;
    rt::DisplayObject& overMark_;
    rt::DisplayObject& doubleMark_;
    rt::MovieClip& rewardBtn_;
    rt::MovieClip& shareBtn_;
    rt::MovieClip& instaBtn_;
    rt::MovieClip& waku_;
    RewardedVideo& offer_;
    FrameCounter rewardBtnCounter_;
    bool instaDispFlg_;
    bool rewardBtnFlg_ = false;
    bool shareBtnFlg_ = false;
    bool instaBtnFlg_ = false;
};
