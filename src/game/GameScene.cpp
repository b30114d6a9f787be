/*
 * Builds the main play screen, starts it, brings it in line with the saved state and takes it down
 * again. The constructor fetches the symbol's children and the shared services from Main; _start
 * then initialises the parts, registers listeners and popups, and runs _login, _reload and
 * subscribe, after which the stage drives play_loop. What has to outlast the scene goes through
 * the States behind stm_. _remove drops the listeners and stops the parts, and _delete cuts the
 * link to Main. Pausing and resuming mainly detach and attach the frame handler.
 */
#include "game/GameScene.h"

#include "ads/AdManager.h"
#include "ads/VideoAdResult.h"
#include "game/GamePopups.h"
#include "game/TutoHand.h"
#include "game/TutoLayerMC.h"
#include "game/hud/AchievementBtn.h"
#include "game/hud/AchievementNotice.h"
#include "game/effects/ComboEffectMC.h"
#include "game/fever/FeverHaikei.h"
#include "game/fever/FeverIcon.h"
#include "game/fever/FeverRewardBtn.h"
#include "game/fever/FeverScoreBoard.h"
#include "game/fever/FeverTimeGauge.h"
#include "game/gacha/GachaMachine.h"
#include "game/hud/GameHaikei.h"
#include "game/hud/KiwamiButton.h"
#include "game/effects/KomeEffectLayer.h"
#include "game/hud/MoneyBoard.h"
#include "game/effects/MoneyEffLayer.h"
#include "game/effects/NetaEffLayer.h"
#include "game/hud/NetaShopBtn.h"
#include "game/hud/ProduceBoard.h"
#include "game/hud/RankBoard.h"
#include "game/fever/RewardBtnDisplay.h"
#include "game/hud/TicketBtn.h"
#include "game/effects/TicketEffect.h"
#include "game/effects/WasabiBurstEffect.h"
#include "lane/Base.h"
#include "lane/Gomibako.h"
#include "lane/Lane.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/PlateEffectMC.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/ShariHoudaiScoreBoard.h"
#include "platform/Stage.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "popups/RewardedVideo.h"
#include "save/MySqlLite.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/PopUpManager.h"
#include "shell/SceneController.h"
#include "sound/SoundMaster_capsule.h"
#include "state/StatesManager.h"

GameScene::GameScene()
{
    name = "GameScene";
    // populate creates the named children of the symbol, so it has to run before takeChildren
    // looks them up.
    rt::SymbolLibrary::instance().populate(*this, "GameScene");
    takeChildren();

    // Without a Main all the service pointers stay null; _start then returns early and the scene
    // never starts.
    main_ = Main::getInstance();
    stm_ = main_ ? main_->stm : nullptr;
    pro_ = main_ ? main_->pro : nullptr;
    myClickManager_ = main_ ? main_->myClickManager.get() : nullptr;
    sound_ = main_ ? main_->soundMaster_capsule : nullptr;
    mcFactory_ = main_ ? main_->mcFactory : nullptr;
    buttonManager_ = main_ ? main_->buttonManager.get() : nullptr;
    bitmapDataMaster_ = main_ ? main_->bitmapDataMaster : nullptr;

    popupManager = std::make_unique<PopUpManager>(main_, this);
    auto kome = std::make_unique<KomeEffectLayer>();
    auto holder = std::make_unique<DragContainer>(*this, stm_);
    rewardBtnDisplay = std::make_unique<RewardBtnDisplay>();
    // Both buttons are dereferenced here, which is why takeChildren has to come first.
    rewardBtnDisplay->regist(*feverReward_btn);
    rewardBtnDisplay->regist(*tairyousai_btn);
    feverAgain_ = std::make_unique<RewardedVideo>(AdEventName::FEVER_AGAIN);
    lotsOfShari_ = std::make_unique<RewardedVideo>(AdEventName::LOTS_OF_SHARI);
    massFestival_ = std::make_unique<RewardedVideo>(AdEventName::MASS_FESTIVAL);
    komeEffectLayer = &addChild(std::move(kome));
    // Sets the stacking order. If the symbol has 40 children, the rice layer is added at index 40;
    // moving the money layer to 40 shifts the rice layer down to 39, and the drag container is
    // then added at 41, above both.
    setChildIndex(*moneyEffLayer, numChildren() - 1);
    dragContainer_ = &addChild(std::move(holder));

    // The game mode is read once for the life of this instance, and the merge limit follows from
    // it. A change of mode in the saved state reaches these two fields only through a new scene.
    gameMode_ = stm_ ? stm_->states().gameMode() : 0;
    mergeLvMaxAtMode_ = static_cast<int32_t>(Pro::getMergeLvMaxAtMode(static_cast<uint32_t>(gameMode_)));
    if (bitmapDataMaster_)
        bitmapDataMaster_->initScene(sceneClass());
}

// The frame handler captures this, so it must not stay on the stage once the object is gone.
GameScene::~GameScene() { unsubscribe(); }

// The static is built at the first call and shared afterwards, so the reference stays valid. Its
// factory makes a new GameScene at each request.
const SceneClass& GameScene::sceneClass()
{
    static const SceneClass c{"GameScene", [] { return std::make_unique<GameScene>(); }};
    return c;
}

// The lookup returns a reference, so the pointer made from it is not null, and callers use the
// children without a test.
template <class T>
T* GameScene::child(const char* childName)
{
    return &rt::child<T>(*this, childName);
}

// The strings are the names given to the children in the scene symbol. A renamed child has to be
// renamed here too. The order of the lookups does not matter.
void GameScene::takeChildren()
{
    haikei = child<GameHaikei>("haikei");
    base = child<Base>("base");
    lane = child<Lane>("lane");
    plateStock = child<PlateStock>("plateStock");
    gomibako = child<Gomibako>("gomibako");
    gomibako_marker = child<rt::DisplayObject>("gomibako_marker");
    gachaMachine = child<GachaMachine>("gachaMachine");
    gachaNotice_mc = child<rt::MovieClip>("gachaNotice_mc");
    money_board = child<MoneyBoard>("money_board");
    produce_board = child<ProduceBoard>("produce_board");
    rank_board = child<RankBoard>("rank_board");
    neta_btn = child<NetaShopBtn>("neta_btn");
    ticket_btn = child<TicketBtn>("ticket_btn");
    achievement_btn = child<AchievementBtn>("achievement_btn");
    achievementNotice = child<AchievementNotice>("achievementNotice");
    setting_btn = child<rt::MovieClip>("setting_btn");
    help_btn_L = child<rt::MovieClip>("help_btn_L");
    help_btn_S = child<rt::MovieClip>("help_btn_S");
    jisha_btn = child<rt::MovieClip>("jisha_btn");
    kiwami_btn = child<KiwamiButton>("kiwami_btn");
    fever_icon = child<FeverIcon>("fever_icon");
    feverReward_btn = child<FeverRewardBtn>("feverReward_btn");
    tairyousai_btn = child<rt::MovieClip>("tairyousai_btn");
    feverStart_mc = child<rt::MovieClip>("feverStart_mc");
    feverStart2_mc = child<rt::MovieClip>("feverStart2_mc");
    feverEnd_mc = child<rt::MovieClip>("feverEnd_mc");
    feverScore_board = child<FeverScoreBoard>("feverScore_board");
    feverScoreHaikei = child<rt::MovieClip>("feverScoreHaikei");
    feverTime_gauge = child<FeverTimeGauge>("feverTime_gauge");
    fever_haikei = child<FeverHaikei>("fever_haikei");
    coin_effect = child<rt::MovieClip>("coin_effect");
    shariHoudaiStart_mc = child<rt::MovieClip>("shariHoudaiStart_mc");
    sharihoudaiScoreBoard = child<ShariHoudaiScoreBoard>("sharihoudaiScoreBoard");
    plateEff_mc = child<PlateEffectMC>("plateEff_mc");
    comboEff_mc = child<ComboEffectMC>("comboEff_mc");
    ticket_eff = child<TicketEffect>("ticket_eff");
    wasabiBurst_eff = child<WasabiBurstEffect>("wasabiBurst_eff");
    netaEffLayer = child<NetaEffLayer>("netaEffLayer");
    moneyEffLayer = child<MoneyEffLayer>("moneyEffLayer");
    tutoHand_mc = child<TutoHand>("tutoHand_mc");
    tutoLayer_mc = child<TutoLayerMC>("tutoLayer_mc");
    tutoWaku_mc = child<rt::MovieClip>("tutoWaku_mc");
    // The frame and its children take no pointer input, so it can lie over other controls without
    // catching their presses.
    tutoWaku_mc->mouseEnabled = false;
    tutoWaku_mc->mouseChildren = false;
}

// Attaches play_loop once: a nonzero frameHandler_ makes further calls do nothing, so resuming
// twice does not step the game twice per frame. Without a current stage the id stays 0 and a later
// call can try again.
void GameScene::subscribe()
{
    if (!frameHandler_)
        if (auto* s = rt::Stage::current())
            frameHandler_ = s->addFrameHandler([this] { play_loop(); }, *this);
}

void GameScene::unsubscribe()
{
    if (frameHandler_)
        if (auto* s = rt::Stage::current())
            s->removeFrameHandler(frameHandler_);
    // The id is cleared even if there is no stage left to remove it from, so that subscribe can
    // attach again.
    frameHandler_ = 0;
}

// The frame loop is detached before the controller is asked for the next scene, so that this scene
// is not stepped further by the stage.
void GameScene::switchScene(const SceneClass* target)
{
    unsubscribe();
    if (target && main_ && main_->sceneController)
        main_->sceneController->toScene(*target);
}

// Ties an event to a method without parameters; the event object itself is not passed on. A null
// target is skipped.
void GameScene::listen(rt::EventDispatcher* target, const std::string& type, void (GameScene::*fn)())
{
    if (!target)
        return;
    uint64_t id = target->addEventListener(type, [this, fn](rt::Event&) { (this->*fn)(); }, *this);
    // The weak reference lets _remove pass over a target that was destroyed in the meantime; the
    // id is what removes this one listener.
    listeners_.push_back({rt::WeakRef<rt::EventDispatcher>(target), id});
}

// The order of the steps matters: the parts are initialised before events can reach them, the
// popups are registered before _login and _reload open any, and the frame loop is attached only
// after _reload has set the flags.
void GameScene::_start()
{
    if (!stm_ || !main_)
        return;
    States& st = stm_->states();

    // 1. Controls pinned to the screen's edges.
    placeEdgePinned();

    // 2. The board, the stock and the lane; the money.
    base->_init(*this);
    // The stock reaches the lane and the drag code through these callbacks. They capture this and
    // look up lane when called, so it does no harm that the lane is initialised after the stock.
    PlateStock::Links links;
    links.canAddPlate_stock = [this] { return lane->canAddPlate_stock(); };
    links.addPlate = [this](int32_t sushiNo, int32_t plateNo, int32_t index, double putTime) {
        return lane->addPlate(sushiNo, plateNo, index, putTime);
    };
    links.dragPlateStock_start = [this](int32_t sushiNo, int32_t plateNo) {
        return dragPlateStock_start(sushiNo, plateNo);
    };
    plateStock->_init(std::move(links));
    lane->_init(*this);
    money_board->update(st.money());

    // 3. The bin, with the marker of its second place, which then leaves the screen.
    gomibako->_init(*lane, *base, plateStock, *gomibako_marker);
    // The bin has been given the marker just before, so this must stay after its _init. The
    // pointer is cleared because the marker is no longer a child of the scene.
    if (gomibako_marker->parent() == this)
        removeChild(*gomibako_marker);
    gomibako_marker = nullptr;

    // 4. Boards, effect layers, the gacha machine.
    neta_btn->update();
    neta_btn->updateInfo();
    ticket_btn->_update();
    komeEffectLayer->_init(*this);
    moneyEffLayer->_init(*this);
    netaEffLayer->_init(*this);
    gachaMachine->_init(*this, mcFactory_);
    sharihoudaiScoreBoard->_init();

    // 5. Listeners.
    listen(gachaMachine, GachaMachine::EVENT_EXTRACTED_SUSHI, &GameScene::event_extracted_sushi);
    listen(gachaMachine, GachaMachine::EVENT_EXTRACTED_WASABI, &GameScene::event_extracted_wasabi);
    listen(gachaMachine, GachaMachine::EVENT_EXTRACTED_TICKET, &GameScene::event_extracted_ticket);
    listen(ticket_eff, TicketEffect::EVENT_COMPLETE, &GameScene::event_ticketEff_complete);
    listen(base, Base::EVENT_SHARI_TAP, &GameScene::onShariTap_base);
    if (myClickManager_) {
        myClickManager_->addEventListenerUP(*this, [this](rt::Event&) { event_up(); });
        // Takes the current press number as already seen, so that the press which led into this
        // scene does not count as a new one here.
        seenPressNo_ = myClickManager_->pressNo();
    }

    // 6. to 8. Buttons, popups, slide groups.
    registButtons();
    registPopups();
    buildSlideGroups();

    // 9. Interstitials from now on, also at the next starts of the application.
    if (main_->adManager) {
        main_->adManager->setHouchiOn(true);
        main_->adManager->setChudanFukkiOn(true);
    }
    // The value is flushed at once, so it is on disk even if the application ends soon after.
    if (main_->so) {
        main_->so->data["op"] = SaveValue(1);
        main_->so->flush();
    }

    // 10. to 13.
    _login();
    _reload();
    subscribe();
    countLogin();
    setupReview();
    // Set last: until then _remove only detaches the frame handler.
    started_ = true;
}

// Shifts are added to the positions from the symbol, so this may run only once per instance. With
// stdX 40 and stdY 100 the bin moves down by 50, the achievement notice down by 100, the board up
// by 50, and the Raining Rice score board right by 40 and up by 50.
void GameScene::placeEdgePinned()
{
    double sx = main_->stdX;
    double sy = main_->stdY;
    for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(gomibako), static_cast<rt::DisplayObject*>(jisha_btn),
                                 static_cast<rt::DisplayObject*>(help_btn_S)})
        o->y += sy / 2;
    achievementNotice->y += sy;
    for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(base), static_cast<rt::DisplayObject*>(tutoWaku_mc),
                                 static_cast<rt::DisplayObject*>(tutoLayer_mc)})
        o->y -= sy / 2;
    sharihoudaiScoreBoard->x += sx;
    sharihoudaiScoreBoard->y -= sy / 2;
}

// Registers the classes first, then runs the manager's _init, then ties the events. The number is
// the popup's group: 1 for the rank-up and sushi release notices, 0 for the ordinary popups.
void GameScene::registPopups()
{
    PopUpManager& pm = *popupManager;
    pm.regist<NetaShopPop>(0);
    pm.regist<TicketPop>(0);
    pm.regist<GachaPop>(0);
    pm.regist<SettingPop>(0);
    pm.regist<TanniInitPop>(0);
    pm.regist<GachaInitPop>(0);
    pm.regist<FeverInitPop>(0);
    pm.regist<TanniPop>(0);
    pm.regist<FeverRewardPop>(0);
    pm.regist<ShariRewardPop>(0);
    pm.regist<VideoRewardFailPop>(0);
    pm.regist<AchievementPop>(0);
    pm.regist<HelpPop>(0);
    pm.regist<FeverResultPop>(0);
    pm.regist<HouchiGetMoneyPop>(0);
    pm.regist<LoginSortPop>(0);
    rankupPop = pm.regist<RankupPop>(1);
    pm.regist<SushiReleasePop>(1);
    pm.regist<LineAtPop>(0);
    pm.regist<ReviewPop>(0);
    pm.regist<Review2Pop>(0);
    pm.regist<ReviewThanksPop>(0);
    pm.regist<EndingPop>(0);
    pm.regist<OhitsuUsePop>(0);
    tairyousaiRewardPop = pm.regist<TairyousaiRewardPop>(0);
    pm.regist<TairyousaiCautionPop>(0);
    // This popup is registered only in normal mode from one level below the normal maximum, yet
    // hookClosed below names it in either case.
    if (gameMode_ == static_cast<int32_t>(Pro::GAMEMODE_NORMAL) &&
        stm_->states().newestSushiNo() >= Pro::MERGE_LV_MAX_NORMAL - 1)
        pm.regist<KiwamiStartPop>(0);
    pm._init();

    // CLOSING handlers belong to single popups, and three of them share the scene reload. The
    // CLOSED hook below is a separate event, so a popup such as NetaShopPop has both.
    pm.registPopUpEvent<NetaShopPop>(PopUpEvent::CLOSING, [this] { event_popClosing_netaShop(); });
    pm.registPopUpEvent<TanniInitPop>(PopUpEvent::CLOSING, [this] { event_popClosing_reloadScene(); });
    pm.registPopUpEvent<TanniPop>(PopUpEvent::CLOSING, [this] { event_popClosing_reloadScene(); });
    pm.registPopUpEvent<HouchiGetMoneyPop>(PopUpEvent::CLOSING, [this] { event_popClosing_houchi(); });
    pm.registPopUpEvent<RankupPop>(PopUpEvent::CLOSING, [this] { event_popClosing_reloadScene(); });
    pm.registPopUpEvent<SushiReleasePop>(PopUpEvent::CLOSING, [this] { event_popClosing_sushiReleased(); });
    pm.registPopUpEvent<ReviewThanksPop>(PopUpEvent::CLOSING, [this] { event_popClosing_thanks(); });
    pm.registPopUpEvent<EndingPop>(PopUpEvent::CLOSING, [this] { event_popClosing_endingPop(); });
    // A refresh a notice could not make while an ordinary popup was open is made when the last
    // of them has closed.
    hookClosed<NetaShopPop, TicketPop, GachaPop, SettingPop, TanniInitPop, GachaInitPop, FeverInitPop, TanniPop,
               FeverRewardPop, ShariRewardPop, VideoRewardFailPop, AchievementPop, HelpPop, FeverResultPop,
               HouchiGetMoneyPop, LoginSortPop, LineAtPop, ReviewPop, Review2Pop, ReviewThanksPop, EndingPop,
               OhitsuUsePop, TairyousaiRewardPop, TairyousaiCautionPop, KiwamiStartPop>();

    listenBonusPopups();
}

// The fold over the comma registers the same handler once for each class in the list. A new popup
// of group 0 has to be added to the list by hand, or its closing will not trigger a waiting
// refresh.
template <class... Pops>
void GameScene::hookClosed()
{
    (popupManager->registPopUpEvent<Pops>(PopUpEvent::CLOSED, [this] { event_popClosed_group0(); }), ...);
}

// Both conditions must hold, and both bounds are inclusive: the sorting popup opens as soon as
// exactly the set time has passed since the last sort.
void GameScene::_login()
{
    const States& st = stm_->states();
    if (st.newestSushiNo() >= Pro::LOGIN_SORT_START_SUSHINO &&
        main_->getGameTime() - st.lastLoginSortTime() >= Pro::LOGIN_SORT_BETWEEN_TIMES)
        popupManager->openPopUp<LoginSortPop>();
}

// Rebuilds the screen from the saved state. Steps 3 and 4 come early because the later ones depend
// on the flags: step 6 hides the gacha machine during Raining Rice and step 9 picks the music by
// the festival flag.
void GameScene::_reload()
{
    States& st = stm_->states();

    // 1. Banner, boards, cells.
    if (main_->adManager)
        main_->adManager->showFooter();
    money_board->stopTanniEff();
    base->updatePosition();
    rank_board->updateExp(st.exp(), pro_->getRankExp(st.rank()));
    rank_board->update(st.rank());

    // 2. The HUD of the mode.
    update();

    // 3. Raining Rice, festival.
    if (st.shariHoudaiFrameCnt() > 0) {
        // The remaining frames are in the saved state, so a Raining Rice that was cut off by a
        // scene change goes on here, with the bin at its second place.
        shariHoudaiFlg_ = true;
        gomibako->setPosition2();
    }
    if (st.tairyouNokoriCnt() > 0)
        tairyousaiFlg_ = true;

    // 4. Idle earnings.
    if (checkHouchiMoney())
        closePanelsForHouchi();

    // 5. Tutorial.
    if (st.tutoCount() == TUTO_COMPLETE) {
        // Takes the member by reference, so that pointers of three different types can be cleared
        // by one lambda. The null test makes a repeated _reload harmless.
        auto drop = [this](auto*& pic) {
            if (pic)
                pic->removeAndBury();
            pic = nullptr;
        };
        drop(tutoLayer_mc);
        drop(tutoWaku_mc);
        drop(tutoHand_mc);
    } else {
        // A tutorial saved after its merge step counts the release step as done too: 7 (put, put,
        // merge) becomes 7 | 8 = 15. This is saved before updateTuto reads the count.
        if (st.tutoCount() & TUTO_MERGE) {
            st.tutoCount(st.tutoCount() | TUTO_RELEASE);
            stm_->save();
        }
        updateTuto();
    }

    // 6. Features by rank.
    if (st.rank() < Pro::GACHA_RELEASE_RANK) {
        gachaMachine->visible = false;
        gomibako->visible = false;
    } else {
        // The popup is asked for at each _reload until its saved flag is at least 1; the flag is
        // not set here.
        if (st.gachaInitPopDispFlg() < 1) {
            popupManager->openPopUp<GachaInitPop>();
            sound_->playSE(SOUND_ID::EFFECT_NOTICE);
        }
        gachaMachine->visible = !shariHoudaiFlg_;
        gomibako->visible = true;
        // Nested in the gacha branch, so the fever icon is shown only when both ranks are reached.
        if (st.rank() >= Pro::FEVER_RELEASE_RANK) {
            if (st.feverInitPopDispFlg() < 1) {
                popupManager->openPopUp<FeverInitPop>();
                sound_->playSE(SOUND_ID::EFFECT_NOTICE);
            }
            fever_icon->visible = true;
            fever_icon->_init();
        }
    }

    // 7., 8.
    rankBoardUpdated_ = false;
    // Needs endDispFlg above 0, whereas the ending below needs it at 0 or less, so one pass
    // reserves at most one of the two popups.
    if (gameMode_ == static_cast<int32_t>(Pro::GAMEMODE_NORMAL) && st.endDispFlg() > 0)
        popupManager->openYoyaku<KiwamiStartPop>();

    // 9. Music.
    if (st.newestSushiNo() >= Pro::MERGE_LV_MAX_NORMAL && st.endDispFlg() <= 0) {
        popupManager->openYoyaku<EndingPop>();
        sound_->playFadeBGM(SOUND_ID::BGM_END, 1000);
    } else if (tairyousaiFlg_) {
        sound_->playFadeBGM(SOUND_ID::BGM_TAIRYO, 1000);
    } else {
        playMainBgm(0);
    }

    // 10. A stocked wasabi boost waits to fire.
    if (st.wasabiBoostStock() > 0) {
        // The stock is saved, so a boost that had not fired before a reload is armed again.
        wasabiBoostYoyakuFlg_ = true;
        wasabiBurst_eff->_set();
    }

    // 11. The final-mode button by the current game mode.
    switch (st.gameMode()) {
    case static_cast<int32_t>(Pro::GAMEMODE_NORMAL):
        kiwami_btn->visible = false;
        break;
    case static_cast<int32_t>(Pro::GAMEMODE_KIWAMI):
        kiwami_btn->visible = true;
        if (st.newestSushiNo() >= Pro::MERGE_LV_MAX_KIWAMI && st.kiwamiClearCnt() <= 0)
            kiwami_btn->gokou->gotoAndPlay(2);
        break;
    default:
        kiwami_btn->visible = true;
        break;
    }
}

void GameScene::playMainBgm(double fadeMs)
{
    // A damaged setting plays the main track.
    sound_->playFadeBGM(SettingPop::bgmIdOf(stm_->states().settingBgmNo()), fadeMs);
}

// The flag is kept in Main, which outlives the scene, so reloads of the scene do not count as
// further logins.
void GameScene::countLogin()
{
    if (main_->gameSceneInitFlg)
        return;
    main_->gameSceneInitFlg = true;
    States& st = stm_->states();
    st.log_loginCnt(st.log_loginCnt() + 1);
    stm_->save();
    // The test is for equality, so the popup is reserved at the fifth login only: a count going
    // from 4 to 5 opens it, from 5 to 6 does not.
    if (st.log_loginCnt() == 5)
        popupManager->openYoyaku<LineAtPop>();
}

// Detaching the loop comes before the test, so a scene that never started is still taken off the
// stage. Clearing started_ makes a second call stop there.
void GameScene::_remove()
{
    unsubscribe();
    if (!started_)
        return;
    started_ = false;
    // Listeners go before the parts are stopped, so that events sent while stopping do not come
    // back into this scene.
    for (Listener& l : listeners_)
        if (auto* t = l.target.get())
            t->removeEventListener(l.id);
    listeners_.clear();
    if (myClickManager_)
        myClickManager_->removeEventListenerAll(*this);
    // The plate effect can be tied to the stock or to the drag container; both are released,
    // whichever is in use.
    detachPlateEff(true);
    detachPlateEff(false);
    unregistButtons();
    popupManager->_remove();
    base->_remove();
    plateStock->_remove();
    lane->_remove();
    netaEffLayer->_remove();
    ticket_eff->_remove();
    sharihoudaiScoreBoard->_remove();
}

// With main_ null, a late switchScene only detaches the loop and a further _start returns at once.
// stm_ and the other service pointers keep their values.
void GameScene::_delete()
{
    main_ = nullptr;
    base->_delete();
    plateStock->_delete();
    lane->_delete();
}

// An open idle earnings popup is told of the interruption first, in normal mode only; the frame
// loop is detached in every mode.
void GameScene::_chudan()
{
    if (mode_ == MODE_NORMAL)
        if (auto* p = popupManager->getPopUp<HouchiGetMoneyPop>(); p && p->_isActive())
            p->_chudan();
    unsubscribe();
}

void GameScene::_active()
{
    // Either the popup that is already open is resumed or new idle earnings are checked, never
    // both, so a second popup is not asked for on top of the first.
    if (mode_ == MODE_NORMAL) {
        auto* p = popupManager->getPopUp<HouchiGetMoneyPop>();
        if (p && p->_isActive())
            p->_active();
        else if (checkHouchiMoney())
            closePanelsForHouchi();
    }
    // Comes last, so the first frame after the return already finds the popups and panels in their
    // new state.
    subscribe();
}

// These two let callers that know only the IGameScene interface open a popup without seeing the
// popup classes.
void GameScene::openShariRewardPop() { popupManager->openPopUp<ShariRewardPop>(); }
void GameScene::openOhitsuUsePop() { popupManager->openPopUp<OhitsuUsePop>(); }
