#include "title/TitleScene.h"

#include "ads/AdManager.h"
#include "ads/MyOptIn.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "popups/KiwamiStartPop.h"
#include "popups/LineAtPop.h"
#include "quiz/QuizScene.h"
#include "save/MySqlLite.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/MainShori.h"
#include "shell/MyClickManager.h"
#include "shell/MyUtil.h"
#include "shell/OSInfo.h"
#include "shell/OptInService.h"
#include "shell/PopUpManager.h"
#include "shell/SceneController.h"
#include "shell/SysUtil.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"
#include "state/Pro.h"
#include "state/StatesManager.h"
#include "title/KisekaePanel.h"
#include "title/TitleLibrary.h"
#include "title/TitleNewDesignPop.h"
#include "title/UniversePanel.h"

namespace {
// An app-wide key as an integer; a missing one reads 0.
int appKey(Main* main, const std::string& key)
{
    if (!main || !main->so)
        return 0;
    auto it = main->so->data.find(key);
    return it == main->so->data.end() ? 0 : it->second.toInt();
}
} // namespace

TitleScene::TitleScene()
{
    TitleLibrary::get().populate(*this, "TitleScene");
    popupManager_ = std::make_unique<PopUpManager>(main_, this);

    tap_mc = &rt::child<rt::MovieClip>(*this, "tap_mc");
    kirikae_btn = &rt::child(*this, "kirikae_btn");
    privacyPolicyButton = &rt::child(*this, "privacyPolicyButton");
    termsOfUseButton = &rt::child(*this, "termsOfUseButton");
    contactButton = &rt::child(*this, "contactButton");
    lineAt_btn = &rt::child(*this, "lineAt_btn");
    pp_btn = &rt::child(*this, "pp_btn");
    quiz_btn = &rt::child<rt::DisplayObjectContainer>(*this, "quiz_btn");
    quiz_text = &rt::child<rt::TextField>(*quiz_btn, "_text");
    quiz_info_mark = &rt::child<rt::MovieClip>(*quiz_btn, "info_mark");
    kiwamiStart_btn = &rt::child(*this, "kiwamiStart_btn");
    share_btn = &rt::child(*this, "share_btn");
    logo_type_normal = &rt::child(*this, "logo_type_normal");
    logo_type_noren = &rt::child(*this, "logo_type_noren");
    logo_type_universe = &rt::child<rt::MovieClip>(*this, "logo_type_universe");
    design_type_maguro = &rt::child(*this, "design_type_maguro");
    design_type_kisekae = &rt::child<KisekaePanel>(*this, "design_type_kisekae");
    design_type_universe = &rt::child<UniversePanel>(*this, "design_type_universe");

    if (main_) {
        // Edge offsets are zero or negative: adding goes left or up, subtracting right or down.
        const double sx = main_->stdX, sy = main_->stdY;
        kirikae_btn->x -= sx;
        kirikae_btn->y += sy;
        for (rt::DisplayObject* o : {privacyPolicyButton, termsOfUseButton, contactButton, lineAt_btn}) {
            o->x += sx;
            o->y += sy;
        }
        pp_btn->x -= sx;
        pp_btn->y -= sy;
        quiz_btn->x -= sx;
        kiwamiStart_btn->x += sx;
        logo_type_normal->y += sy / 3;
        logo_type_noren->y += sy / 3;
    }
}

TitleScene::~TitleScene() = default;

const SceneClass& TitleScene::sceneClass()
{
    static const SceneClass c{"TitleScene", [] { return std::make_unique<TitleScene>(); }};
    return c;
}

bool TitleScene::isOverIOS14_5()
{
    try {
        if (!OSInfo::isIos())
            return false;
        bool ok = true;
        int c = OSInfo::compCurrentOSVer(MyOptIn::IOS_TRACKING_VERSION, &ok);
        return ok && c >= 0;
    } catch (...) {
        return false;
    }
}

uint32_t TitleScene::nextDesign(uint32_t design, int32_t kiwamiClearCnt)
{
    if (kiwamiClearCnt > 0)
        return design == DESIGN_TYPE_MAGURO ? DESIGN_TYPE_KISEKAE
               : design == DESIGN_TYPE_KISEKAE ? DESIGN_TYPE_UNIVERSE
                                               : DESIGN_TYPE_MAGURO;
    if (design == DESIGN_TYPE_UNIVERSE)
        return DESIGN_TYPE_UNIVERSE;
    return design == DESIGN_TYPE_MAGURO ? DESIGN_TYPE_KISEKAE : DESIGN_TYPE_MAGURO;
}

uint32_t TitleScene::shownDesign(uint32_t savedDesign, int32_t kiwamiClearCnt)
{
    // NOTE: a universe design without any final clear would show an empty panel, and the switch
    // could never leave it; it shows as the tuna design instead.
    if (savedDesign == DESIGN_TYPE_UNIVERSE && kiwamiClearCnt <= 0)
        return DESIGN_TYPE_MAGURO;
    return savedDesign <= DESIGN_TYPE_UNIVERSE ? savedDesign : DESIGN_TYPE_MAGURO;
}

bool TitleScene::canMouseEvent() const
{
    return !removed() && !popupManager_->isActive_Group(0) && !tapFlg;
}

void TitleScene::flagButton(rt::DisplayObject& button, bool& flag, const char* eventType, double scale)
{
    if (!buttonManager)
        return;
    bool* f = &flag;
    buttonManager->regist(
        &button,
        [this, f](rt::Event&) {
            if (canMouseEvent())
                *f = true;
        },
        eventType, scale);
}

void TitleScene::_start()
{
    AdManager* ads = main_ ? main_->adManager : nullptr;
    if (ads) {
        ads->setHouchiOn(false);
        ads->setChudanFukkiOn(false);
    }
    subscribe();
    if (ads && ads->zengamenCnt == 0 && appKey(main_, "consentAccepted") == 1)
        ads->_start_jishaZengamen();

    showDesign();
    showLogo();

    bool newDesignPop = false;
    kirikae_btn->visible = false;
    if (stm && stm->states().newestSushiNo() >= DESIGN_ADD_SUSHINO_KISEKAE) {
        kirikae_btn->visible = true;
        if (stm->states().newDesignInitFlg() <= 0) {
            popupManager_->regist<TitleNewDesignPop>(0);
            newDesignPop = true;
        }
    }
    showQuizButton();

    flagButton(*tap_mc, tapFlg, "mouseDown", 1);
    flagButton(*kiwamiStart_btn, kiwamiStartBtnFlg, "mouseDown", 0.9);
    flagButton(*lineAt_btn, lineAtBtnFlg, "click", 0.9);
    flagButton(*share_btn, shareBtnFlg, "click", 0.9);
    flagButton(*pp_btn, ppBtnFlg, "click", 0.9);
    flagButton(*kirikae_btn, kirikaeBtnFlg, "click", 0.9);
    flagButton(*privacyPolicyButton, privacyPolicyButtonFlg, "click", 0.9);
    flagButton(*termsOfUseButton, termsOfUseButtonFlg, "click", 0.9);
    flagButton(*contactButton, contactButtonFlg, "click", 0.9);
    if (buttonManager)
        buttonManager->regist(quiz_btn, [this](rt::Event&) { onQuizBtn(); }, "click", 0.9);

    popupManager_->regist<LineAtPop>(0);
    popupManager_->regist<KiwamiStartPop>(0);
    popupManager_->_init();
    if (newDesignPop)
        popupManager_->openPopUp<TitleNewDesignPop>();

    tap_mc->gotoAndPlay(2);
    if (soundMaster_capsule)
        soundMaster_capsule->playFadeBGM(SOUND_ID::BGM_TITLE, 0);
    consentOrBanner();
}

void TitleScene::showDesign()
{
    const States* s = stm ? &stm->states() : nullptr;
    designType = s ? shownDesign(static_cast<uint32_t>(s->titleDesign()), s->kiwamiClearCnt()) : DESIGN_TYPE_MAGURO;
    design_type_maguro->visible = false;
    design_type_kisekae->visible = false;
    design_type_universe->visible = false;
    switch (designType) {
    case DESIGN_TYPE_MAGURO:
        design_type_maguro->visible = true;
        break;
    case DESIGN_TYPE_KISEKAE:
        design_type_kisekae->visible = true;
        for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(tap_mc), static_cast<rt::DisplayObject*>(quiz_btn),
                                     kiwamiStart_btn})
            o->y += KISEKAE_BUTTONS_DOWN;
        logo_type_noren->y -= KISEKAE_LOGOS_UP;
        logo_type_normal->y -= KISEKAE_LOGOS_UP;
        design_type_kisekae->_init();
        break;
    case DESIGN_TYPE_UNIVERSE:
        design_type_universe->visible = true;
        design_type_universe->_init();
        break;
    }
}

void TitleScene::showLogo()
{
    logo_type_normal->visible = false;
    logo_type_noren->visible = false;
    logo_type_universe->visible = false;
    kiwamiStart_btn->visible = false;
    if (!stm)
        return;
    const States& s = stm->states();
    switch (static_cast<uint32_t>(s.gameMode())) {
    case Pro::GAMEMODE_UNIVERSE:
        logo_type_universe->visible = true;
        logo_type_universe->gotoAndStop(designType == DESIGN_TYPE_UNIVERSE ? "FRAME_UNIVERSE" : "FRAME_DEFAULT");
        break;
    case Pro::GAMEMODE_KIWAMI:
        logo_type_noren->visible = true;
        break;
    case Pro::GAMEMODE_NORMAL:
        logo_type_normal->visible = true;
        kiwamiStart_btn->visible = s.newestSushiNo() >= Pro::MERGE_LV_MAX_NORMAL;
        break;
    default:
        break;
    }
}

void TitleScene::showQuizButton()
{
    quiz_btn->visible = false;
    quiz_text->setText("");
    quiz_info_mark->gotoAndStop(1);
    quiz_info_mark->visible = false;
    if (!stm)
        return;
    const States& s = stm->states();
    quiz_text->setText(QuizScene::highestClearedName(s));
    quiz_btn->visible = QuizScene::isAnyUnlocked(s.newestSushiNo());
    if (QuizScene::hasUnshownUnlock(s))
        quiz_info_mark->gotoAndPlay(2);
}

void TitleScene::consentOrBanner()
{
    AdManager* ads = main_ ? main_->adManager : nullptr;
    OptInService* consent = main_ && main_->mainShori ? main_->mainShori->optIn.get() : nullptr;
    auto askConsent = [consent] { return consent && consent->showConsentDialog(); };
    // On iOS 14.5 and later nothing is asked before the tracking question was answered, which
    // comes after the player leaves the title.
    if (isOverIOS14_5() && appKey(main_, "idfaauthorized") != 1)
        return;
    if (!askConsent() && ads)
        ads->showFooter();
}

void TitleScene::onQuizBtn()
{
    if (!canMouseEvent())
        return;
    playSE(SOUND_ID::SYSTEM_BUTTON);
    if (main_)
        toScene(main_->scenes.quiz);
}

void TitleScene::play_loop()
{
    if (!main_)
        return;
    if (main_->adManager && main_->adManager->_is_disp_interAdMC())
        return;
    popupManager_->play_loop();
    if (tapFlg) {
        tapFlg = false;
        tap_mc->stop();
        if (soundMaster_capsule)
            soundMaster_capsule->stopFadeBGM(500);
        playSE(SOUND_ID::SYSTEM_MERGE);
        toScene(main_->scenes.game);
    }
    if (lineAtBtnFlg) {
        lineAtBtnFlg = false;
        playSE(SOUND_ID::SYSTEM_BUTTON);
        popupManager_->openPopUp<LineAtPop>();
    }
    if (shareBtnFlg) {
        shareBtnFlg = false;
        playSE(SOUND_ID::SYSTEM_BUTTON);
        BitmapDataMaster* bdm = main_->bitmapDataMaster;
        SysUtil::openShare(SysUtil::shareTextTitle(), bdm ? bdm->share_default() : nullptr, MyUtil::getShareUrl());
    }
    if (ppBtnFlg) {
        ppBtnFlg = false;
        playSE(SOUND_ID::SYSTEM_BUTTON);
        SysUtil::openPrivacyPolicy();
    }
    if (kiwamiStartBtnFlg) {
        kiwamiStartBtnFlg = false;
        playSE(SOUND_ID::SYSTEM_BUTTON);
        popupManager_->openPopUp<KiwamiStartPop>();
    }
    if (kirikaeBtnFlg) {
        kirikaeBtnFlg = false;
        if (stm) {
            stm->states().titleDesign(nextDesign(designType, stm->states().kiwamiClearCnt()));
            stm->save();
        }
        toScene(main_->scenes.title);
        return;
    }
    if (privacyPolicyButtonFlg) {
        privacyPolicyButtonFlg = false;
        SysUtil::openPrivacyPolicy();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (termsOfUseButtonFlg) {
        termsOfUseButtonFlg = false;
        SysUtil::openTermsOfUse();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (contactButtonFlg) {
        contactButtonFlg = false;
        SysUtil::openContact();
        playSE(SOUND_ID::SYSTEM_BUTTON);
    }
    if (designType == DESIGN_TYPE_KISEKAE)
        design_type_kisekae->play_loop();
}

void TitleScene::_remove()
{
    removeFrameHandler();
    if (myClickManager)
        myClickManager->removeEventListenerAll(*this);
    if (buttonManager)
        buttonManager->removeEventListenerAll(this);
    design_type_kisekae->_remove();
    design_type_universe->_remove();
}
