// The scene's buttons, its HUD for each mode, the three slide groups and the input gate.
#include "game/GameScene.h"

#include "ads/AdManager.h"
#include "game/GamePopups.h"
#include "game/hud/AchievementBtn.h"
#include "game/fever/FeverIcon.h"
#include "game/fever/FeverRewardBtn.h"
#include "game/fever/FeverScoreBoard.h"
#include "game/fever/FeverTimeGauge.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/KiwamiButton.h"
#include "game/hud/MoneyBoard.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/hud/NetaShopBtn.h"
#include "game/hud/ProduceBoard.h"
#include "game/hud/RankBoard.h"
#include "game/fever/RewardBtnDisplay.h"
#include "game/hud/TicketBtn.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/Tachometer.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/PopUpManager.h"
#include "sound/SoundMaster_capsule.h"
#include "state/StatesManager.h"

// Button events only raise a flag here. buttonSteps, the last step of play_loop, turns raised
// flags into actions, so popups open and scenes switch at a fixed point of the frame and not
// inside an event. The steps written out here clear their flag before asking canMouseEvent, so a
// tap made while the gate is shut is dropped, not replayed later. update sets what the current
// mode shows, and buildSlideGroups gathers the pieces into groups that netaBtnStep slides away
// when the shop opens.
void GameScene::registButtons()
{
    if (!buttonManager_)
        return;
    // The callback holds a bare this, so it must not fire once the scene is gone; buttons_ records
    // each button so that unregistButtons can take it off again.
    auto regist = [this](rt::DisplayObject* b, bool GameScene::*flg, const char* type = "click", double scale = 0.9) {
        buttonManager_->regist(b, [this, flg](rt::Event&) { this->*flg = true; }, type, scale);
        buttons_.push_back(b);
    };
    regist(feverReward_btn, &GameScene::feverRewardBtnFlg_);
    regist(tairyousai_btn, &GameScene::tairyousaiBtnFlg_);
    regist(gomibako, &GameScene::gomibakoBtnFlg_);
    regist(gachaMachine->tap_area, &GameScene::gachaBtnFlg_, "mouseDown", 1);
    regist(gachaMachine->normal_fukidashi, &GameScene::gachaNormalBtnFlg_);
    regist(neta_btn, &GameScene::netaBtnFlg_);
    regist(achievement_btn, &GameScene::achievementBtnFlg_);
    regist(ticket_btn, &GameScene::ticketBtnFlg_);
    regist(jisha_btn, &GameScene::jishaBtnFlg_);
    // Both help buttons raise the same flag, so one step serves either of them.
    regist(help_btn_S, &GameScene::helpBtnFlg_);
    regist(help_btn_L, &GameScene::helpBtnFlg_);
    regist(setting_btn, &GameScene::settingBtnFlg_);
    regist(kiwami_btn, &GameScene::kiwamiBtnFlg_);
    regist(fever_icon->btn, &GameScene::feverBtnFlg_);
}

void GameScene::unregistButtons()
{
    if (buttonManager_)
        for (rt::DisplayObject* b : buttons_)
            buttonManager_->removeEventListenerMC(b);
    // Emptied even without a manager, so a second call finds nothing to remove.
    buttons_.clear();
}

void GameScene::buildSlideGroups()
{
    int32_t sy = main_->stdY;
    // With stdY at 40, for example, the first and third groups get -210, while the second stays at
    // -295.
    lanePanelized = std::make_unique<ClipsPanelize>(0, -250 + sy, PANELIZE_FRAMES, PANELIZE_FRAMES);
    lanePanelized2 = std::make_unique<ClipsPanelize>(0, -295, PANELIZE_FRAMES, PANELIZE_FRAMES);
    lanePanelized3 = std::make_unique<ClipsPanelize>(0, -250 + sy, PANELIZE_FRAMES, PANELIZE_FRAMES);
    for (rt::DisplayObject* o :
         std::initializer_list<rt::DisplayObject*>{lane, coin_effect, achievement_btn, jisha_btn, ticket_btn, help_btn_S,
                                                   help_btn_L, setting_btn, kiwami_btn, fever_icon, money_board,
                                                   rank_board, produce_board, moneyEffLayer})
        lanePanelized->_regist(o);
    // Apart from the first group because closePanelsForHouchi closes the other two and leaves this
    // button alone.
    lanePanelized2->_regist(neta_btn);
    // In a group of its own because netaBtnStep and the popup handlers must skip it while
    // shariHoudaiFlg_ is set.
    lanePanelized3->_regist(gomibako);
}

void GameScene::update()
{
    const States& st = stm_->states();
    bool normal = mode_ == MODE_NORMAL;
    if (normal)
        for (rt::DisplayObject* o : std::initializer_list<rt::DisplayObject*>{
                 feverStart_mc, feverScore_board, feverScoreHaikei, feverTime_gauge, feverEnd_mc})
            o->visible = false;
    for (rt::DisplayObject* o : std::initializer_list<rt::DisplayObject*>{
             rank_board, money_board, produce_board, setting_btn, help_btn_L, achievement_btn, ticket_btn, jisha_btn,
             neta_btn})
        o->visible = normal;
    help_btn_S->visible = false;
    // Two different modes meet here: mode_ tells normal play from fever, gameMode_ is the kind of
    // game being played.
    kiwami_btn->visible = normal && gameMode_ != static_cast<int32_t>(Pro::GAMEMODE_NORMAL);
    if (!normal) {
        gachaMachine->visible = false;
        gomibako->visible = false;
        rewardBtnDisplay->deActivateAll();
    } else if (st.rank() >= Pro::GACHA_RELEASE_RANK) {
        // Below GACHA_RELEASE_RANK neither branch runs, and both pieces keep the visibility they
        // had. A machine hidden by shariHoudaiFlg_ is shown again by perSecond.
        gachaMachine->visible = !shariHoudaiFlg_;
        gomibako->visible = true;
    }
    plateStock->mouseEnabled = normal;
    plateStock->mouseChildren = normal;
    if (lane->tachometer)
        lane->tachometer->_del();
}

// The gate shared by the button steps and pointerStep. When the rank-up lag runs out,
// call_dispRankUp sets rankupDispYoyakuFlg_, so the block passes from the counter to the flag and
// holds until rankupStep can reserve the popup.
bool GameScene::canMouseEvent()
{
    return !popupManager->isActive_Group(0) && !popupManager->isActive_Group(1) && !dispLagFrameCounter.isActive() &&
           !shariHoudaiStartCounter.isActive() && !rarePlateStartCounter.isActive() && !fillStartCounter.isActive() &&
           !rankupDispYoyakuFlg_;
}

bool GameScene::buttonSteps()
{
    feverRewardBtnStep();
    tairyousaiBtnStep();
    gomibakoBtnStep();
    // A false answer ends the button work for this frame; flags of the later steps stay raised
    // until the next call.
    if (!gachaBtnStep())
        return false;
    if (!gachaNormalBtnStep())
        return false;
    netaBtnStep();
    popupBtnStep(achievementBtnFlg_, &GameScene::openAchievementPop);
    popupBtnStep(ticketBtnFlg_, &GameScene::openTicketPop);
    jishaBtnStep();
    popupBtnStep(helpBtnFlg_, &GameScene::openHelpPop);
    settingBtnStep();
    kiwamiBtnStep();
    feverBtnStep();
    return true;
}

void GameScene::netaBtnStep()
{
    if (!netaBtnFlg_)
        return;
    netaBtnFlg_ = false;
    if (!canMouseEvent())
        return;
    popupManager->openPopUp<NetaShopPop>();
    lanePanelized->_close();
    lanePanelized2->_close();
    if (!shariHoudaiFlg_)
        lanePanelized3->_close();
    // The reward button belongs to no slide group, so it has to be taken off by hand.
    rewardBtnDisplay->deActivate(*feverReward_btn);
    feverReward_btn->visible = false;
    sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
}

// flg refers to the scene's own member, so clearing it here uses up the tap even when the gate
// then refuses it.
void GameScene::popupBtnStep(bool& flg, void (GameScene::*open)())
{
    if (!flg)
        return;
    flg = false;
    if (!canMouseEvent())
        return;
    (this->*open)();
    sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
}

void GameScene::openAchievementPop() { popupManager->openPopUp<AchievementPop>(); }
void GameScene::openTicketPop() { popupManager->openPopUp<TicketPop>(); }
void GameScene::openHelpPop() { popupManager->openPopUp<HelpPop>(); }

void GameScene::jishaBtnStep()
{
    if (!jishaBtnFlg_)
        return;
    jishaBtnFlg_ = false;
    if (!canMouseEvent())
        return;
    if (main_->adManager)
        main_->adManager->_start_jishaWall();
    sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
}

void GameScene::settingBtnStep()
{
    if (!settingBtnFlg_)
        return;
    settingBtnFlg_ = false;
    if (!canMouseEvent())
        return;
    popupManager->openPopUp<SettingPop>();
    sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
}

void GameScene::kiwamiBtnStep()
{
    if (!kiwamiBtnFlg_)
        return;
    kiwamiBtnFlg_ = false;
    if (!canMouseEvent())
        return;
    sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
    sound_->stopFadeBGM(1000);
    // Last on purpose: nothing in this step touches the scene after the switch.
    switchScene(main_->scenes.kiwami);
}

void GameScene::feverRewardBtnStep()
{
    if (!feverRewardBtnFlg_)
        return;
    feverRewardBtnFlg_ = false;
    if (canMouseEvent()) {
        popupManager->openPopUp<FeverRewardPop>();
        sound_->playSE(SOUND_ID::SYSTEM_BUTTON);
    }
}

