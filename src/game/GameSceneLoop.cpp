// The scene's one frame handler. Its steps run in this order, every frame:
//   1. achievement check        7. (the static interstitial ends the frame here)
//   2. once-a-second test       8. achievement notice, Raining Rice score board
//   3. once-a-second work       9. drag tracking
//   4. mode step               10. wasabi boost
//   5. rank-up queue           11. pointer: press, release and drop, lane drag check
//   6. stepping of every piece 12. button steps
// Experience arrives in steps 6 and 11, after the rank-up step, so a rank reached in frame F
// starts its lag in frame F + 1.
#include "game/GameScene.h"

#include "ads/AdManager.h"
#include "game/GamePopups.h"
#include "game/hud/AchievementBtn.h"
#include "game/hud/AchievementNotice.h"
#include "game/fever/FeverIcon.h"
#include "game/gacha/GachaMachine.h"
#include "game/effects/KomeEffectLayer.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/NetaEffLayer.h"
#include "game/fever/RewardBtnDisplay.h"
#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/PlateEffectMC.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/ShariHoudaiScoreBoard.h"
#include "platform/Clock.h"
#include "platform/Stage.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/PopUpManager.h"
#include "state/StatesManager.h"

#include <cmath>

bool GameScene::interAdShows() const { return main_ && main_->adManager && main_->adManager->_is_disp_interAdMC(); }

void GameScene::play_loop()
{
    if (!stm_)
        return;
    bool interAd = interAdShows();

    // 1.
    if (!interAd)
        stm_->checkAchievement();

    // 2. No catch-up: a late frame starts the next second from its own time.
    int64_t now = static_cast<int64_t>(rt::clock().monotonicMs());
    bool perSecondFrame = !prev_timer || now - *prev_timer > 1000;
    if (perSecondFrame)
        prev_timer = now;

    // 3.
    if (perSecondFrame)
        perSecond();

    // 4.
    if (mode_ == MODE_NORMAL) {
        modeNormalStep(perSecondFrame);
        if (!frameHandler_)
            return;
    } else if (interAd) {
        return;
    } else {
        play_loop_fever();
    }

    // 5., 6.
    rankupStep();
    stepAll();
    if (!frameHandler_)
        return;

    // 7., 8.
    if (interAd)
        return;
    achievementNotice->play_loop();
    sharihoudaiScoreBoard->play_loop();

    // 9. to 12.
    if (dragContainer_->isActive())
        dragTracking();
    wasabiStep();
    pointerStep();
    if (!frameHandler_)
        return;
    buttonSteps();
}

void GameScene::perSecond()
{
    States& st = stm_->states();
    if (!popupManager->isActive_Pop<HouchiGetMoneyPop>())
        stm_->saveAndUpdatePerSecond();

    if (!interAdShows()) {
        bool allChecked = true;
        for (int32_t i = 0; i < pro_->ACHIEVEMENT_NUM(); ++i) {
            if (!stm_->isReleasedAchievement(i))
                continue;
            if (!stm_->isNoticedAchievement(i)) {
                setChildIndex(*achievementNotice, numChildren() - 1);
                achievementNotice->_set(i);
            }
            if (!stm_->isCheckedDetailAchievement(i))
                allChecked = false;
        }
        if (allChecked && (st.endDispFlg() <= 0 || st.endAchieveKakuninFlg() >= 1))
            achievement_btn->notice_off();
        else
            achievement_btn->notice_on();
    }

    if (shariHoudaiFlg_ && st.shariHoudaiFrameCnt() <= 0) {
        gomibako->moveToPosition1();
        // In fever the machine stays hidden; the fever's end brings it back.
        if (mode_ == MODE_NORMAL)
            gachaMachine->visible = true;
        shariHoudaiFlg_ = false;
        st.shariHoudaiFrameCnt(0);
        int32_t score = st.shariHoudaiMergeCnt() + st.shariHoudaiNigiriCnt();
        bool newRecord = score > st.shariHoudaiScoreRecord();
        if (newRecord)
            st.shariHoudaiScoreRecord(score);
        stm_->save();
        sharihoudaiScoreBoard->display(st.shariHoudaiNigiriCnt(), st.shariHoudaiMergeCnt(), newRecord);
    }
}

void GameScene::modeNormalStep(bool perSecondFrame)
{
    plateStock->play_loop();
    gachaMachine->play_loop();
    rewardBtnDisplay->play_loop();
    if (perSecondFrame) {
        fever_icon->update();
        feverOfferStep();
        tairyousaiOfferStep();
    }
    if (!feverEndReloadFlg_)
        return;
    if (feverEndReloadCnt_ < FEVER_END_RELOAD_FRAMES) {
        ++feverEndReloadCnt_;
        return;
    }
    feverEndReloadCnt_ = 0;
    feverEndReloadFlg_ = false;
    if (!popupManager->isActive_Group(0) && !popupManager->isActive_Group(1) && !popupManager->isExistYoyaku(1))
        switchScene(main_->scenes.game);
}

void GameScene::rankupStep()
{
    if (rankupDispYoyakuFlg_) {
        if (!dispLagFrameCounter.isActive() && gachaMachine->isStandby() && !lane->isMerging() &&
            lane->mode == Lane::MODE_NORMAL) {
            rankupDispYoyakuFlg_ = false;
            if (!rankupDispYoyakuArray_.empty()) {
                rankupPop->rankNo = rankupDispYoyakuArray_.front();
                rankupDispYoyakuArray_.pop_front();
                popupManager->openYoyaku<RankupPop>();
            }
        }
    } else if (!dispLagFrameCounter.isActive() && !rankupDispYoyakuArray_.empty()) {
        dispLagFrameCounter._start(RANKUP_LAG_FRAMES, [this] { call_dispRankUp(); });
    }
}

void GameScene::call_dispRankUp() { rankupDispYoyakuFlg_ = true; }

void GameScene::stepAll()
{
    popupManager->play_loop();
    // A closing notice may have switched the scene away.
    if (!frameHandler_)
        return;
    lanePanelized->play_loop();
    lanePanelized2->play_loop();
    lanePanelized3->play_loop();
    komeEffectLayer->play_loop();
    moneyEffLayer->play_loop();
    netaEffLayer->play_loop();
    dispLagFrameCounter.play_loop();
    shariHoudaiStartCounter.play_loop();
    fillStartCounter.play_loop();
    rarePlateStartCounter.play_loop();
    lane->play_loop();
    base->play_loop();
    gomibako->play_loop();
    plateEff_mc->play_loop();
}


void GameScene::event_up()
{
    mouseUpFlg_ = true;
    laneDragCheckFlg_ = false;
}

void GameScene::pointerStep()
{
    bool interAd = interAdShows();
    rt::Point p = globalToLocal(pointerPosition());
    int32_t px = static_cast<int32_t>(std::trunc(p.x));
    int32_t py = static_cast<int32_t>(std::trunc(p.y));
    // A press shows as the pointer changing place: a touch somewhere new, or a drag. Only a
    // press of the scene's own counts: not one that a popup or a button took, nor an old one.
    bool ownPress = !myClickManager_ || myClickManager_->isFreePress(*this, seenPressNo_);
    if (myClickManager_)
        seenPressNo_ = myClickManager_->pressNo();
    if (!mouseDownFlg_ && (px != prevMouseX_ || py != prevMouseY_) && !mouseUpFlg_ && ownPress)
        mouseDownFlg_ = true;
    prevMouseX_ = px;
    prevMouseY_ = py;

    if (mouseUpFlg_) {
        mouseUpFlg_ = false;
        if (canMouseEvent() && !interAd)
            lane->mouseUp();
        if (dragContainer_->isActive()) {
            switch (dragMode_) {
            case DRAG_MODE_BASE:
                if (stm_->states().tutoCount() & TUTO_RELEASE)
                    dragBase_end();
                else
                    dragBase_end_tuto();
                break;
            case DRAG_MODE_LANE:
                dragLane_end();
                break;
            case DRAG_MODE_PLATESTOCK:
                dragPlateStock_end();
                break;
            default:
                break;
            }
        }
        dragMode_ = DRAG_MODE_NONE;
    }

    if (mouseDownFlg_) {
        mouseDownFlg_ = false;
        if (!dragContainer_->isActive() && canMouseEvent() && !interAd) {
            rt::Point g = pointerPosition();
            if (plateStock->hitTestPoint(g.x, g.y, true))
                plateStock->mouseDown();
            else
                laneDragCheckFlg_ = true;
        }
    }

    if (laneDragCheckFlg_) {
        lane->mouseDown();
        if (dragContainer_->isActive())
            laneDragCheckFlg_ = false;
    }
}
