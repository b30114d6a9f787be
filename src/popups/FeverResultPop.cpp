/*
 * Shows the values the scene stored in the public members and reacts to four buttons. _open()
 * writes the texts, rewinds the animations and hides what appears later; call_opened() starts the
 * animations and both button waits; play_loop() steps the popup and then acts on the click flags.
 * A rewarded video comes back through onDoubled(), which changes the score in place, so the scene
 * reads the final value from the same member.
 */
#include "popups/FeverResultPop.h"

#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "popups/IPopupBoards.h"
#include "popups/PopShare.h"
#include "popups/RewardedVideo.h"
#include "shell/Main.h"
#include "shell/SysUtil.h"
#include "sound/SOUND_ID.h"

FeverResultPop::FeverResultPop(Main* m, rt::DisplayObjectContainer* gameScene)
    : MRecPop(m, gameScene, "FeverResultPop", GamePopShape::withoutSlide(), CLOSE_BTN_CNT_MAX),
      scoreBoard_(part<IFeverScoreBoard>("feverScore_board")), rotateCntText_(part<rt::TextField>("rotateCnt_text")),
      topSpeedText_(part<rt::TextField>("topSpeed_text")), overMark_(part("over_mark")),
      doubleMark_(part("double_mark")), rewardBtn_(part<rt::MovieClip>("reward_btn")),
      shareBtn_(part<rt::MovieClip>("share_btn")), instaBtn_(part<rt::MovieClip>("insta_btn")),
      waku_(part<rt::MovieClip>("waku")), offer_(addOffer(AD_EVENT_NAME)),
      instaDispFlg_(PopShare::imageShareAllowed())
{
    rt::DisplayObject& adDummy = part("waku.ad_dummy");
    registerOperation("call_dispAd", [this, &adDummy] { call_dispAd(adDummy); });
    rewardBtn_.visible = false;
    doubleMark_.visible = false;
}

void FeverResultPop::_init()
{
    MRecPop::_init();
    flagButton(closeBtn, closeBtnFlg);
    flagButton(rewardBtn_, rewardBtnFlg_);
    flagButton(shareBtn_, shareBtnFlg_);
    // The extra condition is asked at click time. If image sharing was not allowed when the popup
    // was built, a click raises no flag, and call_opened() leaves this button on frame 1.
    flagButton(instaBtn_, instaBtnFlg_, PRESS_SCALE, [this] { return instaDispFlg_; });
}

void FeverResultPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    MRecPop::_open(slideStartX, slideStartY);
    scoreBoard_.update(score);
    rotateCntText_.setText(std::to_string(rotateCnt));
    topSpeedText_.setText(std::to_string(topSpeed) + " rpm");
    overMark_.visible = topSpeedOver;
    for (rt::MovieClip* c : {&instaBtn_, &shareBtn_, &waku_})
        c->gotoAndStop(1);
    rewardBtn_.visible = false;
    doubleMark_.visible = false;
    closeBtn.visible = false;
    // Ends a wait left from an earlier showing; call_opened() starts the new one.
    rewardBtnCounter_._end();
}

void FeverResultPop::call_opened()
{
    MRecPop::call_opened();
    if (instaDispFlg_)
        instaBtn_.gotoAndPlay(2);
    shareBtn_.gotoAndPlay(2);
    waku_.gotoAndPlay(2);
    startCloseDelay();
    rewardBtnCounter_._start(REWARD_BTN_CNT_MAX, [this] { rewardBtn_.visible = true; });
}

void FeverResultPop::play_loop()
{
    MRecPop::play_loop();
    rewardBtnCounter_.play_loop();
    if (take(closeBtnFlg)) {
        mrec.takeDown();
        playSE(SOUND_ID::SYSTEM_BUTTON);
        // _close() also clears the click flags, so a video or share click raised in the same step
        // is dropped.
        _close();
    }
    if (take(rewardBtnFlg_)) {
        playSE(SOUND_ID::SYSTEM_BUTTON);
        playRewarded(offer_, [this] { onDoubled(); });
    }
    if (take(instaBtnFlg_)) {
        PopShare::shareImage(captureBd);
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (take(shareBtnFlg_)) {
        PopShare::share(shareText(), captureBd);
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}

void FeverResultPop::onDoubled()
{
    // A score of 1500 becomes 3000 here. Hiding the button that starts the video keeps the
    // doubling to once per showing, until _open() runs again.
    score *= 2;
    rewardBtn_.visible = false;
    doubleMark_.visible = true;
    scoreBoard_.update(score);
    if (main)
        main->adInterCancelTime = main->getGameTime();
}

std::string FeverResultPop::shareText() const
{
    // With 12 rotations and a top speed of 340 the text handed on is "Cosmic Spin", a line break,
    // then "Rotations: 12 Top Speed: 340"; the unit shown on screen is left out.
    return SysUtil::shareText("Cosmic Spin\nRotations: " + std::to_string(rotateCnt) +
                              " Top Speed: " + std::to_string(topSpeed));
}
