// Money, experience and rank-ups, new sushi, the refresh after a notice, idle earnings, the
// review prompts, the lane sort and the cash-in coin.
#include "game/GameScene.h"

#include "game/GamePopups.h"
#include "game/effects/ComboEffectMC.h"
#include "game/effects/KomeEffectLayer.h"
#include "game/hud/MoneyBoard.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/NetaEffLayer.h"
#include "game/hud/NetaShopBtn.h"
#include "game/hud/ProduceBoard.h"
#include "game/hud/RankBoard.h"
#include "lane/Lane.h"
#include "shell/Currency.h"
#include "shell/Main.h"
#include "shell/PopUpManager.h"
#include "shell/SysUtil.h"
#include "sound/SoundMaster_capsule.h"
#include "state/StatesManager.h"

#include <cmath>
#include <utility>

// Money and experience enter through addMoney and addExp, which change the state first and then
// queue what the player sees of it. Notices are reserved with popupManager, and when one closes,
// refreshAfterNotice chooses between waiting, reloading in place and switching to the game scene
// again. A refresh asked for while an ordinary popup is up is kept in two pending flags, which
// event_popClosed_group0 settles. Idle earnings and review prompts also run through popups, whose
// events bring control back here to pay, to save or to reopen the slide groups.
void GameScene::addMoney(double amount)
{
    // NOTE: an amount that is not a number would poison the saved money for good.
    if (!std::isfinite(amount))
        return;
    States& st = stm_->states();
    st.money(st.money() + amount);
    // Saved before the notice part, so the new sum is stored even when the method returns early
    // below.
    stm_->save();
    money_board->update(st.money());

    int32_t unit = Currency::getTanniNo(st.money());
    const IntVector& flags = st.tanniDispFlgs;
    // A flag of 0 or less means this unit's notice is still due. The list may be null or shorter
    // than the unit number, so both are tested before indexing: with three flags, unit 3 is passed
    // over.
    if (unit >= 0 && flags && unit < static_cast<int32_t>(flags->size()) && (*flags)[static_cast<size_t>(unit)] <= 0) {
        // The flag is left as it is, so a later addMoney call can still bring the notice.
        if (popupManager->isActive_Group(0) || popupManager->isActive_Group(1))
            return;
        money_board->dispTanniEff();
        popupManager->getPopUp<TanniPop>()->no = unit;
        popupManager->openYoyaku<TanniPop>();
        sound_->playSE(SOUND_ID::EFFECT_NOTICE);
        if (st.tanniInitPopDispFlg() <= 0)
            popupManager->openYoyaku<TanniInitPop>();
    }
    neta_btn->updateInfo();
}

// One call gives at most one rank. With 8 experience and a need of 10, adding 5 makes 13, leaves 3
// and queues the new rank for rankupStep; a surplus that would cover another rank waits for the
// next call. At RANK_MAX experience still adds up but is no longer spent.
void GameScene::addExp(int32_t amount)
{
    States& st = stm_->states();
    // The sum is formed in double, so the addition itself cannot overflow an integer.
    st.exp(static_cast<double>(st.exp()) + amount);
    if (st.rank() >= Pro::RANK_MAX)
        return;
    int32_t need = pro_->getRankExp(st.rank());
    if (st.exp() >= need) {
        st.exp(st.exp() - need);
        st.rank(st.rank() + 1);
        rankupDispYoyakuArray_.push_back(st.rank());
    }
}

// The newest number only rises here, so a sushi made again brings no second notice. A jump from 4
// to 6 gives one notice, for 6.
void GameScene::checkSushiReleaseToDisp(int32_t sushiNo)
{
    States& st = stm_->states();
    if (sushiNo <= st.newestSushiNo())
        return;
    st.newestSushiNo(sushiNo);
    popupManager->getPopUp<SushiReleasePop>()->sushiNo = sushiNo;
    popupManager->openYoyaku<SushiReleasePop>();
}

void GameScene::dispMergeCombo(double x, double y, int32_t comboCnt)
{
    // x and y arrive in global coordinates, while the effect is placed in the scene's own.
    rt::Point p = globalToLocal({x, y});
    comboEff_mc->x = p.x;
    comboEff_mc->y = p.y;
    comboEff_mc->_set(comboCnt);
}

void GameScene::startCoinEffect()
{
    // Frames 1 and 2 of a running burst take no new coin; frame 3 takes the sound only.
    bool playing = coin_effect->isPlaying();
    int frame = coin_effect->currentFrame();
    if (playing && (frame == 1 || frame == 2))
        return;
    sound_->playSE(SOUND_ID::SYSTEM_GETCOIN);
    // A burst past frame 3, or one that has stopped, starts over from frame 2.
    if (!(playing && frame == 3))
        coin_effect->gotoAndPlay(2);
}

void GameScene::displayIncome(double amount) { moneyEffLayer->displayIncome(amount); }
void GameScene::displayBairitsu(int32_t bairitsu) { moneyEffLayer->displayBairitsu(bairitsu); }
void GameScene::displayFeverBairitsu(int32_t speedLv) { moneyEffLayer->displayFeverBairitsu(speedLv); }
void GameScene::updateProduceBoard(double amount) { produce_board->update(amount); }
void GameScene::bounceNetaBtn() { neta_btn->bounce(); }

// This and the next two methods accept a piece that does not exist; the one-line display calls
// above expect a built scene.
void GameScene::updateNetaShopBtn()
{
    if (neta_btn) {
        neta_btn->update();
        neta_btn->updateInfo();
    }
}

void GameScene::displayPay(double price)
{
    if (moneyEffLayer)
        moneyEffLayer->displayPay(price);
}

void GameScene::updateMoneyBoard(double money)
{
    if (money_board)
        money_board->update(money);
}
bool GameScene::displayNeta(MC_SUSHI_Container& holder, int32_t sushiNo)
{
    return netaEffLayer->displayNeta(holder, sushiNo);
}

// Both rectangles are taken in the scene's space, so the two points can be used together. The
// effect runs from the clip's centre to the middle of the gauge's right edge: a clip at x 100 with
// width 40 starts it at x 120.
void GameScene::startExpGetEffect(rt::DisplayObject& clip)
{
    rt::Rectangle from = clip.getBounds(this);
    rt::Rectangle gauge = rank_board->exp_gauge->getBounds(this);
    komeEffectLayer->_start({from.x + from.width / 2, from.y + from.height / 2},
                            {gauge.right(), gauge.y + gauge.height / 2});
}

void GameScene::updateRankBoard()
{
    const States& st = stm_->states();
    int32_t rank = st.rank();
    // At the top rank the board is drawn on the first call and then left alone.
    if (rank >= Pro::RANK_MAX && !rankBoardUpdated_)
        return;
    int32_t need = pro_->getRankExp(rank);
    if (rankBoardUpdated_ && st.exp() == 0 && rank > 1) {
        // A rank-up has just used up the experience: the old rank, full, until its popup.
        rank_board->fill(rank);
    } else if (need <= st.exp() + Pro::MERGE_EXP) {
        // One more merge would reach the next rank, so the board draws attention to itself. If
        // need were 100 and MERGE_EXP 5, this would begin at 95 experience.
        rank_board->updateExp(st.exp(), need);
        rank_board->update(rank);
        rank_board->expand_loop();
        sound_->playSE(SOUND_ID::EFFECT_FADE);
    } else {
        rank_board->updateExp(st.exp(), need);
        rank_board->update(rank);
    }
    // Set after the branches, so that the first call draws the real rank even when the experience
    // is 0.
    rankBoardUpdated_ = true;
}

// A bubble sort into descending order. The three lists describe the same plates by index, so every
// swap must be made in all of them. The strict comparison leaves equal numbers in their order and
// lets the loop end. Numbers 1, 3, 2 become 3, 2, 1 in the first pass, and the second pass finds
// nothing to swap.
void GameScene::sortLane()
{
    auto& sushi = lane->sushiNos;
    auto& plates = lane->plateNos;
    auto& times = lane->platesRarePutTimes;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // Written as i + 1 < size because size() - 1 would wrap round on an empty lane.
        for (size_t i = 0; i + 1 < sushi.size(); ++i) {
            if (sushi[i] < sushi[i + 1]) {
                std::swap(sushi[i], sushi[i + 1]);
                std::swap(plates[i], plates[i + 1]);
                std::swap(times[i], times[i + 1]);
                swapped = true;
            }
        }
    }
    // Sorting puts equal numbers side by side, so the merge check is asked for again.
    lane->mergeCheckFlg = true;
    lane->update();
    lane->saveSushiLane();
}

void GameScene::event_popClosing_reloadScene() { refreshAfterNotice(true, false); }

void GameScene::event_popClosing_sushiReleased() { refreshAfterNotice(false, true); }

// The refresh after a notice: nothing while something else is pending (the next notice to close
// decides), in place while the newest sushi is below 3 or another notice is still up, else a
// scene reload. A rank-up or money-unit notice also waits for queued ranks; a new sushi makes
// room for a due review prompt.
void GameScene::refreshAfterNotice(bool waitForRanks, bool newSushi)
{
    if (popupManager->isActive_Group(0)) {
        // NOTE: remembered, and decided when the last ordinary popup has closed.
        pendingRefreshRanks_ = pendingRefreshRanks_ || waitForRanks;
        // Requests are combined, not replaced: a rank notice followed by a sushi notice leaves
        // both conditions to be honoured in one later decision.
        pendingRefreshSushi_ = pendingRefreshSushi_ || newSushi;
        return;
    }
    if (popupManager->isExistYoyaku(1) || (waitForRanks && !rankupDispYoyakuArray_.empty()))
        return;
    const States& st = stm_->states();
    if (popupManager->isActive_Group(1) || st.newestSushiNo() < Pro::INTERAD_RELEASE_SUSHI_LV) {
        _reload();
        return;
    }
    // stage is also the index of the next review threshold. Once it equals the table's size no
    // prompt is left, hence the bounds test before the lookup.
    uint32_t stage = st.reviewYudoCnt();
    if (newSushi && st.reviewedFlg() <= 0 && stage < REVIEW_SUSHI_NO.size() &&
        st.newestSushiNo() >= REVIEW_SUSHI_NO[stage])
        main_->adInterCancelTime = main_->getGameTime();
    switchScene(main_->scenes.game);
}

void GameScene::event_popClosed_group0()
{
    if (!reloadPending() || popupManager->isActive_Group(0))
        return;
    bool ranks = pendingRefreshRanks_;
    bool sushi = pendingRefreshSushi_;
    // Copied and cleared before the call, so the same request cannot be carried out twice.
    pendingRefreshRanks_ = pendingRefreshSushi_ = false;
    refreshAfterNotice(ranks, sushi);
}

// Returns true only when the popup was opened. The money is then not yet paid;
// event_popClosing_houchi does that. A short absence is paid here at once.
bool GameScene::checkHouchiMoney()
{
    const States& st = stm_->states();
    // Milliseconds become whole seconds, cut off and not rounded: 59900 gives 59.
    double elapsed = std::trunc((main_->getGameTime() - st.lastLaneDeactiveTime()) / 1000);
    double amount = stm_->getHouchiMoney();
    // The negated form also turns away an amount that is not a number.
    if (!(amount > 0))
        return false;
    if (elapsed < HOUCHI_POPUP_SECONDS) {
        addMoney(amount);
        sound_->playSE(SOUND_ID::SYSTEM_GETCOIN);
        moneyEffLayer->displayIncome2(amount);
        return false;
    }
    popupManager->openPopUp<HouchiGetMoneyPop>();
    return true;
}

void GameScene::closePanelsForHouchi()
{
    lanePanelized->_closed();
    if (!shariHoudaiFlg_)
        lanePanelized3->_closed();
}

// Opens the same two groups that closePanelsForHouchi closes; lanePanelized2 has no part in
// either.
void GameScene::openPanelsAfterPopup()
{
    lanePanelized->_open();
    if (!shariHoudaiFlg_)
        lanePanelized3->_open();
}

void GameScene::event_popClosing_houchi()
{
    auto* pop = popupManager->getPopUp<HouchiGetMoneyPop>();
    double amount = pop ? pop->money() : 0;
    if (amount > 0) {
        // The remembered rare-plate share is cleared in the same save that pays it, so that a
        // crash between the two cannot pay it twice.
        stm_->states().rarePlateMoneyKioku(0);
        // The save inside addMoney is what stores both changes together, so the clearing has to
        // stay ahead of this call.
        addMoney(amount);
        sound_->playSE(SOUND_ID::SYSTEM_GETCOIN);
        moneyEffLayer->displayIncome2(amount);
    }
    // The panels come back even when there was nothing to pay.
    openPanelsAfterPopup();
}

// The counterpart of netaBtnStep, which closed these groups under the same shariHoudaiFlg_ test.
void GameScene::event_popClosing_netaShop()
{
    lanePanelized->_open();
    lanePanelized2->_open();
    if (!shariHoudaiFlg_)
        lanePanelized3->_open();
}

void GameScene::event_popClosing_endingPop()
{
    if (gameMode_ == static_cast<int32_t>(Pro::GAMEMODE_NORMAL) && !popupManager->isActive_Pop<AchievementPop>())
        popupManager->openYoyaku<KiwamiStartPop>();
}

// At stage 0 the player is first asked for an opinion, and only a good one leads on to Review2Pop.
// Stages 1 and 2 go straight to Review2Pop, and from stage 3 on nothing is asked.
void GameScene::setupReview()
{
    const States& st = stm_->states();
    if (st.reviewedFlg() > 0)
        return;
    uint32_t stage = st.reviewYudoCnt();
    int32_t newest = st.newestSushiNo();
    if (stage == 0 && newest >= REVIEW_SUSHI_NO[0]) {
        listen(popupManager->getPopUp<ReviewPop>(), ReviewPop::EVENT_GOOD, &GameScene::event_review_good);
        listen(popupManager->getPopUp<ReviewPop>(), ReviewPop::EVENT_NOTBAD, &GameScene::event_review_notbad);
        listen(popupManager->getPopUp<ReviewPop>(), ReviewPop::EVENT_BAD, &GameScene::event_review_bad);
        // Review2Pop needs its listeners now as well, since event_review_good may open it later in
        // this chain.
        listen(popupManager->getPopUp<Review2Pop>(), Review2Pop::EVENT_OK, &GameScene::event_review2_ok);
        listen(popupManager->getPopUp<Review2Pop>(), Review2Pop::EVENT_CANCEL, &GameScene::event_review2_cancel);
        popupManager->openYoyaku<ReviewPop>();
    } else if ((stage == 1 && newest >= REVIEW_SUSHI_NO[1]) || (stage == 2 && newest >= REVIEW_SUSHI_NO[2])) {
        listen(popupManager->getPopUp<Review2Pop>(), Review2Pop::EVENT_OK, &GameScene::event_review2_ok);
        listen(popupManager->getPopUp<Review2Pop>(), Review2Pop::EVENT_CANCEL, &GameScene::event_review2_cancel);
        popupManager->openYoyaku<Review2Pop>();
    }
}

void GameScene::moveReviewStage()
{
    States& st = stm_->states();
    int32_t newest = st.newestSushiNo();
    // Searched from the top, so thresholds that were jumped over count as used. With thresholds 5,
    // 10 and 15 and newest at 12, the stage becomes 2, and the next prompt waits for 15.
    for (uint32_t stage = REVIEW_SUSHI_NO.size(); stage > 0; --stage)
        if (newest >= REVIEW_SUSHI_NO[stage - 1]) {
            st.reviewYudoCnt(stage);
            break;
        }
    // Saves even when no threshold matched; event_review2_ok relies on this to store reviewedFlg.
    stm_->save();
}

void GameScene::event_review_good() { popupManager->openPopUp<Review2Pop>(); }

void GameScene::event_review_notbad()
{
    popupManager->openPopUp<ReviewThanksPop>();
    moveReviewStage();
}

void GameScene::event_review_bad() { event_review_notbad(); }

void GameScene::event_review2_ok()
{
    SysUtil::openReview();
    popupManager->openPopUp<ReviewThanksPop>();
    // From here on setupReview returns at once, so the prompts end for good whatever the stage.
    stm_->states().reviewedFlg(1);
    moveReviewStage();
}

void GameScene::event_review2_cancel()
{
    // With ReviewPop still up this is the stage 0 chain, which ends with thanks. Otherwise
    // Review2Pop was opened by itself and is simply closed.
    if (popupManager->isActive_Pop<ReviewPop>())
        popupManager->openPopUp<ReviewThanksPop>();
    else if (auto* p = popupManager->getPopUp<Review2Pop>())
        p->_close();
    moveReviewStage();
}

// The thanks popup ends the chain, so its closing takes both review popups with it.
void GameScene::event_popClosing_thanks()
{
    for (PopUp* p : std::initializer_list<PopUp*>{popupManager->getPopUp<ReviewPop>(), popupManager->getPopUp<Review2Pop>()})
        if (p)
            p->_close();
}
