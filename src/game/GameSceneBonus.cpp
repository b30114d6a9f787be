// What the bonuses hand out: the gacha machine's draws and prizes, the tickets and their intros,
// the wasabi boost, Raining Rice, the big-catch festival and the rewarded offers.
#include "game/GameScene.h"

#include "game/GamePopups.h"
#include "game/effects/TicketEffect.h"
#include "game/effects/WasabiBurstEffect.h"
#include "game/fever/RewardBtnDisplay.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/NetaShopBtn.h"
#include "game/hud/TicketBtn.h"
#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/PlateStock.h"
#include "popups/RewardedVideo.h"
#include "shell/Main.h"
#include "shell/PopUpManager.h"
#include "sound/SoundMaster_capsule.h"
#include "state/StatesManager.h"

void GameScene::listenBonusPopups()
{
    PopUpManager& pm = *popupManager;
    if (auto* p = pm.getPopUp<TicketPop>()) {
        listen(p, TicketPop::EVENT_SHARI_TICKET, &GameScene::event_shariHoudai);
        listen(p, TicketPop::EVENT_RAREPLATE_TICKET, &GameScene::event_allRarePlate);
        listen(p, TicketPop::EVENT_FILL_TICKET, &GameScene::event_fillRandom);
    }
    if (auto* p = pm.getPopUp<GachaPop>()) {
        listen(p, GachaPop::EVENT_REN_BTN, &GameScene::event_gachaRen_btn);
        listen(p, GachaPop::EVENT_PLATE_BTN, &GameScene::event_gachaPlate_btn);
    }
    listen(pm.getPopUp<FeverRewardPop>(), FeverRewardPop::EVENT_OK, &GameScene::event_feverReward_ok);
    listen(pm.getPopUp<ShariRewardPop>(), ShariRewardPop::EVENT_OK, &GameScene::event_shariReward_ok);
    listen(pm.getPopUp<OhitsuUsePop>(), OhitsuUsePop::EVENT_OK, &GameScene::event_ohitsuUsePop_ok);
    listen(tairyousaiRewardPop, TairyousaiRewardPop::EVENT_OK, &GameScene::event_tairyousai_ok);
    pm.registPopUpEvent<FeverResultPop>(PopUpEvent::CLOSING, [this] { event_popClosing_feverResult(); });
}

void GameScene::playRewardedOffer(RewardedVideo& offer, void (GameScene::*reward)())
{
    sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
    // Each acceptance of the offer is a showing of its own, which can pay once.
    if (!offer.waiting())
        offer.reset();
    RewardedVideo::Request r;
    r.popupManager = popupManager.get();
    // The offer lives with the scene: a result that finds the scene gone finds no offer either.
    r.reward = [this, reward] { (this->*reward)(); };
    offer.play(std::move(r));
}

// The gacha: a tap on the machine, and a plate gacha (the balloon or the menu's plate button).

bool GameScene::refuseGachaForStock()
{
    if (plateStock->isExistSushi()) {
        sound_->playSE(SOUND_ID::SYSTEM_BEEP);
        plateStock->dispCancel();
        gachaNotice_mc->gotoAndPlay(2);
        return true;
    }
    return stm_->states().stockOnSushiNo() > 0;
}

bool GameScene::gachaBtnStep()
{
    if (!gachaBtnFlg_)
        return true;
    gachaBtnFlg_ = false;
    // NOTE: only in the normal mode: in fever the machine is put away.
    if (mode_ != MODE_NORMAL || !gachaMachine->isStandby() || !canMouseEvent())
        return true;
    const States& st = stm_->states();
    if (st.gachaPremiumNokori() > 0 || st.gachaRenNokori() > 0) {
        // A sushi on the stock, shown or on its way, makes the remaining buttons wait a frame.
        if (refuseGachaForStock())
            return false;
        gachaMachine->gacha();
    } else {
        popupManager->openPopUp<GachaPop>();
        sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    return true;
}

bool GameScene::gachaNormalBtnStep()
{
    if (!gachaNormalBtnFlg_)
        return true;
    gachaNormalBtnFlg_ = false;
    // NOTE: a draw under way takes no second one, whatever asked for it.
    if (mode_ != MODE_NORMAL || !gachaMachine->isStandby() || !canMouseEvent() ||
        stm_->states().gachaPoint() < Pro::GACHA_POINT_TANNI)
        return true;
    if (refuseGachaForStock())
        return false;
    int32_t drawnIn = gachaMachine->mode();
    gachaMachine->gacha();
    stm_->gomiData.reset();
    if (drawnIn == GachaMachine::MODE_NORMAL)
        gomibako->dispSaraNum();
    return true;
}

void GameScene::event_gachaRen_btn() { gachaMachine->updateMode(); }
void GameScene::event_gachaPlate_btn() { gachaNormalBtnFlg_ = true; }

void GameScene::event_extracted_sushi() { plateStock->setSushi(gachaMachine->lastSushiNo()); }

void GameScene::event_extracted_wasabi()
{
    if (stm_->states().wasabiBoostStock() > 0) {
        wasabiBoostYoyakuFlg_ = true;
        wasabiBurst_eff->_set();
    }
}

void GameScene::event_extracted_ticket()
{
    ticket_eff->_start(static_cast<int32_t>(ticket_btn->x), static_cast<int32_t>(ticket_btn->y),
                       gachaMachine->lastTicketNo());
}

void GameScene::event_ticketEff_complete()
{
    ticket_btn->_update();
    ticket_btn->bounce();
    sound_->playSE(SOUND_ID::SYSTEM_GET_TICKET);
}

// The wasabi boost fires one stocked boost a frame while the screen is calm.
void GameScene::wasabiStep()
{
    // NOTE: only in the normal mode: a boost would take the lane out of its fever.
    if (!wasabiBoostYoyakuFlg_ || mode_ != MODE_NORMAL || popupManager->isExistYoyaku(1) ||
        !popupManager->isClosed_Group(0) || !popupManager->isClosed_Group(1) || dragMode_ == DRAG_MODE_LANE ||
        !rankupDispYoyakuArray_.empty() || dispLagFrameCounter.isActive())
        return;
    States& st = stm_->states();
    if (lane->mode == Lane::MODE_BOOST)
        st.log_oiWasabiCnt(st.log_oiWasabiCnt() + 1);
    st.wasabiBoostStock(st.wasabiBoostStock() - 1);
    if (st.wasabiBoostStock() <= 0)
        wasabiBoostYoyakuFlg_ = false;
    stm_->save();
    sound_->playSE(SOUND_ID::EFFECT_FIRE1);
    sound_->playSE(SOUND_ID::EFFECT_FIRE2);
    wasabiBurst_eff->_start();
    lane->startBoost();
}

// Tickets: each is spent when its intro has run out.

namespace {
void spendTicket(States& st, int32_t type)
{
    IntVector& n = st.ticketsNum;
    if (n && type >= 0 && type < static_cast<int32_t>(n->size()) && (*n)[static_cast<size_t>(type)] > 0)
        --(*n)[static_cast<size_t>(type)];
}
} // namespace

void GameScene::event_shariHoudai()
{
    shariHoudaiStartCounter._start(SHARIHOUDAI_START_FRAMES, [this] { startShariHoudai(); });
    sound_->playSE(SOUND_ID::EFFECT_FALLBOM);
    shariHoudaiStart_mc->gotoAndPlay(2);
    gachaMachine->visible = false;
}

void GameScene::startShariHoudai()
{
    States& st = stm_->states();
    st.shariHoudaiFrameCnt(Pro::SHARIHOUDAI_FRAMES);
    spendTicket(st, Pro::TICKET_SHARI);
    st.shariHoudaiMergeCnt(0);
    st.shariHoudaiNigiriCnt(0);
    stm_->save();
    ticket_btn->_update();
    shariHoudaiFlg_ = true;
    gomibako->moveToPosition2();
}

void GameScene::event_allRarePlate()
{
    lane->rarePlateStart_mc->gotoAndPlay(2);
    rarePlateStartCounter._start(TICKET_START_FRAMES, [this] { startRarePlate(); });
    sound_->playSE(SOUND_ID::EFFECT_RAREPLATE);
}

void GameScene::startRarePlate()
{
    lane->toAllRarePlate();
    spendTicket(stm_->states(), Pro::TICKET_RARE_PLATE);
    stm_->save();
    ticket_btn->_update();
}

void GameScene::event_fillRandom()
{
    lane->fillStart_mc->gotoAndPlay(2);
    fillStartCounter._start(TICKET_START_FRAMES, [this] { startFillRandom(); });
    sound_->playSE(SOUND_ID::EFFECT_SHINE);
}

void GameScene::startFillRandom()
{
    lane->fillRandom();
    spendTicket(stm_->states(), Pro::TICKET_FILL);
    stm_->save();
    ticket_btn->_update();
}

// "LotsOfShari" and the rice tub: the empty dispenser's rest ends at its next once-a-second test.

void GameScene::event_shariReward_ok() { playRewardedOffer(*lotsOfShari_, &GameScene::onAdViewed_shari); }

void GameScene::onAdViewed_shari()
{
    States& st = stm_->states();
    st.lastShariMcDeactiveTime(main_->getGameTime() - Pro::SHARI_MACHINE_DEACTIVE_TIMES);
    st.log_shariRewardCnt(st.log_shariRewardCnt() + 1);
    stm_->save();
}

void GameScene::event_ohitsuUsePop_ok()
{
    States& st = stm_->states();
    if (st.ohitsuNum() > 0) {
        st.ohitsuNum(st.ohitsuNum() - 1);
        st.lastShariMcDeactiveTime(main_->getGameTime() - Pro::SHARI_MACHINE_DEACTIVE_TIMES);
        stm_->save();
    }
    if (auto* p = popupManager->getPopUp<OhitsuUsePop>(); p && p->_isActive())
        p->_close();
}

// The big-catch festival ("MassFestival").

void GameScene::tairyousaiOfferStep()
{
    const States& st = stm_->states();
    if (st.newestNetaNo() < Pro::TAIRYOUSAI_START_NETA_NO || tairyousaiFlg_)
        return;
    // While the offer stands its button's clips restart once a second.
    rewardBtnDisplay->deActivate(*tairyousai_btn);
    if (main_->getGameTime() - st.lastTairyousaiEndTime() > Pro::REWARD_TAIRYOU_INTERVAL_TIME &&
        !popupManager->isActive_Pop<NetaShopPop>())
        rewardBtnDisplay->activate(*tairyousai_btn);
}

void GameScene::tairyousaiBtnStep()
{
    if (!tairyousaiBtnFlg_)
        return;
    tairyousaiBtnFlg_ = false;
    if (!canMouseEvent())
        return;
    int32_t topping = stm_->states().newestNetaNo() - Pro::TAIRYOU_NETA_RANK_FROM_TOP;
    if (topping < 1)
        return;
    tairyousaiRewardPop->sushiNo = topping;
    popupManager->openPopUp<TairyousaiRewardPop>();
    sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
}

void GameScene::event_tairyousai_ok() { playRewardedOffer(*massFestival_, &GameScene::onAdViewed_tairyousai); }

void GameScene::onAdViewed_tairyousai()
{
    States& st = stm_->states();
    st.tairyouNokoriCnt(Pro::TAIRYOU_NETA_NUM);
    st.tairyouNetaNo(tairyousaiRewardPop->sushiNo);
    st.log_tairyousaiCnt(st.log_tairyousaiCnt() + 1);
    stm_->save();
    tairyousaiFlg_ = true;
    rewardBtnDisplay->deActivate(*tairyousai_btn, true);
    neta_btn->update();
    sound_->playFadeBGM(SOUND_ID::BGM_TAIRYO, 1000);
}

void GameScene::onShariTap_base()
{
    if (!tairyousaiFlg_)
        return;
    neta_btn->update();
    States& st = stm_->states();
    if (st.tairyouNokoriCnt() > 0)
        return;
    tairyousaiFlg_ = false;
    st.lastTairyousaiEndTime(main_->getGameTime());
    stm_->save();
    playMainBgm(1000);
}
