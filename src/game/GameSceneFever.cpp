// Fever mode: the start from the fever button, the phases counted in frames, the captures of the
// screen and the picture blended from them, the result and the fever-again offer.
//
//   NONE -> START (24 frames) -> STANDBY (until the first payout) -> MAIN (360 frames)
//        -> END (48 frames) -> RESULT (until the result popup starts closing) -> NONE
#include "game/GameScene.h"

#include "game/GamePopups.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/fever/FeverHaikei.h"
#include "game/hud/GameHaikei.h"
#include "game/fever/FeverIcon.h"
#include "game/fever/FeverRewardBtn.h"
#include "game/fever/FeverScoreBoard.h"
#include "game/fever/FeverTimeGauge.h"
#include "game/fever/RewardBtnDisplay.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/MoneyBoard.h"
#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/RotateManager.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/PlateEffectMC.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/Tachometer.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/ScreenCapture.h"
#include "popups/RewardedVideo.h"
#include "shell/Main.h"
#include "shell/PopUpManager.h"
#include "sound/SoundMaster_capsule.h"
#include "state/StatesManager.h"

void GameScene::feverBtnStep()
{
    if (!feverBtnFlg_)
        return;
    feverBtnFlg_ = false;
    if (lane->isMerging() || lane->mode != Lane::MODE_NORMAL || !gachaMachine->isStandby() || !canMouseEvent())
        return;
    startFever();
}

void GameScene::startFever()
{
    sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
    lane->resetCtrl();
    lane->update();
    base->resetCtrl();
    base->update();
    cancelDrag();
    mode_ = MODE_FEVER;
    update();
    base->mode = Base::MODE_FEVER;
    lane->mode = Lane::MODE_FEVER;
    lane->updateMode();
    lane->rotateManager->resetStat();
    feverStat_ = FEVER_STAT_START;
    feverFrameCnt_ = 0;
    update_fever();
    feverCaptureCnt_ = 0;
}

// A drag the fever cuts short ends as a drop does: the holder emptied, the stock's top plate
// shown again, the bin's mark and the lane's landing preview taken away.
void GameScene::cancelDrag()
{
    plateStock->setTopPlateVisible(true);
    detachPlateEff(true);
    detachPlateEff(false);
    plateEff_mc->_del();
    plateStock->resetCtrl();
    endDrag();
}

bool GameScene::addFeverPoint(double points)
{
    if (feverStat_ == FEVER_STAT_STANDBY) {
        feverStat_ = FEVER_STAT_MAIN;
        feverFrameCnt_ = 0;
        update_fever();
        States& st = stm_->states();
        // The hour of the fever button counts from the planned end of the main phase.
        st.lastFeverTime(main_->getGameTime() + Pro::FEVER_TIME_SECONDS * 1000.0);
        if (stm_->isLaneFill())
            st.log_feverAtLaneFillCnt(st.log_feverAtLaneFillCnt() + 1);
        stm_->save();
    }
    if (feverStat_ != FEVER_STAT_MAIN)
        return false;
    feverScore_ += points;
    feverScore_board->update(feverScore_);
    return true;
}

void GameScene::startFeverCapture() { feverCaptureCnt_ = 0; }

void GameScene::play_loop_fever()
{
    // A counted phase: the frame that finds the count at the phase's length enters the next one.
    auto count = [this](int32_t length, int32_t next) {
        if (feverFrameCnt_ < length) {
            ++feverFrameCnt_;
            return;
        }
        feverFrameCnt_ = 0;
        feverStat_ = next;
        update_fever();
    };
    switch (feverStat_) {
    case FEVER_STAT_START:
        count(FEVER_FRAME_NUM_START, FEVER_STAT_STANDBY);
        break;
    case FEVER_STAT_STANDBY:
        feverTime_gauge->play_loop_setAnime();
        break;
    case FEVER_STAT_MAIN:
        if (feverFrameCnt_ < FEVER_FRAME_NUM_MAIN) {
            ++feverFrameCnt_;
            feverTime_gauge->update(feverFrameCnt_, FEVER_FRAME_NUM_MAIN);
            if (feverCaptureCnt_ < FEVER_CAPTURE_CNT_MAX) {
                captureFever();
                ++feverCaptureCnt_;
            }
        } else {
            count(FEVER_FRAME_NUM_MAIN, FEVER_STAT_END);
        }
        break;
    case FEVER_STAT_END:
        count(FEVER_FRAME_NUM_END, FEVER_STAT_RESULT);
        break;
    default:
        break;
    }
}

// The capture is taken from this frame's drawing of the screen (popups included): a copy, not
// a second drawing. It lands in its slot once the frame has been drawn.
void GameScene::captureFever()
{
    rt::Point from = localToGlobal({double(FEVER_CAPTURE_X), double(FEVER_CAPTURE_Y)});
    rt::Point to = localToGlobal({double(FEVER_CAPTURE_X + FEVER_CAPTURE_WIDTH), double(FEVER_CAPTURE_Y + FEVER_CAPTURE_HEIGHT)});
    size_t k = static_cast<size_t>(feverCaptureCnt_);
    rt::ScreenCapture::instance().request({from.x, from.y, to.x - from.x, to.y - from.y},
                                          [this, k](std::shared_ptr<rt::BitmapData> shot) {
                                              // A capture that comes after the blend has nothing to join.
                                              if (feverStat_ == FEVER_STAT_MAIN)
                                                  feverCaptureBDs[k] = std::move(shot);
                                          },
                                          *this);
}

void GameScene::composeFeverPicture()
{
    auto picture = std::make_shared<rt::BitmapData>(FEVER_CAPTURE_WIDTH, FEVER_CAPTURE_HEIGHT, false, 0xFFFFFFFF);
    for (int32_t k = FEVER_CAPTURE_CNT_MAX - 1; k >= 0; --k) {
        auto& slot = feverCaptureBDs[static_cast<size_t>(k)];
        if (!slot)
            continue;
        // Slot k shows at k / 5 of its opacity: the newest the strongest, slot 0 not at all.
        rt::ColorTransform ct;
        ct.alphaOffset = -255.0 * (FEVER_CAPTURE_CNT_MAX - k) / FEVER_CAPTURE_CNT_MAX;
        rt::Bitmap bitmap(slot, true);
        picture->draw(bitmap, {}, &ct);
        slot.reset();
    }
    feverCaptureBd = picture;
}

void GameScene::update_fever()
{
    for (rt::DisplayObject* o : std::initializer_list<rt::DisplayObject*>{
             feverStart_mc, feverScore_board, feverScoreHaikei, feverTime_gauge, feverEnd_mc})
        o->visible = false;
    switch (feverStat_) {
    case FEVER_STAT_START:
        fever_icon->hideToNextUpdate();
        fever_haikei->setUnder(haikei);
        fever_haikei->_set();
        sound_->stopFadeBGM(1000);
        break;
    case FEVER_STAT_STANDBY:
        sound_->playFadeBGM(SOUND_ID::BGM_FEVER, 1000);
        feverStart_mc->visible = true;
        feverTime_gauge->visible = true;
        feverTime_gauge->_set();
        break;
    case FEVER_STAT_MAIN:
        feverStart2_mc->visible = true;
        feverStart2_mc->gotoAndPlay(2);
        feverScore_board->visible = true;
        feverScoreHaikei->visible = true;
        feverTime_gauge->visible = true;
        lane->tachometer->_set();
        break;
    case FEVER_STAT_END: {
        feverScore_board->visible = true;
        feverScoreHaikei->visible = true;
        feverEnd_mc->visible = true;
        feverEnd_mc->gotoAndPlay(2);
        composeFeverPicture();
        RotateManager& rm = *lane->rotateManager;
        if (auto* pop = popupManager->getPopUp<FeverResultPop>()) {
            pop->score = feverScore_;
            pop->rotateCnt = rm.stat_rotateCnt();
            pop->topSpeed = rm.stat_topSpeed();
            pop->topSpeedOver = rm.stat_topSpeedOver();
            pop->captureBd = feverCaptureBd;
        }
        if (rm.stat_topSpeedOver()) {
            stm_->states().log_feverTopSpeedOver(1);
            stm_->save();
        }
        break;
    }
    case FEVER_STAT_RESULT:
        lane->tachometer->_del();
        popupManager->openPopUp<FeverResultPop>();
        lanePanelized->_open();
        if (!shariHoudaiFlg_)
            lanePanelized3->_open();
        break;
    default:
        break;
    }
}

void GameScene::event_popClosing_feverResult()
{
    mode_ = MODE_NORMAL;
    update();
    base->mode = Base::MODE_NORMAL;
    lane->mode = Lane::MODE_NORMAL;
    lane->updateMode();
    fever_haikei->_del();
    feverStat_ = FEVER_STAT_NONE;

    double amount = 0;
    if (auto* pop = popupManager->getPopUp<FeverResultPop>()) {
        amount = pop->score;
        // The popup's copy of the picture goes with the one the scene frees below.
        pop->captureBd.reset();
    }
    addMoney(amount);
    money_board->update(stm_->states().money());
    if (amount > 0) {
        sound_->playSE(SOUND_ID::SYSTEM_GETCOIN);
        moneyEffLayer->displayIncome2(amount);
        feverScore_ = 0;
        feverEndReloadCnt_ = 0;
    } else {
        // Nothing to show: the reload check comes in the next frame.
        feverEndReloadCnt_ = FEVER_END_RELOAD_FRAMES;
    }
    feverEndReloadFlg_ = true;
    playMainBgm(1000);
    feverCaptureBd.reset();
}

void GameScene::feverOfferStep()
{
    double since = main_->getGameTime() - stm_->states().lastFeverTime();
    if (since > Pro::REWARD_FEVER_INTERVAL_TIME && since < Pro::FEVER_INTERVAL_TIME &&
        !popupManager->isActive_Pop<NetaShopPop>())
        rewardBtnDisplay->activate(*feverReward_btn);
}

void GameScene::event_feverReward_ok() { playRewardedOffer(*feverAgain_, &GameScene::onAdViewed_fever); }

void GameScene::onAdViewed_fever()
{
    rewardBtnDisplay->deActivate(*feverReward_btn, true);
    stm_->states().lastFeverTime(main_->getGameTime() - Pro::FEVER_INTERVAL_TIME);
    stm_->save();
}
